#pragma once
// Control type 5: a check box. A tap toggles it (inside a check box group, a tap ticks it and
// the group unticks the others). Every change of state is reported through stateChanged.
//
// Props: "checkedImage" (shown while ticked; the control's image while not), "checked",
// "mark" (name of a child element shown only while ticked).
#include <string>

#include "qelCore/base/Delegate.h"
#include "qelCore/ui/UIBase.h"

namespace cc {

class UICheckBoxGroup;

class UICheckBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;
    void onElementsBuilt() override;

    // Sets the state; a change calls stateChanged (unless notify is false).
    void setChecked(bool checked, bool notify = true);
    bool isChecked() const { return checked_; }

    // (box, ticked now)
    Delegate<UICheckBox*, bool> stateChanged;

    void setGroup(UICheckBoxGroup* group) { group_ = group; }
    UICheckBoxGroup* getGroup() const { return group_; }

protected:
    ~UICheckBox() override;
    void onTap() override;

private:
    void showState();

    engine::Node* normal_ = nullptr;
    engine::Node* checkedNode_ = nullptr;
    std::string markName_;
    bool checked_ = false;
    UICheckBoxGroup* group_ = nullptr;  // the group holds the box
};

}  // namespace cc
