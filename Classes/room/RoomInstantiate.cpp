// The engine nodes of a variant: its layers as sprites in a node of their own.
#include "engine/core/Node.h"
#include "engine/nodes/PolygonSprite.h"
#include "room/RoomNode.h"

namespace qel {

namespace {

// The room scene tests touches against these layers' outlines.
bool isTouchLayer(const std::string& name) { return name == "tex" || name == "selector"; }

constexpr engine::OutlineTraceDef kLayerOutline{2.0f, 0.05f};

}  // namespace

engine::Sprite* RoomObj::instantiate(const std::string& folder) const {
    const std::string file = folder + tex;
    engine::Sprite* sprite = isTouchLayer(name) ? engine::PolygonSprite::create(file, kLayerOutline)
                                                : engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setName(name);
    sprite->setVisible(false);
    sprite->setPosition(x, y);
    return sprite;
}

engine::Node* RoomNode::instantiate() const {
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    node->setName(name);
    const std::string dir = folder();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (engine::Sprite* sprite = layers[i].instantiate(dir)) node->addChild(sprite, static_cast<int>(i));
    }
    return node;
}

}  // namespace qel
