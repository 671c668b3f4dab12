#include "tile/TextureRows.h"

#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelBase.h"

namespace qel {
namespace {

const char* kAskForm = kTextureVideoOffer;
const char* kAskLabel = "or7";
const char* kAskAnimation = "or6";
const char* kAskUnlock = "or3";
const char* kAskClose = "or2";
const char* kAskText = "AD";

// A row's mark and badge are drawn over its preview.
const int kMarkZ = 1;
const int kBadgeZ = 2;
const float kEmptyPreviewSide = 48.0f;

}  // namespace

cc::UIBase* TextureRows::markOf(cc::UIBase* row) const { return row ? row->findChildByName(layout_, mark_) : nullptr; }

cc::UIBase* TextureRows::badgeOf(cc::UIBase* row) const { return row ? row->findChildByName(layout_, badge_) : nullptr; }

void TextureRows::setMark(cc::UIBase* row, bool shown) const {
    if (cc::UIBase* mark = markOf(row)) mark->setVisible(shown);
}

cc::UIBase* TextureRows::create(cc::UIBase::TouchCallback onTap) const {
    cc::UIBase* row = cc::UIManager::getInstance()->createUIControlByName(layout_, template_, true);
    if (!row) return nullptr;
    row->setSwallowTouches(false);
    if (engine::Sprite* preview = engine::Sprite::create()) {
        preview->setTag(kTexturePreviewTag);
        preview->setContentSize(engine::Size(kEmptyPreviewSide, kEmptyPreviewSide));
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
    row->setTouchEndCallback(std::move(onTap));
    return row;
}

bool TextureRows::bind(cc::UIBase* row, int index, const TexItem& item, int adAction, int goldAction) const {
    if (!row) return false;
    row->setTag(index);
    if (auto* preview = dynamic_cast<engine::Sprite*>(row->getChildByTag(kTexturePreviewTag))) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(item.preview)) {
            preview->setTexture(texture);
            const engine::Size size = texture->getContentSize();
            preview->setTextureRect(engine::Rect(engine::Vec2(), size));
            // An 82 x 82 square whatever the image's size.
            if (size.width > 0 && size.height > 0)
                preview->setScale(kTexturePreviewSide / size.width, kTexturePreviewSide / size.height);
        }
    }
    const bool current = item.texture == TexManager::getInstance()->current;
    setMark(row, current);
    if (auto* badge = dynamic_cast<cc::UIAniBox*>(badgeOf(row))) {
        if (item.adLocked || item.goldPrice >= 1) {
            badge->setVisible(true);
            if (cc::ClipAniPlayer* player = badge->getAniPlayer()) player->setActionID(item.adLocked ? adAction : goldAction, true);
        } else {
            badge->setVisible(false);
        }
    }
    return current;
}

cc::UIBase* offerTextureVideo(cc::UIBase::TouchCallback onWatch) {
    cc::UIBase* ask = cc::UIManager::getInstance()->popUpFormByName(kAskForm, false);
    if (!ask) return nullptr;
    if (auto* label = ask->findChildByName<cc::UILabelBase*>(kAskForm, kAskLabel)) label->setString(kAskText);
    if (auto* box = ask->findChildByName<cc::UIAniBox*>(kAskForm, kAskAnimation)) box->setAnimationID(kAskText, 0, 0, true, 0);
    if (cc::UIBase* unlock = ask->findChildByName(kAskForm, kAskUnlock)) unlock->setTouchEndCallback(std::move(onWatch));
    if (cc::UIBase* close = ask->findChildByName(kAskForm, kAskClose))
        close->setTouchEndCallback([](cc::UIBase*) { cc::UIManager::getInstance()->removePopUpFormByName(kAskForm); });
    return ask;
}

}  // namespace qel
