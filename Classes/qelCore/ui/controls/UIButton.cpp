/*
 * Adds press feedback and an enabled state to an animation box by swapping its picture and scaling
 * it. The swaps bypass UIAniBox::setImage, so image_ keeps the normal picture to go back to.
 */
#include "qelCore/ui/controls/UIButton.h"

#include "qelCore/ui/UIVisual.h"

namespace cc {

bool UIButton::init() {
    if (!UIAniBox::init()) return false;
    if (data_) {
        pressedImage_ = data_->props.getString("pressedImage");
        disabledImage_ = data_->props.getString("disabledImage");
        pressScale_ = data_->props.getFloat("pressScale", 1);
    }
    ensureTouchListener();
    return true;
}

void UIButton::setEnabled(bool enabled) {
    // A repeated call with the same state does nothing, so the picture and touch setting change
    // only on a real switch.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    setEnableUserTouch(enabled);
    if (!disabledImage_.empty() && animationNode_) visual::setImage(animationNode_, enabled ? image_ : disabledImage_);
}

void UIButton::onPressed() {
    pressed_ = true;
    // The scale is taken at press time because code may have rescaled the button since init. With
    // a rest scale of 1.2 and a pressScale_ of 0.9 the button shows at 1.08 and returns to 1.2.
    // Presses and releases must alternate, or the reduced scale would be saved as the rest scale.
    restScaleX_ = getScaleX();
    restScaleY_ = getScaleY();
    if (pressScale_ != 1) setScale(restScaleX_ * pressScale_, restScaleY_ * pressScale_);
    if (!pressedImage_.empty() && animationNode_) visual::setImage(animationNode_, pressedImage_);
}

void UIButton::onReleased() {
    pressed_ = false;
    if (pressScale_ != 1) setScale(restScaleX_, restScaleY_);
    if (!pressedImage_.empty() && animationNode_) visual::setImage(animationNode_, image_);
}

}  // namespace cc
