/*
 * Fills the pop-up's list with a row for each variant of one object that suits the room, and
 * passes a tapped row's variant to the running room scene. start() needs the layout's list and row
 * template; without the list it records the object name and adds nothing. It appends to the list
 * without clearing it, so it is meant for a fresh form.
 */
#include "room/RoomForm.h"

#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UIListView.h"
#include "room/GameRoomScene.h"
#include "room/RoomNode.h"

namespace qel {

namespace {

// Puts the variant of that name in place in the running room scene; nothing elsewhere.
void applyVariant(const std::string& variantName) {
    // The cast gives null when another kind of scene, or none, is running, and the tap then does
    // nothing.
    auto* scene = dynamic_cast<GameRoomScene*>(engine::Director::getInstance()->getRunningScene());
    if (!scene) return;
    if (const RoomNode* node = RoomNodeManager::getInstance()->findNode(variantName)) scene->build(*node);
}

}  // namespace

RoomForm::RoomForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

cc::UIListView* RoomForm::list() const { return findChildByName<cc::UIListView*>(kForm, kList); }

void RoomForm::start(const std::string& roomName, const std::string& objectName) {
    objectName_ = objectName;
    cc::UIListView* rows = list();
    if (!rows) return;
    cc::UIManager* ui = cc::UIManager::getInstance();
    for (const RoomNode& variant : RoomNodeManager::getInstance()->variantsOf(objectName)) {
        if (!variant.rooms.count(roomName)) continue;
        auto* row = ui->createUIControlByName<cc::UIButton*>(kForm, kRowTemplate, true);
        if (!row) continue;
        const engine::Size size = row->getContentSize();
        if (engine::Sprite* preview = engine::Sprite::create(variant.folder() + variant.tex)) {
            const engine::Size own = preview->getContentSize();
            // Width and height scale separately, so the proportions may change: a 400 by 400 image
            // in a 200 by 100 row gets 0.5 and 0.25. An empty image is left unscaled to avoid
            // dividing by zero.
            if (own.width > 0 && own.height > 0) preview->setScale(size.width / own.width, size.height / own.height);
            // The preview fills the row: its centre on the row's centre.
            preview->setPosition(size.width / 2, size.height / 2);
            row->addChild(preview);
        }
        row->setName(variant.name);
        row->setSwallowTouches(false);
        // The callback keeps its own copy of the name and looks the variant up again when tapped,
        // so it holds no reference to the loop's variant.
        const std::string name = variant.name;
        row->setTouchEndCallback([name](cc::UIBase*) { applyVariant(name); });
        rows->pushBackCustomItem(row);
    }
}

}  // namespace qel
