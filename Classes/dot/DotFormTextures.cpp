// The paper-texture list of the dot HUD: pooled rows with previews, badges and the selection mark,
// free textures chosen at once, locked ones unlocked through "ask_gift" and a rewarded video; and
// qel::TexManager::changeTexture, the dot HUD's way to choose a texture.
#include "dot/DotForm.h"

#include "dot/GameDotScene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/JavaBridge.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/QelSDK.h"

namespace qel {

std::vector<TexItem> DotForm::dotTextureItems;

namespace {

const char* kTextureList = "or2";
const char* kRowTemplate = "or3";
const char* kRowBadge = "or4";
const char* kRowMark = "or5";

const char* kAskForm = "ask_gift";
const char* kAskLabel = "or7";
const char* kAskAnimation = "or6";
const char* kAskUnlock = "or3";
const char* kAskClose = "or2";
const char* kAskText = "AD";

const char* kRewardPlacement = "rewards";
const char* kNoRewardToast = "No reward ads";
const char* kCurrentTextureKey = "_tex_";

// A row's mark and badge lie over its preview.
const int kMarkZ = 1;
const int kBadgeZ = 2;

cc::UIBase* markOf(cc::UIBase* row) { return row ? row->findChildByName(DotForm::kLayout, kRowMark) : nullptr; }

void setMark(cc::UIBase* row, bool shown) {
    if (cc::UIBase* mark = markOf(row)) mark->setVisible(shown);
}

cc::UIAniBox* badgeOf(cc::UIBase* row) {
    return row ? row->findChildByName<cc::UIAniBox*>(DotForm::kLayout, kRowBadge) : nullptr;
}

bool rewardVideoReady() {
    return engine::javaCallStaticBool(kSdkBridgeClass, "hasRewardAd", "(Ljava/lang/String;)Z", {kRewardPlacement});
}

TexItem* itemAt(int index) {
    if (index < 0 || size_t(index) >= DotForm::dotTextureItems.size()) return nullptr;
    return &DotForm::dotTextureItems[size_t(index)];
}

}  // namespace

// ---- choosing a texture ------------------------------------------------------------------------------

void TexManager::changeTexture(TexItem& item) {
    current = item.texture;
    if (dotScene) dotScene->setTexture(getDotTexture());
    if (item.adLocked) {
        saveData(true);
        item.adLocked = false;
    } else {
        engine::UserDefault::getInstance()->setStringForKey(kCurrentTextureKey, current);
    }
}

// ---- the list ------------------------------------------------------------------------------------------

cc::UIListView* DotForm::textureList() const { return dynamic_cast<cc::UIListView*>(control_(kTextureList)); }

void DotForm::onTexturesLoaded_(std::vector<TexItem>& items) {
    dotTextureItems = items;
    if (!dotTextureItems.empty()) dotTextureItems[0].preview = kDefaultPreview;
    cc::UIListView* list = textureList();
    if (!list) return;
    list->adaptScreenSize();
    list->setUseItemPoolMode(
        true, true, kTextureRows, int(dotTextureItems.size()), [this] { return createTextureRow_(); },
        [this](cc::UIBase* row, int index) { bindTextureRow_(row, index); }, 0);
}

cc::UIBase* DotForm::createTextureRow_() {
    cc::UIBase* row = cc::UIManager::getInstance()->createUIControlByName(kLayout, kRowTemplate, true);
    if (!row) return nullptr;
    row->setSwallowTouches(false);
    if (engine::Sprite* preview = engine::Sprite::create()) {
        preview->setTag(kPreviewTag);
        preview->setContentSize(engine::Size(48, 48));
        preview->setPosition(engine::Vec2(row->getContentSize().width / 2, row->getContentSize().height / 2));
        row->addChild(preview);
    }
    if (cc::UIBase* mark = markOf(row)) {
        mark->setVisible(false);
        mark->setLocalZOrder(kMarkZ);
    }
    if (cc::UIBase* badge = badgeOf(row)) {
        badge->setVisible(false);
        badge->setLocalZOrder(kBadgeZ);
    }
    row->setTouchEndCallback([this](cc::UIBase* tapped) { onTextureRowTapped_(tapped); });
    return row;
}

void DotForm::bindTextureRow_(cc::UIBase* row, int index) {
    if (!row) return;
    row->setTag(index);
    const TexItem* item = itemAt(index);
    if (!item) return;
    if (auto* preview = dynamic_cast<engine::Sprite*>(row->getChildByTag(kPreviewTag))) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(item->preview)) {
            preview->setTexture(texture);
            const engine::Size size = texture->getContentSize();
            preview->setTextureRect(engine::Rect(engine::Vec2(), size));
            // An 82 x 82 square whatever the image's size; an empty image is left unscaled.
            if (size.width > 0 && size.height > 0) preview->setScale(kPreviewSide / size.width, kPreviewSide / size.height);
        }
    }
    const bool current = item->texture == TexManager::getInstance()->current;
    setMark(row, current);
    if (current) selectedTextureRow = row;
    if (cc::UIAniBox* badge = badgeOf(row)) {
        if (item->adLocked || item->goldPrice >= 1) {
            badge->setVisible(true);
            // Restarted, so every locked row's badge plays from its start.
            if (cc::ClipAniPlayer* player = badge->getAniPlayer())
                player->setActionID(item->adLocked ? adBadgeAction : goldBadgeAction, true);
        } else {
            badge->setVisible(false);
        }
    }
}

void DotForm::onTextureRowTapped_(cc::UIBase* row) {
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->callUIRefreshFunctionsWithName(kEraserEvent, true);
    const int index = row ? row->getTag() : -1;
    TexItem* item = itemAt(index);
    if (!item) return;
    if (item->adLocked) {
        cc::UIBase* ask = ui->popUpFormByName(kAskForm, false);
        if (!ask) return;
        if (auto* label = ask->findChildByName<cc::UILabelBase*>(kAskForm, kAskLabel)) label->setString(kAskText);
        if (auto* box = ask->findChildByName<cc::UIAniBox*>(kAskForm, kAskAnimation)) box->setAnimationID(kAskText, 0, 0, true, 0);
        // The unlock finds the item again by its catalogue index: the list may be replaced and the
        // row re-bound before the video ends.
        if (cc::UIBase* unlock = ask->findChildByName(kAskForm, kAskUnlock)) {
            unlock->setTouchEndCallback(cc::guarded(getLifeToken(), [this, index](cc::UIBase*) { askTextureUnlock_(index); }));
        }
        if (cc::UIBase* close = ask->findChildByName(kAskForm, kAskClose))
            close->setTouchEndCallback([](cc::UIBase*) { cc::UIManager::getInstance()->removePopUpFormByName(kAskForm); });
        return;
    }
    // A gold price is compared with the gold total, never paid.
    if (item->goldPrice > 0 && GameDataManager::getInstance()->gold < item->goldPrice) return;
    setMark(selectedTextureRow, false);
    setMark(row, true);
    selectedTextureRow = row;
    TexManager::getInstance()->changeTexture(*item);
    fitSwatches_();
}

void DotForm::askTextureUnlock_(int index) {
    cc::UIManager::getInstance()->removePopUpFormByName(kAskForm);
    if (!rewardVideoReady()) {
        engine::javaCallStaticVoid(kSdkBridgeClass, "toast", "(Ljava/lang/String;)V", {kNoRewardToast});
        return;
    }
    showRewardAdWithCallback(cc::guarded(getLifeToken(), [this, index] { onTextureRewarded_(index); }));
}

void DotForm::onTextureRewarded_(int index) {
    TexItem* item = itemAt(index);
    if (!item) return;
    // The row that shows the item now, if the list shows it; a row out of view is marked when it
    // is bound again.
    cc::UIListView* list = textureList();
    cc::UIBase* row = list ? list->getItemByIndexInPoolMode(index) : nullptr;
    setMark(selectedTextureRow, false);
    setMark(row, true);
    selectedTextureRow = row;
    const bool wasLocked = item->adLocked;
    TexManager::getInstance()->changeTexture(*item);
    fitSwatches_();
    if (wasLocked && !item->adLocked) {
        if (cc::UIBase* badge = badgeOf(row)) badge->setVisible(false);
    }
}

}  // namespace qel
