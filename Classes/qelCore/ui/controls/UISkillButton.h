#pragma once
// Control type 9: a button with a cool-down. After startCoolDown it ignores taps until the time
// has passed; the progress runs from 0 to 1 meanwhile.
//
// Props: "coolDown" (seconds a tap starts automatically, 0: none).
#include "qelCore/ui/controls/UIButton.h"

namespace cc {

class UISkillButton : public UIButton {
public:
    using UIButton::UIButton;
    bool init() override;

    void startCoolDown(float seconds);
    bool isCoolingDown() const { return remaining_ > 0; }
    // 0 at the start of a cool-down, 1 when it has passed (and when none runs).
    float getCoolDownProgress() const;

protected:
    void update(float dt) override;
    void onTap() override;

private:
    float coolDown_ = 0;
    float duration_ = 0;
    float remaining_ = 0;
};

}  // namespace cc
