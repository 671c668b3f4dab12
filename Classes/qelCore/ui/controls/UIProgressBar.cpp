/*
 * Fills a share of the control with a bar node that init creates. The percentage and the control's
 * size both feed layoutBar, which works everything out anew from percent_, so the order of the two
 * setters doesn't matter. With a texture the bar shows a cut of the image; without one the whole
 * node is scaled.
 */
#include "qelCore/ui/controls/UIProgressBar.h"

#include <cmath>

#include "engine/nodes/Sprite.h"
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
    setCascadeColorEnabled(true);
    bar_ = visual::createImageNode(image, getContentSize());
    addChild(bar_);
    // Clamps the value read from the props and does the first layout with the bar in place.
    setPercent(percent_);
    return true;
}

void UIProgressBar::setPercent(float percent) {
    // NaN would fail both comparisons below and pass through unclamped. Infinity becomes 0 here
    // too, not 100.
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
    auto* sprite = dynamic_cast<engine::Sprite*>(bar_);
    if (sprite && sprite->getTexture()) {
        // Show the share of the bar image that the percentage fills, unstretched along the bar.
        const engine::Size t = sprite->getTexture()->getContentSize();
        engine::Rect rect(0, 0, t.width, t.height);
        if (vertical_) {
            rect.size.height = t.height * share;
            // A texture 40 high at 25 percent shows 10 rows: from row 30 down when the bar grows
            // from the bottom, from row 0 when reversed.
            rect.origin.y = reverse_ ? 0 : t.height - rect.size.height;  // rows count from the top
        } else {
            rect.size.width = t.width * share;
            rect.origin.x = reverse_ ? t.width - rect.size.width : 0;
        }
        sprite->setTextureRect(rect);
        bar_->setScale(1, 1);
        bar_->setContentSize(vertical_ ? engine::Size(s.width, s.height * share) : engine::Size(s.width * share, s.height));
        // The anchor and position lie on the end the bar grows from, so that end stays put as the
        // size changes.
        bar_->setAnchorPoint(vertical_ ? engine::Vec2{0.5f, reverse_ ? 1.0f : 0.0f} : engine::Vec2{reverse_ ? 1.0f : 0.0f, 0.5f});
        bar_->setPosition(vertical_ ? engine::Vec2{s.width * 0.5f, reverse_ ? s.height : 0.0f}
                                    : engine::Vec2{reverse_ ? s.width : 0.0f, s.height * 0.5f});
        return;
    }
    // Here the node keeps the full size and the scale does the filling: at 25 percent a 200 wide
    // bar is drawn 50 wide.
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
