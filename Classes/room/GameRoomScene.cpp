/*
 * Builds one room at a time from its config, its placement file and the variant catalogue, and
 * turns finished touches into hits on the room's items. init(roomName) tears down the old room,
 * resolves each placed object through config->chosen to a variant and adds the resulting node to
 * the scene. Items and config are replaced together; the touch listener, hitTest() and build()
 * work on whatever they hold at that moment. A choice made in the pop-up comes back through
 * build(), which updates the config before the item.
 */
#include "room/GameRoomScene.h"

#include <optional>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/PolygonSprite.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "room/RoomForm.h"
#include "room/RoomNode.h"
#include "room/RoomSceneFile.h"

namespace qel {

std::string GameRoomScene::roomFolder(const std::string& roomName) { return "rooms/scene/" + roomName + "/"; }

qel::FormRegistry& GameRoomScene::formRegistry() {
    // Built on the first call and shared by every later one.
    static qel::FormRegistry registry = [] {
        qel::FormRegistry r;
        r.add(RoomForm::kForm, &qel::createFormOf<RoomForm>);
        return r;
    }();
    return registry;
}

bool GameRoomScene::init() {
    if (!cc::BaseScene::init()) return false;
    initSceneFramework(this, true);
    formRegistry().registerWith(cc::UIManager::getInstance());
    return true;
}

// The node's own destructor takes the touch listener away.
GameRoomScene::~GameRoomScene() = default;

void GameRoomScene::clearRoom() {
    // The pop-up lists the variants of an object that goes with the room: its rows would record
    // that object in whatever room is built next.
    if (config) cc::UIManager::getInstance()->removePopUpFormByName(RoomForm::kForm);
    // The nodes are children of the scene, so they are detached here before the items that refer
    // to them are dropped.
    for (RoomItem& item : items) {
        if (item.node) item.node->removeFromParentAndCleanup(true);
    }
    items.clear();
    config.reset();
}

bool GameRoomScene::init(const std::string& roomName) {
    // Runs before the name is checked, so a refused name leaves the scene with no room and a null
    // config, and build() then returns false.
    clearRoom();
    if (!RoomConfig::isRoomName(roomName)) return false;
    const std::string folder = roomFolder(roomName);
    const std::optional<std::string> configText = cc::readAssetFile(folder + "config.json");
    // A missing config.json is passed on as empty text; the RoomConfig constructor still reads the
    // progress file.
    config = std::make_unique<RoomConfig>(roomName, configText ? *configText : std::string());

    const std::optional<std::string> sceneBytes = cc::readAssetFile(folder + "scene");
    const std::vector<RoomSceneObject> placed =
        readRoomScene(sceneBytes ? std::vector<uint8_t>(sceneBytes->begin(), sceneBytes->end()) : std::vector<uint8_t>());
    const RoomNodeManager* catalogue = RoomNodeManager::getInstance();
    for (size_t i = 0; i < placed.size(); ++i) {
        const auto chosen = config->chosen.find(placed[i].name);
        const RoomNode* variant = chosen != config->chosen.end() ? catalogue->findNode(chosen->second) : nullptr;
        if (!variant) continue;  // no variant in place: not shown, not touchable
        RoomItem item;
        item.name = placed[i].name;
        item.roomName = roomName;
        item.x = placed[i].x;
        item.y = placed[i].y;
        // The index is the place in the scene file, not in items, and serves as z-order. If the
        // second of three objects has no variant, items 0 and 1 carry the indexes 0 and 2, and
        // hitTest() returns 1 for the last one.
        item.index = static_cast<int>(i);
        item.owned = config->owned.count(item.name) != 0;
        item.activated = config->activated.count(item.name) != 0;
        item.initWith(*variant);
        if (!item.node) continue;
        addChild(item.node.get(), item.index);
        items.push_back(std::move(item));
    }

    if (!listener_) {
        listener_ = engine::EventListenerTouchOneByOne::create();
        // A one-by-one listener gets the end of a touch only if it claimed the beginning.
        listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        // Reads items when the touch ends, so this one listener also serves rooms built later.
        listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            if (isOnOpenPopUp(touch->getStartLocation()) || isOnOpenPopUp(touch->getLocation())) return;
            hitTest(touch->getLocation());
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
    }
    return true;
}

bool GameRoomScene::isOnOpenPopUp(engine::Vec2 point) {
    // The form's root fills the screen; its panels are the elements directly under it.
    cc::UIBase* form = cc::UIManager::getInstance()->getPopUpForm(RoomForm::kForm);
    if (!form || !form->isTouchableNow()) return false;
    for (engine::Node* child : form->getChildren()) {
        auto* panel = dynamic_cast<cc::UIBase*>(child);
        if (panel && panel->isVisible() && panel->hitTest(point)) return true;
    }
    return false;
}

int GameRoomScene::hitTest(engine::Vec2 location) {
    // Backwards, because later items are drawn over earlier ones. The decrement sits in the test
    // since i is unsigned: three items give 2, 1, 0, and an empty list ends at once.
    for (size_t i = items.size(); i-- > 0;) {
        RoomItem& item = items[i];
        engine::PolygonSprite* layer = item.touchLayer();
        if (!layer) continue;
        if (item.clickSprite_(location, layer)) return static_cast<int>(i);
    }
    return -1;
}

bool GameRoomScene::build(const RoomNode& node) {
    if (!config) return false;
    // The choice holds in memory even when saving fails, so the item is changed either way and
    // only the answer tells of the failure.
    const bool saved = config->replaceWith(node);
    for (RoomItem& item : items) {
        if (item.name == node.object) {
            item.replaceWith(node);
            break;
        }
    }
    return saved;
}

}  // namespace qel
