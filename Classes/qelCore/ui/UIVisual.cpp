#include "qelCore/ui/UIVisual.h"

#include "engine/core/Node.h"

namespace cc::visual {

// The engine's sprites are not part of this build yet: an image is a node of the control's size
// that remembers its file in its name, so layout, touch and animation work on it unchanged.
engine::Node* createImageNode(const std::string& image, engine::Size size) {
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setName(image);
    node->setCascadeOpacityEnabled(true);
    return node;
}

bool setImage(engine::Node* node, const std::string& image) {
    if (!node) return false;
    node->setName(image);
    return true;
}

}  // namespace cc::visual
