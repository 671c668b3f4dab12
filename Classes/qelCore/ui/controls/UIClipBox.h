#pragma once
// Control type 20: a box that shows its content only inside its own rectangle (or the circle
// inscribed in it), through a stencil clipping node. Child elements and anything the game adds
// to getContentNode() are content.
//
// Props: "shape" ("rect" default, "circle"), "inverted" (show outside instead).
#include "qelCore/ui/UIBase.h"

namespace engine {
class ClippingNode;
class DrawNode;
}  // namespace engine

namespace cc {

class UIClipBox : public UIBase {
public:
    enum class Shape { Rect, Circle };

    using UIBase::UIBase;
    bool init() override;
    void addElement(UIBase* element) override;

    // The node that holds what is clipped (origin at the box's bottom-left corner).
    engine::Node* getContentNode() const { return content_; }
    Shape getShape() const { return shape_; }
    bool isInverted() const { return inverted_; }
    bool clipsContent() const override { return !inverted_; }
    void setContentSize(const engine::Size& size) override;

    engine::ClippingNode* getClippingNode() const { return clipper_; }

private:
    void drawStencil();

    engine::ClippingNode* clipper_ = nullptr;
    engine::DrawNode* stencil_ = nullptr;
    engine::Node* content_ = nullptr;
    Shape shape_ = Shape::Rect;
    bool inverted_ = false;
};

}  // namespace cc
