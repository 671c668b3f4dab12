#pragma once
// The taps of the share screens that belong to the host application: sharing to a service, the
// navigation buttons, saving the video or the picture, and the removed watermark. The share
// screens only report them here; in this library every hook does nothing, and the host's own
// build is the place to fill them.
//
//   ShareExternInterface::tapDownloadBtnInBottomShareIsVideo(true);   // "save the video" chosen
//
// A watcher can be installed to see every hook call (tests, and the desktop host's report); with
// none installed, which is the default, a hook is an empty call.
//
// Engine thread only.
#include <functional>
#include <string>
#include <vector>

class ShareExternInterface {
public:
    ShareExternInterface() = delete;

    // The share screen's navigation buttons: true for "bt7", false for "bt8".
    static void tapNavBtnBackRight(bool back);
    // The share buttons "bt3", "bt4" and "bt6".
    static void tapFacebookBtnInBottomShare();
    static void tapInsBtnInBottomShare();
    static void tapOtherBtnInBottomShare();
    // The save choice: true to save the video, false to save the picture.
    static void tapDownloadBtnInBottomShareIsVideo(bool video);
    // The watermark was removed: the tile share screen's score and drawing-time texts, two empty
    // texts from the dot share screen.
    static void tapCloseWaterImg(const std::string& scoreText, const std::string& timeText);

    // One hook call as a watcher sees it: the hook's name and its arguments as texts ("true",
    // "false", or the text passed).
    using Watcher = std::function<void(const std::string& hook, const std::vector<std::string>& args)>;
    // Installs the watcher (an empty function removes it).
    static void setWatcher(Watcher watcher);
};
