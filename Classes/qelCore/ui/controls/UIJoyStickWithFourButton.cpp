/*
 * Derives a direction button from the stick each time the base class reports, and remembers it so
 * that holding the same direction does not press it again.
 */
#include "qelCore/ui/controls/UIJoyStickWithFourButton.h"

#include <cmath>

#include "qelCore/control/ControlManager.h"

namespace cc {

bool UIJoyStickWithFourButton::init() {
    if (!UIJoyStick::init()) return false;
    buttonIndex_ = index_;
    if (data_) {
        buttonIndex_ = data_->props.getInt("buttonIndex", index_);
        deadZone_ = data_->props.getFloat("deadZone", 0.3f);
    }
    return true;
}

void UIJoyStickWithFourButton::report() {
    UIJoyStick::report();
    int button = -1;
    if (held_ && direction_.length() > deadZone_) {
        // The longer axis wins and a tie goes to x: (0.5, -0.7) gives button 3.
        if (std::fabs(direction_.x) >= std::fabs(direction_.y)) button = direction_.x >= 0 ? 0 : 2;
        else button = direction_.y >= 0 ? 1 : 3;
    }
    if (button == pressed_) return;
    pressed_ = button;
    if (button >= 0) ControlManager::getInstance()->setButtonState(buttonIndex_, button, true);
}

}  // namespace cc
