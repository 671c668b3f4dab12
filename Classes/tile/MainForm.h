#pragma once
// The colouring HUD of the tile picture: form "game", made current by the tile picture scene at
// start-up. While it lives it is `mainForm` of qel::GameDataManager, through which the scene, the
// boosters and the host's setClickColor reach it; it reaches the scene only through `scene` of
// qel::GameDataManager and does nothing to the scene while that is null.
//
// Controls of layout "game" (editor names):
//   bt1  back                           or27 holder of the picture's layers (the scene's)
//   or4  palette panel, holding tb2     tb2  list of colour blocks, ascending colour order
//   tb1  colour block template: an animation box tinted with the colour, holding the mark "bt3"
//        (normal, selected, done) and the number label "tb3"; the block's tag is its colour
//   or23 booster bar, raised with or4 when the host shows a banner
//   or7, or6   wand and bomb buttons     or10, or11  their counts ("AD" at 0)
//   or9, or8   flying wand and bomb icons (the gift animation)
//   or37 wrong-tile counter "Error:n"   or38 error finder
//   or14 completion panel: or15 download, or16 share, or17 replay
//   or3  gift button, or5 gift-box animation (the gift offer)
//   or34 paper-texture button, or36 its open-panel mark (the texture panel)
//   or26 hidden and untouchable
// The pop-up "item" shows a booster's first-use animation in its animation box "or2"; its
// button "or3" closes it.
//
// The gift offer (the 90 s check, the gift button's ring and the gift-box animation) lives in
// GiftOffer.cpp, the texture panel (the texture button's toggle, the pooled texture rows and the
// unlock through "ask_gift") in TexturePanel.cpp.
//
// Engine thread only.
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "tile/FormBase.h"
#include "tile/TexManager.h"

namespace engine {
class DrawNode;
class Label;
class Node;
class Sprite;
}  // namespace engine

namespace cc {
class UIAniBox;
class UIButton;
class UIListView;
}  // namespace cc

namespace qel {

class MainForm : public cc::CreateSimpleT<MainForm, FormBase> {
public:
    using GiftList = std::vector<std::pair<int, int>>;  // (item, count): 1 wand, 2 bomb

    // The form's action that checks for the gift offer.
    static constexpr int kGiftCheckTag = 1;
    // Units the completion panel lies below its layout place until the picture is complete, and
    // the palette panel moves down while it shows.
    static constexpr float kCompletionOffset = 300.0f;
    // Units the palette and booster bars rise while the host shows a banner.
    static constexpr float kBannerOffset = 96.0f;
    // A colour's r + g + b above this draws its number black (white otherwise) ...
    static constexpr int kDarkNumberSum = 733;
    // ... and from this on its done mark black.
    static constexpr int kDarkMarkSum = 734;

    explicit MainForm(cc::CustomControlCreateFuncParameters&& params);

    // Each time the form enters the node tree the completion panel moves 300 units down, off
    // screen.
    void onEnter() override;

    // ---- operations of the scene, the boosters and the host ----
    // The picture's palette (index = colour number; entry 0 is never shown): one block per colour
    // 1 .. N - 1 in "tb2".
    void createColorBlocks(std::vector<engine::Color3B> colours);
    // Selects a block's colour: marks, the scene's colour, both boosters disarmed.
    void onColorBlockClicked_(cc::UIBase* block, int colour);
    // Selects the first colour (lowest number) that still has tiles to colour and scrolls to it;
    // nothing when every colour is finished.
    void setSelectedColorBlock();
    // Every tile of the colour is coloured correctly; a selected colour hands the selection on
    // first.
    void setColorDone(int colour);
    // The number of tiles that hold a wrong colour now.
    void onColorError(int count);
    // Refreshes one booster button (1 wand, 2 bomb; other types nothing). The bool is not used.
    void onItemUsed(int type, bool refresh = true);
    // Both booster buttons back to their resting scale.
    void refreshItems_();
    // The picture is complete: the completion panel replaces the palette.
    void onStartCompletedGame();
    // Every block open again (resting mark, number shown, taps taken) and none selected: the
    // scene's colouring was cleared (a restart, a restore).
    void reopenColours();
    // A restart: every colour open again, no selection, the gift check again, the host told.
    void onRestart();

    // ---- the gift offer (GiftOffer.cpp) ----
    // Hides the gift button and restarts the check for a gift (action tag 1 on the form): every
    // 90 s, when a rewarded video is ready, the gift is shown.
    void runCheckGiftAction_();
    // Shows the gift: a random 2 to 4 on offer and a ring that empties in 8 s, then hides it.
    void createGiftUI();
    // Asks the host for a rewarded video that grants boosters, or shows "No reward ads".
    void askForGift_(bool fromGiftButton);
    // The reward: the amount on offer (a random 2 to 4 when none is shown) of bombs and of wands.
    void drawLottery_();
    // Boosters were granted: plays the gift animation, which refreshes the counts.
    void receiveGift(GiftList gifts);

    // ---- the texture panel (TexturePanel.cpp) ----
    // The paper textures from qel::TexManager::load become textureList, and the texture button
    // gets the panel toggle.
    void onTexturesLoaded_(std::vector<TexItem>& items);
    // The texture button's touch-end callback: opens the panel (made on first use), or closes it.
    void toggleTexturePanel_();
    // A pooled row of the panel's list, and its binding to an item of textureList.
    cc::UIBase* createTextureRow_();
    void bindTextureRow_(cc::UIBase* row, int index);
    // A row tapped: a free texture becomes current; a locked one asks for a video ("ask_gift").
    void onTextureRowTapped_(cc::UIBase* row);
    // The unlock button of "ask_gift" for textureList's item at index.
    void askTextureUnlock_(int index);
    // The video for item index was watched: the texture is unlocked and becomes current.
    void onTextureRewarded_(int index);

    // ---- state for the scene and the tests ----
    const std::vector<engine::Color3B>& getPalette() const { return palette; }
    const std::set<int>& getDoneColours() const { return doneColours_; }
    int getErrorCount() const { return errorCount; }
    // The selected block's colour; 0 when none.
    int getSelectedColour() const;
    bool isShowingCompletion() const { return showingCompletion_; }
    cc::UIBase* getColourBlock(int colour) const;

    // Fields.
    cc::UIButton* backButton = nullptr;
    cc::UIBase* selectedBlock = nullptr;
    std::unordered_map<int, cc::UIBase*> colourBlocks;
    int blockNormalAction = 0;
    int blockDoneAction = 0;
    int blockSelectedAction = 0;
    int wandReadyAction = 0;
    int wandEmptyAction = 0;
    int bombReadyAction = 0;
    int bombEmptyAction = 0;
    int adBadgeAction = 0;
    int goldBadgeAction = 0;
    int errorCount = 0;
    bool texturePanelClosed = true;
    int giftAmount = 0;
    engine::DrawNode* giftRingStencil = nullptr;
    engine::Node* giftRing = nullptr;
    engine::Sprite* giftBoosterIcon = nullptr;
    engine::Sprite* giftAdIcon = nullptr;
    engine::Label* giftAmountLabel = nullptr;
    cc::UIBase* texturePanel = nullptr;
    cc::UIBase* selectedTextureRow = nullptr;
    std::vector<engine::Color3B> palette;
    engine::Vec2 wandIconHome;
    engine::Vec2 bombIconHome;

    // The paper textures offered in the texture panel, shared by every HUD (the latest HUD's load
    // replaces them).
    static std::vector<TexItem> textureList;

protected:
    ~MainForm() override;

private:
    cc::UIBase* control_(const char* name) const;
    cc::UIAniBox* aniBox_(const char* name) const;
    static void playAction_(cc::UIBase* box, int actionId);
    // The mark and number of a block.
    static cc::UIAniBox* markOf_(cc::UIBase* block);
    static cc::UIBase* numberOf_(cc::UIBase* block);
    // Runs a 0.1 s scale on a booster button, replacing the one it runs.
    static void scaleButton_(cc::UIBase* button, float scale);
    // The wand (1) or bomb (2) button tapped.
    void onBoosterTapped_(int type);
    // The replay button of the completion panel.
    void onReplayTapped_();
    void onBackTapped_();
    // An open texture panel is closed first by the controls that act on the picture.
    void closeTexturePanel_();
    void deselectBlock_();
    // One step of the gift's countdown ring.
    void giftRingTick_();
    // The gift-box animation is over: the icons fly to their buttons.
    void flyGiftIcons_(GiftList gifts);

    std::set<int> doneColours_;
    engine::Vec2 paletteHome_;
    bool showingCompletion_ = false;
    bool raisedForBanner_ = false;
};

}  // namespace qel
