#pragma once
// One object placed in the room scene: the variant in place, its touch targets and its state.
//
// An item is hidden (neither owned nor offered: every layer hidden), offered (only its "selector"
// layer shows, and it is the touch target) or owned (every layer shows but the "selector", and the
// "tex" layer is the touch target; the "selector" shows while the object is selected).
//
// The touch test of a layer: the point must lie in the layer's bounding box (edges count as
// inside) and strictly inside one of the triangles traced from its image's outline. A layer that
// the variant lacks cannot be touched.
//
// Engine thread only.
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace engine {
class PolygonSprite;
struct TracedOutline;
}  // namespace engine

namespace qel {

struct RoomNode;

struct RoomItem {
    // The scale a touched layer starts its bounce from, and the bounce back to 1.
    static constexpr float kBounceScale = 0.9f;
    static constexpr float kBounceSeconds = 0.5f;
    static constexpr float kBouncePeriod = 0.3f;
    static constexpr int kBounceTag = 0x524f;

    std::string name;      // the object's name
    std::string roomName;  // the room's name
    engine::RefPtr<engine::Node> node;          // the variant in place (a child of the scene)
    engine::PolygonSprite* texLayer = nullptr;  // node's child "tex", or null
    engine::PolygonSprite* selectorLayer = nullptr;  // node's child "selector", or null
    bool owned = false;
    bool activated = false;
    float x = 0, y = 0;
    int index = 0;  // place in the room scene file: the node's local z order

    // Builds the variant's nodes at (x, y) with z order index and shows them as the state says.
    // The caller adds `node` to the scene.
    void initWith(const RoomNode& variant);
    // Puts another variant in place (the same one keeps its node) and makes the item owned: every
    // layer shows, the selector too, and the "tex" layer bounces.
    void replaceWith(const RoomNode& variant);
    // The touch test of one of the item's layers at a world point. A hit bounces the layer, shows
    // the selector and opens the pop-up "room" afresh for this object; a miss inside the layer's
    // box hides the selector unless the selector was the layer tested.
    bool clickSprite_(engine::Vec2 location, engine::PolygonSprite* layer);
    // The layer this item is touched by now: "tex" when owned, "selector" when offered, else null.
    engine::PolygonSprite* touchLayer() const;

    // Whether the point lies strictly inside one of the polygon's triangles.
    static bool inPolygon(engine::Vec2 point, const engine::TracedOutline& polygon);
    // The triangle test in x and y: points on an edge are outside, a degenerate triangle holds
    // nothing (its infinities and NaNs compare false: IEEE arithmetic, no fast-math).
    static bool GBPointInTriangle(engine::Vec3 p, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);

    // Runs the bounce on a layer: scale 0.9, then 1.0 over 0.5 s eased elastic-out.
    static void bounce(engine::Node* layer);
};

}  // namespace qel
