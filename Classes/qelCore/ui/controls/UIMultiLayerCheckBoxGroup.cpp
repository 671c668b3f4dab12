/*
 * Adding an element walks its whole subtree as it stands at that moment, parents before children,
 * and puts the check boxes found into the inherited group.
 */
#include "qelCore/ui/controls/UIMultiLayerCheckBoxGroup.h"

#include "qelCore/ui/controls/UICheckBox.h"

namespace cc {

void UIMultiLayerCheckBoxGroup::addElement(UIBase* element) {
    UIBase::addElement(element);
    collectAll(element);
}

void UIMultiLayerCheckBoxGroup::collectAll(engine::Node* node) {
    if (auto* box = dynamic_cast<UICheckBox*>(node)) addCheckBox(box);
    for (engine::Node* child : node->getChildren()) collectAll(child);
}

}  // namespace cc
