/*
 * Builds the engine node of one placed object, shows its layers as its state asks and answers
 * touches on it. initWith and replaceWith set node and then look up texLayer and selectorLayer,
 * plain pointers to that node's children that must be fetched anew whenever node changes.
 * touchLayer picks the layer that fits the state; clickSprite_ tests a world point against a
 * layer, box first and triangles second, and a hit starts the bounce and the pop-up.
 */
#include "room/RoomItem.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionTransform.h"
#include "engine/nodes/PolygonSprite.h"
#include "qelCore/ui/UIManager.h"
#include "room/RoomForm.h"
#include "room/RoomNode.h"

#if defined(__FAST_MATH__)
#error "RoomItem::GBPointInTriangle relies on IEEE infinities and NaN: build without fast-math"
#endif

namespace qel {

namespace {

engine::PolygonSprite* layerNamed(engine::Node* node, const char* name) {
    return node ? node->getChildByName<engine::PolygonSprite>(name) : nullptr;
}

void showAll(engine::Node* node, bool visible) {
    if (!node) return;
    for (engine::Node* child : node->getChildren()) child->setVisible(visible);
}

}  // namespace

void RoomItem::initWith(const RoomNode& variant) {
    node = variant.instantiate();
    if (!node) return;
    node->setPosition(x, y);
    node->setLocalZOrder(index);
    texLayer = layerNamed(node.get(), "tex");
    selectorLayer = layerNamed(node.get(), "selector");
    // The sprites come out of instantiate hidden, so an item neither owned nor activated needs no
    // branch. Owned is asked first and wins when both flags are set.
    if (owned) {
        showAll(node.get(), true);
        if (selectorLayer) selectorLayer->setVisible(false);
    } else if (activated && selectorLayer) {
        selectorLayer->setVisible(true);
    }
}

void RoomItem::replaceWith(const RoomNode& variant) {
    if (!node || node->getName() != variant.name) {
        engine::RefPtr<engine::Node> fresh = variant.instantiate();
        // Without a new node the old one stays in place and owned keeps its value.
        if (!fresh) return;
        if (node) {
            fresh->setPosition(node->getPosition());
            if (engine::Node* parent = node->getParent()) {
                parent->addChild(fresh.get(), node->getLocalZOrder());
                node->removeFromParentAndCleanup(true);
            }
        }
        node = fresh;
        texLayer = layerNamed(node.get(), "tex");
        selectorLayer = layerNamed(node.get(), "selector");
    }
    owned = true;
    if (texLayer) bounce(texLayer);
    showAll(node.get(), true);
}

engine::PolygonSprite* RoomItem::touchLayer() const {
    if (owned) return texLayer;
    if (activated) return selectorLayer;
    return nullptr;
}

bool RoomItem::clickSprite_(engine::Vec2 location, engine::PolygonSprite* layer) {
    if (!layer || !node) return false;
    // The box is in the coordinates of the layer's parent, the outline in the layer's own, hence
    // two conversions. A point outside the box leaves the selector as it is.
    const engine::Vec2 p = node->convertToNodeSpace(location);
    if (!layer->getBoundingBox().containsPoint(p)) return false;
    const engine::Vec2 q = layer->convertToNodeSpace(location);
    if (!inPolygon(q, layer->getOutline())) {
        if (layer != selectorLayer && selectorLayer) selectorLayer->setVisible(false);
        return false;
    }
    bounce(layer);
    if (selectorLayer) selectorLayer->setVisible(true);
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->removePopUpFormByName(RoomForm::kForm);
    if (auto* form = cc::UIManager::castForm<RoomForm*>(ui->popUpFormByName(RoomForm::kForm, false))) {
        form->start(roomName, name);
    }
    return true;
}

bool RoomItem::inPolygon(engine::Vec2 point, const engine::TracedOutline& polygon) {
    const engine::Vec3 p(point.x, point.y, 0);
    for (size_t t = 0; t < polygon.triangleCount(); ++t) {
        const engine::TracedOutline::Triangle tri = polygon.triangle(t);
        if (GBPointInTriangle(p, engine::Vec3(tri.a.x, tri.a.y, 0), engine::Vec3(tri.b.x, tri.b.y, 0),
                              engine::Vec3(tri.c.x, tri.c.y, 0))) {
            return true;
        }
    }
    return false;
}

bool RoomItem::GBPointInTriangle(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
    const float sx = c.x - a.x, sy = c.y - a.y;  // s = c - a
    const float tx = b.x - a.x, ty = b.y - a.y;  // t = b - a
    const float wx = p.x - a.x, wy = p.y - a.y;  // w = p - a
    const float ss = sx * sx + sy * sy, st = sx * tx + sy * ty, sw = sx * wx + sy * wy;
    const float tt = tx * tx + ty * ty, tw = tx * wx + ty * wy;
    const float k = 1.0f / (ss * tt - st * st);
    const float u = k * (tt * sw - st * tw);
    const float u2 = k * (ss * tw - st * sw);
    return u > 0 && u2 > 0 && u + u2 < 1;
}

void RoomItem::bounce(engine::Node* layer) {
    if (!layer) return;
    // A bounce still running would go on setting the scale against the new one.
    layer->stopActionByTag(kBounceTag);
    layer->setScale(kBounceScale);
    engine::Action* action =
        layer->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(kBounceSeconds, 1.0f), kBouncePeriod));
    if (action) action->setTag(kBounceTag);
}

}  // namespace qel
