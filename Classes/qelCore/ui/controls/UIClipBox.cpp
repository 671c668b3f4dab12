/*
 * Draws a shape of the box's size as the stencil of a clipping node and keeps the content in a
 * node below that. Elements go to the content node instead of the box, as direct children would
 * not be clipped. A resize updates the content node and redraws the stencil, so the three stay the
 * same size.
 */
#include "qelCore/ui/controls/UIClipBox.h"

#include <algorithm>

#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"

namespace cc {

bool UIClipBox::init() {
    if (!UIBase::init()) return false;
    if (data_) {
        shape_ = data_->props.getString("shape") == "circle" ? Shape::Circle : Shape::Rect;
        inverted_ = data_->props.getBool("inverted", false);
    }
    stencil_ = engine::DrawNode::create();
    clipper_ = engine::ClippingNode::create(stencil_);
    clipper_->setInverted(inverted_);
    clipper_->setCascadeOpacityEnabled(true);
    addChild(clipper_);
    content_ = engine::Node::create();
    content_->setAnchorPoint({0, 0});
    content_->setContentSize(getContentSize());
    content_->setCascadeOpacityEnabled(true);
    content_->setName("content");
    clipper_->addChild(content_);
    drawStencil();
    return true;
}

void UIClipBox::drawStencil() {
    if (!stencil_) return;
    const engine::Size s = getContentSize();
    stencil_->clear();
    const engine::Color4F white(1, 1, 1, 1);
    if (shape_ == Shape::Circle) {
        // The shorter side sets the radius: a 200 by 100 box gets a circle of radius 50 around
        // (100, 50).
        const float r = std::min(s.width, s.height) * 0.5f;
        stencil_->drawSolidCircle({s.width * 0.5f, s.height * 0.5f}, r, 0, 64, white);
    } else {
        stencil_->drawSolidRect({0, 0}, {s.width, s.height}, white);
    }
}

void UIClipBox::addElement(UIBase* element) {
    if (element && content_) content_->addChild(element);
}

void UIClipBox::setContentSize(const engine::Size& size) {
    UIBase::setContentSize(size);
    if (content_) content_->setContentSize(size);
    drawStencil();
}

}  // namespace cc
