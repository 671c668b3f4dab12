// The dot HUD: construction, the palette of swatches, the eraser, back and share. The texture list
// is in DotFormTextures.cpp.
#include "dot/DotForm.h"

#include <algorithm>

#include "dot/GameDotScene.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "tile/GameMainScene.h"

namespace qel {
namespace {

const char* kBack = "bt2";
const char* kShare = "or14";
const char* kEraser = "or15";
const char* kEraserMark = "or16";
const char* kPanel = "or7";
const char* kPaletteList = "or8";
const char* kPaletteRow = "or11";
const char* kLeftSwatch = "or9";
const char* kRightSwatch = "or12";
const char* kHolder = "or13";

const char* kShareForm = "share";
const char* kShareHolder = "or4";

// The ring lies over the swatch's bead; the picture under the form's other controls.
const int kRingZ = 1;
const int kPictureZ = -1;

engine::Vec2 middleOf(const engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return engine::Vec2(size.width / 2, size.height / 2);
}

// The host leaves the dot picture: back to the find mission (which keeps the progress), or the
// host's picture screen closes.
void leavePicture() {
    // Both the back callback and nothing else in the form come through here, after the capture
    // attempt has ended. It uses no member of DotForm, so it can still run once the form is gone.
    FindExternInterface* find = FindExternInterface::getInstance();
    if (find->fromFind) {
        // Cleared before the call, so this visit counts as handed back once and a later back tap
        // takes the host's branch unless the flag is set again.
        find->fromFind = false;
        find->fromGameSceneToFindScene();
        return;
    }
    // The tile scene may be absent; when there is one, it writes its state before the host is told
    // to go back.
    if (GameMainScene* tile = GameDataManager::getInstance()->scene) tile->saveToXML();
    engine::javaCallStaticVoid(kHostActivityClass, "onBack", "()V");
}

}  // namespace

// ---- construction --------------------------------------------------------------------------------

DotForm::DotForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    // Both numbers are set before the texture load is requested, because bindTextureRow_ passes
    // them on to the rows. A row bound earlier would get 0 for each.
    adBadgeAction = editorAction(15);
    goldBadgeAction = editorAction(16);

    // Swatch and texture taps fire this event whether or not the eraser is on. The test of the
    // mark makes it do nothing when the eraser is already off, so the scene's flag is written only
    // on a real change.
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kEraserEvent, this, [this] {
        cc::UIBase* mark = control_(kEraserMark);
        if (!mark || !mark->isVisible()) return;
        mark->setVisible(false);
        setEraser_(false);
    });

    TexManager::getInstance()->load([this](std::vector<TexItem>& items) { onTexturesLoaded_(items); });

    if (cc::UIBase* back = control_(kBack)) back->setTouchEndCallback([this](cc::UIBase*) { onBackTapped_(); });
    if (cc::UIBase* share = control_(kShare)) share->setTouchEndCallback([this](cc::UIBase*) { onShareTapped_(); });
    if (cc::UIBase* mark = control_(kEraserMark)) mark->setVisible(false);
    if (cc::UIBase* eraser = control_(kEraser)) eraser->setTouchEndCallback([this](cc::UIBase*) { onEraserTapped_(); });

    FindExternInterface* find = FindExternInterface::getInstance();
    if (find->fromFind) {
        find->finished = false;
        find->progress = 0;
    } else {
        // A new dot picture: colour 0, nothing complete, no progress, no wrong tiles, no score.
        engine::javaCallStaticVoid(kHostActivityClass, "getData", "(IZFII)V", {0, false, 0.0f, 0, 0});
    }
}

DotForm::~DotForm() = default;

cc::UIBase* DotForm::control_(const char* name) const { return findChildByName(kLayout, name); }

// Gives null both when the control is missing and when it is not a list, so callers test the
// result before use.
cc::UIListView* DotForm::paletteList() const { return dynamic_cast<cc::UIListView*>(control_(kPaletteList)); }

// Back and share save and capture what is on screen, so they ask the director. The cast turns any
// other kind of running scene into null, and the tap is then ignored.
GameDotScene* DotForm::runningDotScene_() {
    return dynamic_cast<GameDotScene*>(engine::Director::getInstance()->getRunningScene());
}

GameDotScene* DotForm::brushScene_() { return TexManager::getInstance()->dotScene; }

void DotForm::setEraser_(bool on) {
    if (GameDotScene* scene = brushScene_()) scene->eraser = on;
}

void DotForm::hideSelf() {
    setVisible(false);
    setEnableUserTouch(false);
}

// ---- palette ---------------------------------------------------------------------------------------

void DotForm::createColorBlocks(const std::vector<engine::Color3B>& colours) {
    cc::UIListView* list = paletteList();
    // The panel's offset is added to its present y, so it must be applied once per form: a panel
    // at 100 goes to 196, and a second pass would take it to 292.
    if (!palettePlaced_) {
        palettePlaced_ = true;
        if (list) list->adaptScreenSize();
        if (GameDataManager::getInstance()->hasAd) {
            if (cc::UIBase* panel = control_(kPanel)) panel->setPositionY(panel->getPositionY() + kBannerOffset);
        }
    }
    // A second palette replaces the first.
    if (list) list->removeAllItems();
    // These are plain pointers to beads inside the rows just removed. They are dropped together
    // with the selected button, since fitSwatches_ and onSwatchTapped_ would otherwise use nodes
    // that may no longer exist.
    swatchSprites_.clear();
    selectedColourButton = nullptr;
    palette = colours;

    // Made once and then moved from swatch to swatch. The form's own reference keeps it alive
    // between two parents.
    if (!selectionRing) selectionRing = engine::Sprite::create(kRingImage);
    // Rows live in the list; without it there is nowhere to put them.
    if (!list) return;

    GameDotScene* scene = brushScene_();
    // Without a scene there is no texture and the swatches get no bead, but they still receive
    // their tag and tap callback.
    engine::Texture2D* texture = scene ? scene->getTexture() : nullptr;
    cc::UIManager* ui = cc::UIManager::getInstance();
    auto addSwatch = [&](cc::UIBase* button, int colour) {
        if (!button) return;
        // The tag carries the colour index out of the form: reportDotHud reads it from the
        // selected button as the ring's colour.
        button->setTag(colour);
        // The list under the swatches still scrolls when a drag starts on one.
        button->setSwallowTouches(false);
        if (engine::Sprite* bead = texture ? engine::Sprite::createWithTexture(texture) : nullptr) {
            bead->setGLProgram(TexManager::paperMixProgram());
            bead->setColor(palette[size_t(colour)]);
            bead->setPosition(middleOf(button));
            button->addChild(bead);
            swatchSprites_.push_back(bead);
        }
        // The colour is captured by value, as the lambda outlives this loop; the palette itself is
        // looked up again at the tap.
        button->setTouchEndCallback([this, colour](cc::UIBase* tapped) { onSwatchTapped_(tapped, colour); });
    };
    const int count = int(palette.size());
    // One row takes two colours, i on the left and i + 1 on the right. With 24 colours i runs 0 to
    // 22 and makes 12 rows; with 5 the third row holds colour 4 and hides its right swatch.
    for (int i = 0; i < count; i += 2) {
        cc::UIBase* row = ui->createUIControlByName(kLayout, kPaletteRow, true);
        if (!row) break;
        cc::UIBase* left = row->findChildByName(kLayout, kLeftSwatch);
        cc::UIBase* right = row->findChildByName(kLayout, kRightSwatch);
        addSwatch(left, i);
        if (i + 1 < count) addSwatch(right, i + 1);
        else if (right) right->setVisible(false);
        list->pushBackCustomItem(row);
        // Colour 0 starts selected.
        if (i == 0 && left && left->getTouchEndCallback()) left->getTouchEndCallback()(left);
    }
    fitSwatches_();
}

// Runs after the palette is built and again after each texture choice, because the beads share the
// scene's texture object and a new paper may have another size.
void DotForm::fitSwatches_() {
    for (engine::Sprite* bead : swatchSprites_) {
        engine::Texture2D* texture = bead->getTexture();
        const engine::Node* button = bead->getParent();
        if (!texture || !button) continue;
        const engine::Size size = texture->getContentSize();
        // The rectangle is reset to the whole texture first; one left from the former texture
        // could show just a part of the new one.
        bead->setTextureRect(engine::Rect(engine::Vec2(), size));
        const engine::Size room = button->getContentSize();
        // The smaller ratio keeps the proportions and fits the bead inside the button: a 64 by 64
        // texture on a 48 by 40 button gives min(0.75, 0.625), so it is drawn 40 by 40. An empty
        // texture leaves the scale alone and avoids a division by zero.
        if (size.width > 0 && size.height > 0) bead->setScale(std::min(room.width / size.width, room.height / size.height));
    }
}

void DotForm::onSwatchTapped_(cc::UIBase* swatch, int colour) {
    // The palette may be shorter than the colour a callback was made with, so the index is tested
    // before it is used for the ring.
    if (!swatch || colour < 0 || size_t(colour) >= palette.size()) return;
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kEraserEvent, true);
    if (selectedColourButton) {
        selectedColourButton->setScale(1.0f);
        // The form keeps the ring alive while it has no swatch.
        if (selectionRing && selectionRing->getParent()) selectionRing->removeFromParent();
    }
    if (selectionRing) {
        selectionRing->setPosition(middleOf(swatch));
        selectionRing->setColor(palette[size_t(colour)]);
        swatch->addChild(selectionRing.get(), kRingZ);
    }
    selectedColourButton = swatch;
    if (GameDotScene* scene = brushScene_()) scene->selectedColour = colour;
}

// ---- eraser ----------------------------------------------------------------------------------------

bool DotForm::isEraserShown() const {
    // The mark's visibility is the form's record of the eraser state. The toggle and the refresh
    // event both read it, so whoever changes the mark must also call setEraser_, or the scene and
    // the HUD disagree.
    const cc::UIBase* mark = control_(kEraserMark);
    return mark && mark->isVisible();
}

void DotForm::onEraserTapped_() {
    const bool on = !isEraserShown();
    if (cc::UIBase* mark = control_(kEraserMark)) mark->setVisible(on);
    setEraser_(on);
}

// ---- back and share ----------------------------------------------------------------------------------

void DotForm::onBackTapped_() {
    GameDotScene* scene = runningDotScene_();
    // A pending capture from either button blocks both, so save and screenShot are not started
    // twice.
    if (!scene || leaving_) return;
    leaving_ = true;
    scene->save();
    // The host leaves the picture whether or not its image could be written.
    scene->screenShot([guard = getLifeToken(), this](const std::string& path, bool written) {
        if (!written) engine::log("DotForm: the picture's image \"%s\" was not written", path.c_str());
        // Reset before leaving, because the find mission's way out can keep this form in use, and
        // its buttons would then stay dead.
        if (!guard.expired()) leaving_ = false;
        leavePicture();
    });
}

void DotForm::onShareTapped_() {
    GameDotScene* scene = runningDotScene_();
    if (!scene || leaving_) return;
    leaving_ = true;
    scene->save();
    // Unlike back, all that follows works on the form itself, so the whole callback is tied to the
    // form's life token.
    scene->screenShot(cc::guarded(getLifeToken(), [this](const std::string& path, bool written) {
        if (!written) engine::log("DotForm: the picture's image \"%s\" was not written", path.c_str());
        leaving_ = false;
        openShareScreen_();
    }));
}

void DotForm::openShareScreen_() {
    // The pop-up is opened before the HUD is hidden, so that a failure leaves the HUD usable.
    cc::UIBase* share = cc::UIManager::getInstance()->popUpFormByName(kShareForm, false);
    if (!share) {
        // Without a share screen the HUD stays, so that the player can go on.
        engine::log("DotForm: the share screen cannot be opened");
        return;
    }
    hideSelf();
    cc::UIBase* holder = control_(kHolder);
    cc::UIBase* target = share->findChildByName(kShareForm, kShareHolder);
    if (!holder || !target) return;
    // Holds the picture while it has no parent; detaching could otherwise release the last
    // reference before addChild takes a new one.
    engine::RefPtr<cc::UIBase> keep(holder);
    // Parent and position are noted before the detach and the reset to the origin, which overwrite
    // both. takeBackPicture restores from them.
    pictureParent_ = holder->getParent();
    pictureHome_ = holder->getPosition();
    holder->removeFromParentAndCleanup(false);
    holder->setPosition(engine::Vec2());
    target->addChild(holder);
}

void DotForm::takeBackPicture(cc::UIBase* picture) {
    // If the picture was never moved out, no parent is recorded and the form itself stands in.
    engine::Node* home = pictureParent_ ? pictureParent_ : this;
    // A picture already at home is not touched, so a repeated call just shows the form again. The
    // same holds for null.
    if (picture && picture->getParent() != home) {
        engine::RefPtr<cc::UIBase> keep(picture);
        picture->removeFromParentAndCleanup(false);
        picture->setPosition(pictureHome_);
        // Under every other control of the form, as it was laid out first.
        home->addChild(picture, kPictureZ);
    }
    setVisible(true);
    setEnableUserTouch(true);
}

}  // namespace qel
