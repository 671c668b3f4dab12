/*
 * Turns a touch into a direction and passes it to the control manager. Began and moved touches go
 * through follow, which sets the thumb and the direction, and then through report; the end of a
 * touch centres both and reports once more, so the manager does not keep the last direction.
 */
#include "qelCore/ui/controls/UIJoyStick.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "qelCore/control/ControlManager.h"
#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIJoyStick::init() {
    if (!UIBase::init()) return false;
    const engine::Size s = getContentSize();
    radius_ = s.width * 0.5f;
    std::string thumbImage;
    if (data_) {
        index_ = data_->props.getInt("index", 0);
        radius_ = data_->props.getFloat("radius", radius_);
        thumbImage = data_->props.getString("thumbImage");
    }
    // follow divides by the radius; the negated test also replaces NaN.
    if (!(radius_ > 0)) radius_ = 1;
    thumb_ = visual::createImageNode(thumbImage, {radius_, radius_});
    thumb_->setPosition({s.width * 0.5f, s.height * 0.5f});
    addChild(thumb_, 1);
    ensureTouchListener();
    return true;
}

void UIJoyStick::follow(engine::Vec2 worldPoint) {
    const engine::Size s = getContentSize();
    const engine::Vec2 centre{s.width * 0.5f, s.height * 0.5f};
    engine::Vec2 d = convertToNodeSpace(worldPoint) - centre;
    const float len = d.length();
    // Outside the circle the offset keeps its angle: with radius 50, (60, 80) becomes (30, 40), a
    // direction of (0.6, 0.8).
    if (len > radius_) d = d * (radius_ / len);
    thumb_->setPosition(centre + d);
    direction_ = d / radius_;
}

void UIJoyStick::onTouchBeganAt(engine::Touch* touch) {
    held_ = true;
    follow(touch->getLocation());
    report();
}

void UIJoyStick::onTouchMovedAt(engine::Touch* touch) {
    follow(touch->getLocation());
    report();
}

void UIJoyStick::onTouchEndedAt(engine::Touch*, bool) {
    held_ = false;
    direction_ = {};
    const engine::Size s = getContentSize();
    thumb_->setPosition({s.width * 0.5f, s.height * 0.5f});
    report();
}

void UIJoyStick::report() {
    ControlManager::getInstance()->setJoyState(index_, 0, held_, direction_.x, direction_.y);
}

}  // namespace cc
