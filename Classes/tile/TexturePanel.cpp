// The paper-texture panel of the colouring HUD: the toggle of the texture button, the pooled
// texture rows, and the unlock of a locked texture through "ask_gift" and a rewarded video.
#include "tile/TexturePanel.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "tile/GameGuideManager.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"

namespace qel {
namespace {

const char* kLayout = "game";
const char* kPalettePanel = "or4";
const char* kPanelTemplate = "or29";
const char* kPanelList = "or30";
const char* kRowTemplate = "or31";
const char* kRowMark = "or32";
const char* kRowBadge = "or33";
const char* kTextureButton = "or34";
const char* kOpenMark = "or36";

// The tutorial's texture steps, and the row its last step points at.
const int kGuideButtonStep = 4;
const int kGuideRowStep = 5;
const int kGuideRow = 1;
// The tutorial shows this step over the running picture.
bool guideWaitsFor(int step) {
    GameGuideManager* guide = GameGuideManager::getInstance();
    return guide->isRunningOn(GameDataManager::getInstance()->scene) && guide->stepIndex == step;
}

const TextureRows kRows(kLayout, kRowTemplate, kRowMark, kRowBadge);

void setMark(cc::UIBase* row, bool shown) { kRows.setMark(row, shown); }

}  // namespace

// ---- the toggle ---------------------------------------------------------------------------------------

void MainForm::onTexturesLoaded_(std::vector<TexItem>& items) {
    textureList = items;
    if (cc::UIBase* button = control_(kTextureButton))
        button->setTouchEndCallback([this](cc::UIBase*) { toggleTexturePanel_(); });
}

void MainForm::toggleTexturePanel_() {
    if (!texturePanel) {
        texturePanel = cc::UIManager::getInstance()->createUIControlByName(kLayout, kPanelTemplate, true);
        if (!texturePanel) return;
        texturePanel->setVisible(false);
        addElement(texturePanel);
        if (auto* list = texturePanel->findChildByName<cc::UIListView*>(kLayout, kPanelList)) {
            list->setUseItemPoolMode(
                true, true, kTexturePanelRows, static_cast<int>(textureList.size()), [this] { return createTextureRow_(); },
                [this](cc::UIBase* row, int index) { bindTextureRow_(row, index); }, 0);
        }
    }
    cc::UIBase* button = control_(kTextureButton);
    cc::UIBase* mark = control_(kOpenMark);
    const float height = texturePanel->getContentSize().height;
    // The open mark lies on the texture button while the panel is open.
    const bool open = mark && button && mark->getPositionY() == button->getPositionY();
    texturePanel->stopAllActions();
    engine::FiniteTimeAction* slide = nullptr;
    if (open) {
        texturePanelClosed = true;
        if (mark) {
            mark->setPositionY(kTextureMarkAway);
            mark->setVisible(false);
        }
        cc::UIBase* panel = texturePanel;
        slide = engine::Sequence::create(engine::MoveBy::create(kTexturePanelSlideSeconds, engine::Vec2(0, -height)),
                                         engine::CallFunc::create([panel] { panel->setVisible(false); }));
    } else {
        if (mark && button) {
            mark->setPosition(button->getPosition());
            mark->setVisible(true);
        }
        if (cc::UIBase* palette = control_(kPalettePanel)) {
            texturePanel->setPosition(palette->getPositionX(),
                                      palette->getPositionY() + palette->getContentSize().height / 2 - height / 2);
        }
        texturePanel->setVisible(true);
        texturePanelClosed = false;
        slide = engine::MoveBy::create(kTexturePanelSlideSeconds, engine::Vec2(0, height));
    }
    if (guideWaitsFor(kGuideButtonStep)) {
        slide = engine::Sequence::create(slide, engine::CallFunc::create([] {
            if (guideWaitsFor(kGuideButtonStep)) GameGuideManager::getInstance()->nextStep();
        }));
    }
    texturePanel->runAction(slide);
}

// ---- rows ---------------------------------------------------------------------------------------------

cc::UIBase* MainForm::createTextureRow_() {
    return kRows.create([this](cc::UIBase* tapped) { onTextureRowTapped_(tapped); });
}

void MainForm::bindTextureRow_(cc::UIBase* row, int index) {
    if (!row) return;
    row->setTag(index);
    if (index < 0 || static_cast<size_t>(index) >= textureList.size()) return;
    if (kRows.bind(row, index, textureList[static_cast<size_t>(index)], adBadgeAction, goldBadgeAction))
        selectedTextureRow = row;
}

void MainForm::onTextureRowTapped_(cc::UIBase* row) {
    const int index = row ? row->getTag() : -1;
    if (index < 0 || static_cast<size_t>(index) >= textureList.size()) return;
    TexItem& item = textureList[static_cast<size_t>(index)];
    if (item.adLocked) {
        // The reward is found again by its index: the list may be replaced before the video ends.
        cc::LifeGuard guard = getLifeToken();
        offerTextureVideo([guard, this, index](cc::UIBase*) {
            if (!guard.expired()) askTextureUnlock_(index);
        });
        return;
    }
    if (item.goldPrice > 0 && GameDataManager::getInstance()->gold < item.goldPrice) return;
    setMark(selectedTextureRow, false);
    setMark(row, true);
    selectedTextureRow = row;
    TexManager::getInstance()->setTexture(item);
    if (index == kGuideRow && guideWaitsFor(kGuideRowStep)) {
        GameGuideManager::getInstance()->nextStep();
        // The last step is done: the panel slides away.
        if (cc::UIBase* button = control_(kTextureButton)) {
            if (cc::UIBase::TouchCallback toggle = button->getTouchEndCallback()) toggle(button);
        }
    }
}

void MainForm::askTextureUnlock_(int index) {
    cc::UIManager::getInstance()->removePopUpFormByName(kTextureVideoOffer);
    runCheckGiftAction_();
    if (!rewardVideoReady()) {
        showNoRewardToast();
        return;
    }
    showRewardAdWithCallback(cc::guarded(getLifeToken(), [this, index] { onTextureRewarded_(index); }));
}

void MainForm::onTextureRewarded_(int index) {
    if (index < 0 || static_cast<size_t>(index) >= textureList.size()) return;
    TexItem& item = textureList[static_cast<size_t>(index)];
    // The row that shows the item now, if the list shows it.
    auto* list = texturePanel ? texturePanel->findChildByName<cc::UIListView*>(kLayout, kPanelList) : nullptr;
    cc::UIBase* row = list ? list->getItemByIndexInPoolMode(index) : nullptr;
    setMark(selectedTextureRow, false);
    setMark(row, true);
    selectedTextureRow = row;
    const bool wasLocked = item.adLocked;
    TexManager::getInstance()->setTexture(item);
    if (wasLocked && !item.adLocked) {
        if (cc::UIBase* badge = kRows.badgeOf(row)) badge->setVisible(false);
    }
}

}  // namespace qel
