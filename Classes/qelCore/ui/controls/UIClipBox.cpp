#include "qelCore/ui/controls/UIClipBox.h"

namespace cc {

bool UIClipBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        shape_ = data_->props.getString("shape") == "circle" ? Shape::Circle : Shape::Rect;
        inverted_ = data_->props.getBool("inverted", false);
    }
    content_ = engine::Node::create();
    content_->setAnchorPoint({0, 0});
    content_->setContentSize(getContentSize());
    content_->setCascadeOpacityEnabled(true);
    content_->setName("content");
    addChild(content_);
    return true;
}

void UIClipBox::addElement(UIBase* element) {
    if (element && content_) content_->addChild(element);
}

void UIClipBox::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (content_) content_->setContentSize(size);
}

}  // namespace cc
