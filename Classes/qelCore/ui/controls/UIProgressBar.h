#pragma once
// Control type 4: a progress bar. The bar image fills the given share of the control, growing
// from the left (or from the bottom for a vertical bar; "reverse" grows from the other end).
//
// Props: "barImage" (else the control's image), "percent" (0 to 100, default 100),
// "direction" ("horizontal" or "vertical"), "reverse".
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIProgressBar : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // The bar image: a sprite cut to the filled share (a scaled node while it has no image).
    engine::Node* getBarNode() const { return bar_; }
    void setContentSize(const engine::Size& size) override;

private:
    void layoutBar();

    engine::Node* bar_ = nullptr;
    float percent_ = 100;
    bool vertical_ = false;
    bool reverse_ = false;
};

}  // namespace cc
