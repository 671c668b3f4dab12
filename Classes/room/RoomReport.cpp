/*
 * Opens a room scene and reads back what it shows, as text lines, tap points and an image.
 * formatRoomReport groups the scene's items by state and then builds a second RoomConfig, so that
 * saved progress can be compared with what is on screen. offeredTapPoints and popUpRowPoints
 * compute points in world space and keep those that pass the hit tests. Nothing is stored between
 * calls, so a point or report describes the scene at the time of the call and goes stale once
 * objects, pop-ups or the scene change.
 */
#include "room/RoomReport.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Director.h"
#include "engine/nodes/PolygonSprite.h"
#include "engine/nodes/RenderTexture.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "room/GameRoomScene.h"
#include "room/RoomForm.h"

namespace qel {

namespace {

// The comma goes in front of a value once there is text before it, so "a" and "b" give "a,b" with
// nothing trailing, and an empty range gives an empty string.
template <class Range, class Fn>
std::string joined(const Range& range, Fn&& text) {
    std::string out;
    for (const auto& value : range) {
        if (!out.empty()) out += ',';
        out += text(value);
    }
    return out;
}

std::string names(const std::vector<const RoomItem*>& items) {
    return joined(items, [](const RoomItem* i) { return i->name; });
}

// Whether a tap at the world point reaches the layer (its box and its outline).
bool layerHolds(const engine::PolygonSprite* layer, engine::Vec2 world) {
    // The bounding box is in the parent's coordinates, so a layer without a parent cannot be
    // tested and counts as not reached. The tests match those of RoomItem::clickSprite_, without
    // its bounce, selector change or pop-up.
    if (!layer || !layer->getParent()) return false;
    if (!layer->getBoundingBox().containsPoint(layer->getParent()->convertToNodeSpace(world))) return false;
    return RoomItem::inPolygon(layer->convertToNodeSpace(world), layer->getOutline());
}

}  // namespace

GameRoomScene* runningRoomScene() {
    return dynamic_cast<GameRoomScene*>(engine::Director::getInstance()->getRunningScene());
}

GameRoomScene* openRoomScene(const std::string& roomName) {
    // Creating the scene takes the UI over: refuse a bad name first.
    if (!RoomConfig::isRoomName(roomName)) return nullptr;
    GameRoomScene* scene = GameRoomScene::create();
    // A failed init returns before replaceScene, which leaves the running scene in place.
    if (!scene || !scene->init(roomName)) return nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    return scene;
}

std::string formatRoomReport(const GameRoomScene* scene) {
    const RoomConfig* config = scene ? scene->getConfig() : nullptr;
    if (!config) return "open=false\n";
    std::vector<const RoomItem*> owned, offered, hidden;
    // Owned is asked before activated, as in RoomItem::touchLayer, so each item lands in exactly
    // one list. The lists point into the scene's own vector and must not outlive this call.
    for (const RoomItem& item : scene->getItems()) {
        (item.owned ? owned : item.activated ? offered : hidden).push_back(&item);
    }
    std::ostringstream out;
    out << "open=true\n";
    out << "room=" << config->roomName << "\n";
    out << "objects=" << scene->getItems().size() << "\n";
    out << "owned=" << names(owned) << "\n";
    out << "offered=" << names(offered) << "\n";
    out << "hidden=" << names(hidden) << "\n";
    // An item without a node still appears, with nothing after the colon, so the number of pairs
    // equals "objects".
    out << "shown=" << joined(scene->getItems(), [](const RoomItem& i) {
        return i.name + ":" + (i.node ? i.node->getName() : std::string());
    }) << "\n";
    // Both stay empty without a pop-up, and their lines are written all the same, so a reader
    // finds the same keys in each report of an open room.
    std::string popUpObject, rows;
    if (auto* form = cc::UIManager::getInstance()->getPopUpForm<RoomForm*>(RoomForm::kForm)) {
        popUpObject = form->objectName();
        if (cc::UIListView* list = form->list()) {
            rows = joined(list->getItems(), [](const cc::UIBase* row) { return row->getName(); });
        }
    }
    out << "popUp=" << popUpObject << "\n";
    out << "rows=" << rows << "\n";
    // A separate config for the same room, so the saved lines do not repeat the state the scene
    // holds in memory.
    const RoomConfig saved(config->roomName, "");
    out << "savedOwned=" << joined(saved.owned, [](const std::string& s) { return s; }) << "\n";
    out << "savedOffered=" << joined(saved.activated, [](const std::string& s) { return s; }) << "\n";
    out << "savedChosen=" << joined(saved.chosen, [](const auto& e) { return e.first + ":" + e.second; }) << "\n";
    out << "progressFile=" << saved.progressPath() << "\n";
    return out.str();
}

// Tries each offered item's triangle centres in turn and keeps the first that a tap can reach.
// Items without one add nothing, so the result can be shorter than the "offered" list and its
// indices need not match.
std::vector<engine::Vec2> offeredTapPoints(const GameRoomScene* scene) {
    std::vector<engine::Vec2> points;
    if (!scene) return points;
    const std::vector<RoomItem>& items = scene->getItems();
    for (size_t i = 0; i < items.size(); ++i) {
        const RoomItem& item = items[i];
        if (item.owned || !item.activated || !item.selectorLayer) continue;
        const engine::TracedOutline& shape = item.selectorLayer->getOutline();
        // The centres of the selector's triangles, largest first: the first one no object above
        // takes is where the tap goes.
        std::vector<size_t> order(shape.triangleCount());
        for (size_t t = 0; t < order.size(); ++t) order[t] = t;
        // The cross product is twice the signed area, which is enough for sorting: (0,0), (4,0),
        // (0,2) gives 4 * 2 - 0 * 0 = 8 for an area of 4. Largest first relies on counterclockwise
        // triangles, as a clockwise one comes out negative.
        auto area = [&](size_t t) {
            const auto tri = shape.triangle(t);
            return (tri.b - tri.a).cross(tri.c - tri.a);
        };
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return area(a) > area(b); });
        for (size_t t : order) {
            const auto tri = shape.triangle(t);
            const engine::Vec2 world = item.selectorLayer->convertToWorldSpace((tri.a + tri.b + tri.c) / 3.0f);
            bool covered = false;
            // Later items are drawn above earlier ones, so the search starts at i + 1. A hidden
            // item has a null touch layer and covers nothing.
            for (size_t above = i + 1; above < items.size() && !covered; ++above) {
                covered = layerHolds(items[above].touchLayer(), world);
            }
            // The point is tested against its own selector too, because rounding on the way to
            // world space and back can push the centre of a thin triangle out of it.
            if (!covered && !GameRoomScene::isOnOpenPopUp(world) && layerHolds(item.selectorLayer, world)) {
                points.push_back(world);
                break;
            }
        }
    }
    return points;
}

std::vector<engine::Vec2> popUpRowPoints() {
    std::vector<engine::Vec2> points;
    auto* form = cc::UIManager::getInstance()->getPopUpForm<RoomForm*>(RoomForm::kForm);
    cc::UIListView* list = form ? form->list() : nullptr;
    if (!list) return points;
    for (cc::UIBase* row : list->getItems()) {
        const engine::Size size = row->getContentSize();
        const engine::Vec2 centre = row->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        // Rows that fail the hit test are left out, so there can be fewer points than names in the
        // report's "rows" line.
        if (row->hitTest(centre)) points.push_back(centre);
    }
    return points;
}

bool writeRoomImage(const GameRoomScene* scene, const std::string& path) {
    if (!scene) return false;
    const engine::Size design = engine::Director::getInstance()->getWinSize();
    // With a stencil: the pop-up's list clips its rows.
    engine::RenderTexture* target =
        engine::RenderTexture::create(int(design.width), int(design.height), engine::PixelFormat::RGBA8888,
                                      engine::RenderTexture::DepthStencil::Depth24Stencil8);
    if (!target) return false;
    // Cleared to opaque white, which shows wherever the scene draws nothing.
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(const_cast<GameRoomScene*>(scene));
    target->end();
    return target->saveToFile(path, false);
}

}  // namespace qel
