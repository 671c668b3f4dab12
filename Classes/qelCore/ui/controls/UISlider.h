#pragma once
// Control type 11: a horizontal slider. Touching or dragging the track moves the thumb; the
// value (min to max) follows and each change is reported through valueChanged.
//
// Props: "min" (0), "max" (1), "value", "thumbImage", "barImage" (the track is the control's
// image).
#include "qelCore/base/Delegate.h"
#include "qelCore/ui/UIBase.h"

namespace cc {

class UISlider : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // Clamped to the range; a change calls valueChanged (unless notify is false).
    void setValue(float value, bool notify = true);
    float getValue() const { return value_; }
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    engine::Node* getThumb() const { return thumb_; }

    Delegate<UISlider*, float> valueChanged;

protected:
    void onTouchBeganAt(engine::Touch* touch) override;
    void onTouchMovedAt(engine::Touch* touch) override;

private:
    void follow(engine::Vec2 worldPoint);
    void placeThumb();

    engine::Node* thumb_ = nullptr;
    engine::Node* bar_ = nullptr;
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace cc
