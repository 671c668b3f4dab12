#pragma once
// Control type 14: a joystick that also acts as four direction buttons: while held, the button
// of the direction it points to (0 right, 1 up, 2 left, 3 down) is pressed for the control
// manager's button "buttonIndex".
//
// Props: those of the joystick, and "buttonIndex" (default: the joystick index), "deadZone"
// (share of the radius that presses nothing, default 0.3).
#include "qelCore/ui/controls/UIJoyStick.h"

namespace cc {

class UIJoyStickWithFourButton : public UIJoyStick {
public:
    using UIJoyStick::UIJoyStick;
    bool init() override;

    // The direction button pressed now, or -1.
    int getPressedButton() const { return pressed_; }

protected:
    void report() override;

private:
    int buttonIndex_ = 0;
    float deadZone_ = 0.3f;
    int pressed_ = -1;
};

}  // namespace cc
