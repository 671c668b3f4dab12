/*
 * Turns each tap hook into a call of one process-wide watcher, passing the hook's name and its
 * arguments as texts. The hooks share one helper that reads the watcher at the moment of the call,
 * so a watcher sees the taps made while it is installed and none from before.
 */
#include "share/ShareExternInterface.h"

#include <utility>

namespace {

ShareExternInterface::Watcher& watcher() {
    // Built on first use, so a hook called during static initialization still finds a constructed,
    // empty function.
    static ShareExternInterface::Watcher installed;
    return installed;
}

void report(const char* hook, std::vector<std::string> args = {}) {
    // Calling an empty std::function would throw, hence the test.
    if (watcher()) watcher()(hook, args);
}

const char* flag(bool value) { return value ? "true" : "false"; }

}  // namespace

void ShareExternInterface::tapNavBtnBackRight(bool back) { report("tapNavBtnBackRight", {flag(back)}); }

void ShareExternInterface::tapFacebookBtnInBottomShare() { report("tapFacebookBtnInBottomShare"); }

void ShareExternInterface::tapInsBtnInBottomShare() { report("tapInsBtnInBottomShare"); }

void ShareExternInterface::tapOtherBtnInBottomShare() { report("tapOtherBtnInBottomShare"); }

void ShareExternInterface::tapDownloadBtnInBottomShareIsVideo(bool video) {
    report("tapDownloadBtnInBottomShareIsVideo", {flag(video)});
}

void ShareExternInterface::tapCloseWaterImg(const std::string& scoreText, const std::string& timeText) {
    report("tapCloseWaterImg", {scoreText, timeText});
}

void ShareExternInterface::setWatcher(Watcher w) { watcher() = std::move(w); }
