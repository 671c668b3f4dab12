#pragma once
// The rows of a paper-texture list, and the pop-up "ask_gift" that offers a video for a locked
// texture: one piece for the colouring HUD's texture panel (TexturePanel.cpp) and the dot HUD's
// texture list (dot/DotFormTextures.cpp), which name the row's parts in their own layouts.
//
//   const qel::TextureRows rows("game", "or31", "or32", "or33");   // template, mark, badge
//   list->setUseItemPoolMode(true, true, 6, 9, [&] { return rows.create(onTap); },
//                            [&](cc::UIBase* row, int i) { rows.bind(row, i, items[i], ad, gold); });
//
// A row's tag is the index of the item it shows; the pooled rows of a list are re-bound while it
// scrolls, so a row is found again by index (cc::UIListView::getItemByIndexInPoolMode), never kept
// for an item.
//
// Engine thread only.
#include "qelCore/ui/UIBase.h"
#include "tile/TexManager.h"

namespace qel {

// The pop-up that offers a video for a locked texture.
inline constexpr const char* kTextureVideoOffer = "ask_gift";
// The preview's side in a row, and the tag of the row's preview sprite.
inline constexpr float kTexturePreviewSide = 82.0f;
inline constexpr int kTexturePreviewTag = 1;

class TextureRows {
public:
    // The layout and the editor names of the row template, its selection mark and its badge (an
    // animation box).
    TextureRows(const char* layout, const char* rowTemplate, const char* mark, const char* badge)
        : layout_(layout), template_(rowTemplate), mark_(mark), badge_(badge) {}

    // A row stamped from the template: it lets touches through (so the list still scrolls), holds
    // an empty preview sprite (tag kTexturePreviewTag, 48 x 48) in its middle, and its mark and
    // badge are hidden and drawn over the preview; onTap is its touch-end callback. Null when the
    // template is missing.
    cc::UIBase* create(cc::UIBase::TouchCallback onTap) const;
    // Binds a row to item `index`: its tag, the item's preview at 82 x 82 (an image without size
    // is left unscaled), the mark exactly on the current texture, and the badge playing adAction
    // (restarted) for a locked item, goldAction for one with a gold price, hidden otherwise.
    // True when the row shows the current texture.
    bool bind(cc::UIBase* row, int index, const TexItem& item, int adAction, int goldAction) const;

    // The row's selection mark shown or hidden; nothing for a null row.
    void setMark(cc::UIBase* row, bool shown) const;
    cc::UIBase* markOf(cc::UIBase* row) const;
    cc::UIBase* badgeOf(cc::UIBase* row) const;

private:
    const char* layout_;
    const char* template_;
    const char* mark_;
    const char* badge_;
};

// Pops up "ask_gift" for a locked texture: its label "or7" shows "AD", its animation box "or6"
// plays the animation "AD" looping, its button "or3" runs onWatch and "or2" closes it. Null when
// the pop-up cannot be opened.
cc::UIBase* offerTextureVideo(cc::UIBase::TouchCallback onWatch);

}  // namespace qel
