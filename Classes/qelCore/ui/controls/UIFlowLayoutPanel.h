#pragma once
// Control type 15: a panel that lines its visible children up one after another, along a row
// (horizontal) or a column (vertical), aligned inside the panel, optionally wrapping onto new
// lines. It lays out when built and whenever doLayout is called (after a child changed size).
//
// Props: "direction" ("horizontal" default, "vertical"), "spacing", "lineSpacing",
// "align" ("start", "center" default, "end"), "wrap".
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIFlowLayoutPanel : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;
    void onElementsBuilt() override { doLayout(); }

    void doLayout();
    void setSpacing(float spacing) { spacing_ = spacing; }

private:
    bool vertical_ = false;
    float spacing_ = 0;
    float lineSpacing_ = 0;
    int align_ = 1;  // 0 start, 1 center, 2 end
    bool wrap_ = false;
};

}  // namespace cc
