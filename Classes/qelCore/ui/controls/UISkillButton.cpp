/*
 * A tap or a direct startCoolDown() call sets the remaining time and turns user touch off;
 * update() counts it down by dt and gives touch back at zero.
 */
#include "qelCore/ui/controls/UISkillButton.h"

#include <algorithm>

namespace cc {

bool UISkillButton::init() {
    if (!UIButton::init()) return false;
    if (data_) coolDown_ = std::max(0.0f, data_->props.getFloat("coolDown", 0));
    return true;
}

void UISkillButton::startCoolDown(float seconds) {
    if (!(seconds > 0)) return;
    duration_ = remaining_ = seconds;
    setEnableUserTouch(false);
}

float UISkillButton::getCoolDownProgress() const {
    if (remaining_ <= 0 || duration_ <= 0) return 1;
    return 1 - remaining_ / duration_;
}

void UISkillButton::update(float dt) {
    UIButton::update(dt);
    if (remaining_ <= 0) return;
    remaining_ -= dt;
    if (remaining_ <= 0) {
        remaining_ = 0;
        // Passing isEnabled() rather than true keeps a button that was disabled during the
        // cool-down untouchable.
        setEnableUserTouch(isEnabled());
    }
}

void UISkillButton::onTap() {
    if (coolDown_ > 0) startCoolDown(coolDown_);
}

}  // namespace cc
