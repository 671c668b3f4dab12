/*
 * Keeps a checked flag and mirrors it in up to three nodes: the normal picture, an optional
 * checked picture and an optional named mark. A tap goes to the group when there is one, otherwise
 * it toggles the box; showState then applies the flag.
 */
#include "qelCore/ui/controls/UICheckBox.h"

#include "qelCore/ui/UIVisual.h"
#include "qelCore/ui/controls/UICheckBoxGroup.h"

namespace cc {

bool UICheckBox::init() {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    const engine::Size s = getContentSize();
    std::string checkedImage;
    if (data_) {
        checkedImage = data_->props.getString("checkedImage");
        checked_ = data_->props.getBool("checked", false);
        markName_ = data_->props.getString("mark");
    }
    normal_ = visual::createImageNode(data_ ? data_->image : std::string(), s);
    normal_->setPosition({s.width * 0.5f, s.height * 0.5f});
    addChild(normal_, -1);
    if (!checkedImage.empty()) {
        checkedNode_ = visual::createImageNode(checkedImage, s);
        checkedNode_->setPosition({s.width * 0.5f, s.height * 0.5f});
        addChild(checkedNode_, -1);
    }
    ensureTouchListener();
    showState();
    return true;
}

// Runs showState again for a mark that was not there to be found during init.
void UICheckBox::onElementsBuilt() { showState(); }

UICheckBox::~UICheckBox() {
    // Takes the box out of its group, which would otherwise keep a pointer to a destroyed box.
    if (group_) group_->removeCheckBox(this);
}

void UICheckBox::onTap() {
    if (group_) group_->select(this);
    else setChecked(!checked_);
}

void UICheckBox::setChecked(bool checked, bool notify) {
    // Setting the present state again neither redraws nor notifies.
    if (checked == checked_) return;
    checked_ = checked;
    showState();
    // Called last, so listeners see the new flag and picture.
    if (notify) stateChanged(this, checked_);
}

void UICheckBox::showState() {
    // Without a checked picture the normal one stays visible in both states, leaving the mark to
    // show the difference.
    if (checkedNode_) {
        checkedNode_->setVisible(checked_);
        if (normal_) normal_->setVisible(!checked_);
    }
    if (!markName_.empty())
        if (UIBase* mark = findChildByName(layoutName_, markName_)) mark->setVisible(checked_);
}

}  // namespace cc
