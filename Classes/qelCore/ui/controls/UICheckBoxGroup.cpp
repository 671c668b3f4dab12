/*
 * Finds the check boxes under each element it is given and moves a single tick among them. Boxes
 * arrive through addElement, which searches the new subtree, so the starting index is kept until
 * onElementsBuilt, when there are boxes to apply it to. select unticks the others, ticks its box,
 * then reports the box's place in the order of adding.
 */
#include "qelCore/ui/controls/UICheckBoxGroup.h"

#include <algorithm>

#include "qelCore/ui/controls/UICheckBox.h"

namespace cc {

UICheckBoxGroup::~UICheckBoxGroup() {
    // A box that has since joined another group keeps its pointer to that one.
    for (UICheckBox* box : boxes_)
        if (box->getGroup() == this) box->setGroup(nullptr);
}

bool UICheckBoxGroup::init() {
    if (!UIBase::init()) return false;
    if (data_) initial_ = data_->props.getInt("selected", -1);
    return true;
}

void UICheckBoxGroup::addElement(UIBase* element) {
    UIBase::addElement(element);
    collect(element);
}

void UICheckBoxGroup::collect(engine::Node* node) {
    if (auto* box = dynamic_cast<UICheckBox*>(node)) {
        addCheckBox(box);
        return;
    }
    // The boxes under a nested group belong to that group.
    if (dynamic_cast<UICheckBoxGroup*>(node)) return;
    for (engine::Node* child : node->getChildren()) collect(child);
}

void UICheckBoxGroup::onElementsBuilt() {
    if (initial_ >= 0) setSelectedIndex(initial_);
}

void UICheckBoxGroup::addCheckBox(UICheckBox* box) {
    if (!box || std::find(boxes_.begin(), boxes_.end(), box) != boxes_.end()) return;
    boxes_.push_back(box);
    box->setGroup(this);
}

void UICheckBoxGroup::removeCheckBox(UICheckBox* box) {
    auto it = std::find(boxes_.begin(), boxes_.end(), box);
    if (it == boxes_.end()) return;
    (*it)->setGroup(nullptr);
    boxes_.erase(it);
}

void UICheckBoxGroup::select(UICheckBox* box) {
    auto it = std::find(boxes_.begin(), boxes_.end(), box);
    if (it == boxes_.end() || box->isChecked()) return;
    // Walks a copy, because setChecked runs stateChanged handlers, and one that adds or removes a
    // box would upset a loop over boxes_ itself.
    for (UICheckBox* other : std::vector<UICheckBox*>(boxes_))
        if (other != box && other->isChecked()) other->setChecked(false);
    box->setChecked(true);
    selectionChanged(static_cast<int>(it - boxes_.begin()));
}

void UICheckBoxGroup::setSelectedIndex(int index) {
    if (index < 0 || static_cast<size_t>(index) >= boxes_.size()) return;
    select(boxes_[static_cast<size_t>(index)]);
}

int UICheckBoxGroup::getSelectedIndex() const {
    for (size_t i = 0; i < boxes_.size(); ++i)
        if (boxes_[i]->isChecked()) return static_cast<int>(i);
    return -1;
}

}  // namespace cc
