#pragma once
// The room scene: one decorated room whose objects the player dresses in variants.
//
//   qel::GameRoomScene* scene = qel::GameRoomScene::create();   // constructs, runs init()
//   engine::Director::getInstance()->replaceScene(scene);
//   scene->init("living");                                      // builds the room
//
// Nothing in the game creates it; tests and the desktop host do, as above.
//
// Building: the room's state comes from "rooms/scene/" + room + "/config.json" and the room's
// progress file (RoomConfig.h); the objects stand where the room scene file
// "rooms/scene/" + room + "/scene" puts them, the first lowest, each in its chosen (or default)
// variant from the catalogue (RoomNode.h). An object without a variant in the catalogue is not
// shown and gets no item. Owned objects show every layer but the selector, offered objects their
// "selector" layer alone, the rest nothing (RoomItem.h).
//
// Touch: the scene claims every touch; when one ends, the items are tried from the top-most down,
// each against the layer it is touched by (owned: "tex", offered: "selector"), and the first hit
// wins: its layer bounces and the pop-up "room" (RoomForm.h) opens afresh with the object's
// variants. A touch that begins or ends inside the open pop-up's panel is the pop-up's.
//
// Choosing: build() records the variant (owned, chosen, the next object offered, the progress file
// saved) and puts it in place at once; the object offered next shows its selector when the room is
// built again.
//
// The scene registers its one form, "room", from its own registry. Engine thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/scene/BaseScene.h"
#include "room/RoomConfig.h"
#include "room/RoomItem.h"
#include "shell/FormRegistry.h"

namespace qel {

struct RoomNode;

class GameRoomScene : public cc::CreateT<GameRoomScene, cc::BaseScene> {
public:
    // "rooms/scene/" + room + "/".
    static std::string roomFolder(const std::string& roomName);
    // The forms the room scene opens: "room" (qel::RoomForm).
    static qel::FormRegistry& formRegistry();

    GameRoomScene() = default;

    // False when the framework's scene set-up fails; else runs the scene bootstrap with the
    // language texts and registers the scene's forms. Shows no form.
    bool init() override;
    // Builds the room (again: what an earlier call built goes, the open pop-up "room" with it).
    // False for a room name that is not a plain file name (nothing is read or built).
    bool init(const std::string& roomName);
    // Puts the variant in place: the room state records the choice and saves the progress file
    // (the answer: whether it was written), and the item of the variant's object takes it.
    bool build(const RoomNode& node);

    // The touch test at a world point in design units: the index of the item hit, or -1.
    int hitTest(engine::Vec2 location);
    // Whether a world point lies on a panel of the open pop-up "room" (touches there are its).
    static bool isOnOpenPopUp(engine::Vec2 point);

    const std::vector<RoomItem>& getItems() const { return items; }
    // The room's state; null before init(roomName).
    const RoomConfig* getConfig() const { return config.get(); }

protected:
    ~GameRoomScene() override;

private:
    void clearRoom();

    std::vector<RoomItem> items;
    std::unique_ptr<RoomConfig> config;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;  // added once, with the first room
};

}  // namespace qel
