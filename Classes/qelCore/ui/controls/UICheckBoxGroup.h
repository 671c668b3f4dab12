#pragma once
// Control type 6: a group of check boxes (its child elements) of which one is ticked at a time.
// Ticking a box unticks the one ticked before; both report through their stateChanged.
//
// Props: "selected" (index of the box ticked at the start, -1 for none).
#include <vector>

#include "qelCore/base/Delegate.h"
#include "qelCore/ui/UIBase.h"

namespace cc {

class UICheckBox;

class UICheckBoxGroup : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;
    void addElement(UIBase* element) override;
    void onElementsBuilt() override;

    // Adds a box (also one deeper in the tree) to the group.
    void addCheckBox(UICheckBox* box);
    void removeCheckBox(UICheckBox* box);
    // Ticks the box and unticks the others; a box outside the group changes nothing.
    void select(UICheckBox* box);
    void setSelectedIndex(int index);
    int getSelectedIndex() const;
    const std::vector<UICheckBox*>& getCheckBoxes() const { return boxes_; }

    // (index of the newly ticked box)
    Delegate<int> selectionChanged;

protected:
    ~UICheckBoxGroup() override;
    // Collects the check boxes below `node` (not below nested groups).
    void collect(engine::Node* node);

private:
    std::vector<UICheckBox*> boxes_;  // children of the group, so alive while it is
    int initial_ = -1;
};

}  // namespace cc
