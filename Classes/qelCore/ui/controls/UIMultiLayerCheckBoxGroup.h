#pragma once
// Control type 7: a check box group over several layers of elements: every check box anywhere
// below it, nested groups included, belongs to one group with one box ticked at a time.
#include "qelCore/ui/controls/UICheckBoxGroup.h"

namespace cc {

class UIMultiLayerCheckBoxGroup : public UICheckBoxGroup {
public:
    using UICheckBoxGroup::UICheckBoxGroup;
    void addElement(UIBase* element) override;

private:
    void collectAll(engine::Node* node);
};

}  // namespace cc
