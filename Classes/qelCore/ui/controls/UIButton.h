#pragma once
// Control type 1: a button. A button is an animation box (it has a player for its feedback
// animations) that takes touches by default and calls its touch-end callback on a tap.
//
// Props: "pressedImage", "disabledImage", "pressScale" (scale while pressed, default 1: none).
#include <string>

#include "qelCore/ui/controls/UIAniBox.h"

namespace cc {

class UIButton : public UIAniBox {
public:
    using UIAniBox::UIAniBox;
    bool init() override;

    // A disabled button shows its disabled image and ignores touches.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isPressed() const { return pressed_; }

protected:
    void onPressed() override;
    void onReleased() override;

private:
    std::string pressedImage_, disabledImage_;
    float pressScale_ = 1;
    float restScaleX_ = 1, restScaleY_ = 1;
    bool enabled_ = true;
    bool pressed_ = false;
};

}  // namespace cc
