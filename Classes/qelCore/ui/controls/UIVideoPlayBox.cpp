/*
 * Reads the video name and poster from the control data and puts the poster, centred and sized to
 * the control, behind its other content.
 */
#include "qelCore/ui/controls/UIVideoPlayBox.h"

#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIVideoPlayBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        video_ = data_->props.getString("video");
        poster_ = data_->props.getString("poster", data_->image);
    }
    const engine::Size s = getContentSize();
    posterNode_ = visual::createImageNode(poster_, s);
    posterNode_->setPosition({s.width * 0.5f, s.height * 0.5f});
    addChild(posterNode_, -1);
    return true;
}

}  // namespace cc
