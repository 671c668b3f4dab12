// The paper-texture list of the dot HUD: pooled rows with previews, badges and the selection mark,
// free textures chosen at once, locked ones unlocked through "ask_gift" and a rewarded video; and
// qel::TexManager::changeTexture, the dot HUD's way to choose a texture.
#include "dot/DotForm.h"

#include "dot/GameDotScene.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/QelSDK.h"
#include "tile/TextureRows.h"

namespace qel {

std::vector<TexItem> DotForm::dotTextureItems;

namespace {

const char* kTextureList = "or2";

const TextureRows kRows(DotForm::kLayout, "or3", "or5", "or4");


void setMark(cc::UIBase* row, bool shown) { kRows.setMark(row, shown); }


TexItem* itemAt(int index) {
    if (index < 0 || size_t(index) >= DotForm::dotTextureItems.size()) return nullptr;
    return &DotForm::dotTextureItems[size_t(index)];
}

}  // namespace

// ---- choosing a texture ------------------------------------------------------------------------------

void TexManager::changeTexture(TexItem& item) {
    current = item.texture;
    if (dotScene) dotScene->setTexture(getDotTexture());
    keepChoice_(item);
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
    return kRows.create([this](cc::UIBase* tapped) { onTextureRowTapped_(tapped); });
}

void DotForm::bindTextureRow_(cc::UIBase* row, int index) {
    if (!row) return;
    row->setTag(index);
    const TexItem* item = itemAt(index);
    if (item && kRows.bind(row, index, *item, adBadgeAction, goldBadgeAction)) selectedTextureRow = row;
}

void DotForm::onTextureRowTapped_(cc::UIBase* row) {
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName(kEraserEvent, true);
    const int index = row ? row->getTag() : -1;
    TexItem* item = itemAt(index);
    if (!item) return;
    if (item->adLocked) {
        // The unlock finds the item again by its catalogue index: the list may be replaced and the
        // row re-bound before the video ends.
        offerTextureVideo(cc::guarded(getLifeToken(), [this, index](cc::UIBase*) { askTextureUnlock_(index); }));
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
    cc::UIManager::getInstance()->removePopUpFormByName(kTextureVideoOffer);
    if (!rewardVideoReady()) {
        showNoRewardToast();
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
        if (cc::UIBase* badge = kRows.badgeOf(row)) badge->setVisible(false);
    }
}

}  // namespace qel
