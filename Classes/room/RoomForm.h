#pragma once
// The pop-up "room": the variants of one object that the room offers, one row each.
//
// Layout "room" (editor names): the list view "or1"; each row is stamped from the button template
// "or2" with its children, shows the variant's preview image scaled to the row and is named after
// the variant. A row tap puts that variant in place through the running room scene
// (GameRoomScene::build); the pop-up stays open. Rows do not swallow touches, so the list can be
// dragged from them.
//
// The room scene opens the form (a fresh one for every touched object) and fills it with start().
// Engine thread only.
#include <string>

#include "qelCore/base/CreateT.h"
#include "qelCore/ui/UICustomBase.h"

namespace cc {
class UIListView;
}

namespace qel {

class RoomForm : public cc::CreateSimpleT<RoomForm, cc::UICustomBase> {
public:
    static constexpr const char* kForm = "room";
    static constexpr const char* kList = "or1";
    static constexpr const char* kRowTemplate = "or2";

    explicit RoomForm(cc::CustomControlCreateFuncParameters&& params);

    // One row per variant of the object whose rooms hold the room, in catalogue order.
    void start(const std::string& roomName, const std::string& objectName);

    cc::UIListView* list() const;
    // The object whose variants the form lists ("" before start()).
    const std::string& objectName() const { return objectName_; }

protected:
    ~RoomForm() override = default;

private:
    std::string objectName_;
};

}  // namespace qel
