#pragma once
// Control type 10: a virtual joystick. The thumb follows the finger inside a circle of the
// control's radius; the direction (x and y from -1 to 1) goes to the control manager as state 0
// of joystick "index" on every move, and {false, 0, 0} when the finger lifts.
//
// Props: "index" (joystick number), "radius" (default: half the control's width),
// "thumbImage".
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIJoyStick : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    engine::Vec2 getDirection() const { return direction_; }
    bool isHeld() const { return held_; }
    int getIndex() const { return index_; }
    engine::Node* getThumb() const { return thumb_; }

protected:
    void onTouchBeganAt(engine::Touch* touch) override;
    void onTouchMovedAt(engine::Touch* touch) override;
    void onTouchEndedAt(engine::Touch* touch, bool inside) override;
    // Reports the direction (subclasses add buttons).
    virtual void report();

    engine::Vec2 direction_;
    bool held_ = false;
    int index_ = 0;

private:
    void follow(engine::Vec2 worldPoint);

    engine::Node* thumb_ = nullptr;
    float radius_ = 0;
};

}  // namespace cc
