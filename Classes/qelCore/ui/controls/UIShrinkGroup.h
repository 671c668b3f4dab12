#pragma once
// Control type 16: a group that folds. Its child elements stand in a column from the top; when
// shrunk only the first one (the header) shows and the group's height is the header's. A tap on
// the header toggles it.
//
// Props: "expanded" (default true), "spacing".
#include <vector>

#include "qelCore/base/Delegate.h"
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIShrinkGroup : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;
    void addElement(UIBase* element) override;
    void onElementsBuilt() override { layout(); }

    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    void layout();

    Delegate<UIShrinkGroup*, bool> expandedChanged;

private:
    std::vector<UIBase*> elements_;  // children of the group
    bool expanded_ = true;
    float spacing_ = 0;
};

}  // namespace cc
