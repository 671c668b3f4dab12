#pragma once
// Control type 19: a video box. This platform has no video playback service for the library
// (video playback and encoding belong to the host application), so the box shows its poster
// image and play() reports that nothing plays.
//
// Props: "video" (file name, kept for the host), "poster" (image shown; else the control's image).
#include <string>

#include "qelCore/ui/UIBase.h"

namespace cc {

class UIVideoPlayBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    const std::string& getVideoFile() const { return video_; }
    const std::string& getPosterImage() const { return poster_; }
    // Always false here: no video plays; the poster stays.
    bool play() { return false; }
    void stop() {}
    bool isPlaying() const { return false; }
    engine::Node* getPosterNode() const { return posterNode_; }

private:
    std::string video_, poster_;
    engine::Node* posterNode_ = nullptr;
};

}  // namespace cc
