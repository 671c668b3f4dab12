#pragma once
// What the host activity's natives ask of the picture scene they hold, whichever it is: the tile
// picture (GameMainScene) or the dot picture (qel::GameDotScene). Each picture scene implements
// it, so a native that acts on "the tile picture scene when one is held, else the dot picture
// scene" makes one call through this interface (shell/HostNatives.cpp).
//
// Engine thread only. The natives never own the scene: a pointer to this interface lives exactly
// as long as the global that holds the scene.
#include <functional>
#include <string>

namespace qel {

class PictureScene {
public:
    // Told the path of a capture once its PNG is written; never called when the write failed.
    using CaptureWritten = std::function<void(const std::string& path)>;

    // Writes the picture's progress files.
    virtual void savePicture() = 0;
    // Writes a 512 x 512 PNG of the picture at path; `written` follows once the file exists.
    virtual void capturePicture(const std::string& path, CaptureWritten written) = 0;
    // Draws the next timelapse frame into the frame buffer and viewport that are current; true
    // when the video is complete (nothing drawn then).
    virtual bool drawVideoFrame() = 0;
    // Starts the picture's tutorial or hint.
    virtual void startTutorial() = 0;
    // Whether that tutorial or hint counts as complete.
    virtual bool isTutorialComplete() const = 0;

protected:
    ~PictureScene() = default;
};

}  // namespace qel
