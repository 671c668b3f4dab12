/*
 * Maps a horizontal position to a value and back. Touches go through follow(), which turns the
 * point into a fraction of the width and hands it to setValue(); that clamps, stores, moves the
 * thumb and bar, then notifies. init() places both nodes directly, so the starting value is not
 * reported.
 */
#include "qelCore/ui/controls/UISlider.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UISlider::init() {
    if (!UIBase::init()) return false;
    const engine::Size s = getContentSize();
    std::string thumbImage, barImage;
    if (data_) {
        min_ = data_->props.getFloat("min", 0);
        max_ = data_->props.getFloat("max", 1);
        value_ = data_->props.getFloat("value", min_);
        thumbImage = data_->props.getString("thumbImage");
        barImage = data_->props.getString("barImage");
    }
    // An empty or reversed range would make placeThumb() divide by zero or run backwards: min 5
    // with max 5 becomes 5 to 6.
    if (!(max_ > min_)) max_ = min_ + 1;
    value_ = std::clamp(std::isfinite(value_) ? value_ : min_, min_, max_);
    bar_ = visual::createImageNode(barImage, s);
    // Anchored at its left edge, so scaling x by t makes the bar grow rightwards from 0.
    bar_->setAnchorPoint({0, 0.5f});
    bar_->setPosition({0, s.height * 0.5f});
    addChild(bar_, 0);
    thumb_ = visual::createImageNode(thumbImage, {s.height, s.height});
    addChild(thumb_, 1);
    placeThumb();
    ensureTouchListener();
    return true;
}

void UISlider::placeThumb() {
    const engine::Size s = getContentSize();
    const float t = (value_ - min_) / (max_ - min_);
    thumb_->setPosition({s.width * t, s.height * 0.5f});
    bar_->setScale(t, 1);
}

void UISlider::setValue(float value, bool notify) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    placeThumb();
    if (notify) valueChanged(this, value_);
}

void UISlider::follow(engine::Vec2 worldPoint) {
    const float w = getContentSize().width;
    if (!(w > 0)) return;
    // Dragging past either end holds the limit: width 200 and x 250 give t = 1, thus max_.
    const float t = std::clamp(convertToNodeSpace(worldPoint).x / w, 0.0f, 1.0f);
    setValue(min_ + t * (max_ - min_));
}

void UISlider::onTouchBeganAt(engine::Touch* touch) { follow(touch->getLocation()); }
void UISlider::onTouchMovedAt(engine::Touch* touch) { follow(touch->getLocation()); }

}  // namespace cc
