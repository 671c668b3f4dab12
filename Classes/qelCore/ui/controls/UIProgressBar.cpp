#include "qelCore/ui/controls/UIProgressBar.h"

#include <cmath>

#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIProgressBar::init() {
    if (!UIBase::init()) return false;
    std::string image;
    if (data_) {
        image = data_->props.getString("barImage", data_->image);
        percent_ = data_->props.getFloat("percent", 100);
        vertical_ = data_->props.getString("direction") == "vertical";
        reverse_ = data_->props.getBool("reverse", false);
    }
    bar_ = visual::createImageNode(image, getContentSize());
    addChild(bar_);
    setPercent(percent_);
    return true;
}

void UIProgressBar::setPercent(float percent) {
    if (!std::isfinite(percent)) percent = 0;
    percent_ = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    layoutBar();
}

void UIProgressBar::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    layoutBar();
}

void UIProgressBar::layoutBar() {
    if (!bar_) return;
    const engine::Size s = getContentSize();
    const float share = percent_ / 100.0f;
    bar_->setContentSize(s);
    if (vertical_) {
        bar_->setAnchorPoint({0.5f, reverse_ ? 1.0f : 0.0f});
        bar_->setPosition({s.width * 0.5f, reverse_ ? s.height : 0.0f});
        bar_->setScale(1, share);
    } else {
        bar_->setAnchorPoint({reverse_ ? 1.0f : 0.0f, 0.5f});
        bar_->setPosition({reverse_ ? s.width : 0.0f, s.height * 0.5f});
        bar_->setScale(share, 1);
    }
}

}  // namespace cc
