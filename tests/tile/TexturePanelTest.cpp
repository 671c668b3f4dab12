// The paper-texture panel of the colouring HUD: the toggle, the pooled rows with their marks and
// badges, free textures made current at once, locked ones unlocked through "ask_gift" and a
// rewarded video answered through the SDK bridge's queue. Fingers go through the dispatcher in
// frame pixels.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"
#include "tile/TexturePanel.h"

using engine::Vec2;

namespace {

const char* kGold = "tex/gold_.png";

struct TexturePanel : tiletest::HudFixture {
    void open() { openWithHud(nextSaveName("tp"), {"1 1 2", "2 1 1"}, {"FF0000", "00FF00"}); }
    cc::UIListView* list() const {
        return hud()->texturePanel ? hud()->texturePanel->findChildByName<cc::UIListView*>("game", "or30") : nullptr;
    }
    // A tap in frame pixels on the middle of a control where it is drawn now, then a frame.
    void tapNode(const cc::UIBase* c) {
        ASSERT_NE(c, nullptr);
        touchAt(centreOf(c), 4);
        step();
    }
    void toggle() {
        tapNode(control("or34"));
        step(15);  // the 0.2 s slide
    }
    // The row bound to an item, scrolled (as far as the list goes) to the middle of the view.
    cc::UIBase* row(int index) {
        cc::UIListView* l = list();
        if (!l) return nullptr;
        l->scrollToItem(index, 0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        step();
        return l->getItemByIndexInPoolMode(index);
    }
    static cc::UIBase* mark(cc::UIBase* r) { return r->findChildByName("game", "or32"); }
    static cc::UIAniBox* badge(cc::UIBase* r) { return r->findChildByName<cc::UIAniBox*>("game", "or33"); }
    static engine::Texture2D* cached(const std::string& name) {
        return engine::TextureCache::getInstance()->getTextureForKey(engine::TextureCache::fullPathForKey(name));
    }
    engine::Texture2D* colouredTexture() const { return scene->colouredLayer->getTexture(); }
    static std::string storedTexture() { return engine::UserDefault::getInstance()->getStringForKey("_tex_", "<none>"); }
    static bool unlocked(const std::string& path) {
        return engine::UserDefault::getInstance()->getBoolForKey(qel::TexManager::unlockKey(path), false);
    }
    static cc::UIBase* askGift() { return cc::UIManager::getInstance()->getPopUpForm("ask_gift"); }
    // A tap on a locked row, the pop-up "ask_gift" let in and its video button tapped.
    void askVideoFor(cc::UIBase* r) {
        tapNode(r);
        step(20);  // the pop-up's in action
        ASSERT_TRUE(askGift());
        tapNode(askGift()->findChildByName("ask_gift", "or3"));
    }
};

}  // namespace

TEST_F(TexturePanel, TheButtonOpensAndClosesThePanel) {
    open();
    EXPECT_TRUE(hud()->texturePanelClosed);
    EXPECT_EQ(hud()->texturePanel, nullptr);
    cc::UIBase* openMark = control("or36");
    cc::UIBase* palette = control("or4");

    tapNode(control("or34"));
    cc::UIBase* panel = hud()->texturePanel;
    ASSERT_TRUE(panel);
    EXPECT_FALSE(hud()->texturePanelClosed);
    EXPECT_TRUE(openMark->isVisible());
    EXPECT_EQ(openMark->getPosition(), control("or34")->getPosition());
    // Placed over the palette panel's top, then up by its height in 0.2 s.
    const float height = panel->getContentSize().height;
    const float start = palette->getPositionY() + palette->getContentSize().height / 2 - height / 2;
    EXPECT_FLOAT_EQ(panel->getPositionX(), palette->getPositionX());
    EXPECT_LT(panel->getPositionY(), start + height);
    step(15);
    EXPECT_FLOAT_EQ(panel->getPositionY(), start + height);
    EXPECT_TRUE(panel->isVisible());

    toggle();
    EXPECT_TRUE(hud()->texturePanelClosed);
    EXPECT_FALSE(openMark->isVisible());
    EXPECT_FLOAT_EQ(openMark->getPositionY(), qel::kTextureMarkAway);
    EXPECT_FLOAT_EQ(panel->getPositionY(), start);
    EXPECT_FALSE(panel->isVisible());  // a closed panel takes no touch meant for the palette

    // Made once, kept: a third tap opens the same panel.
    toggle();
    EXPECT_EQ(hud()->texturePanel, panel);
    EXPECT_FALSE(hud()->texturePanelClosed);
    // A colour block closes an open panel first.
    tapNode(hud()->getColourBlock(2));
    step(15);
    EXPECT_TRUE(hud()->texturePanelClosed);
    EXPECT_EQ(scene->selectedColour, 2);
}

TEST_F(TexturePanel, AFreshInstallListsFiveLockedRows) {
    open();
    toggle();
    ASSERT_TRUE(list());
    EXPECT_TRUE(list()->isItemPoolMode());
    EXPECT_EQ(list()->getItemCount(), 9);
    EXPECT_LE(list()->getPoolRows().size(), size_t(qel::kTexturePanelRows) + 1);
    std::vector<int> locked;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        cc::UIBase* r = row(i);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->getTag(), i);
        if (badge(r)->isVisible()) {
            locked.push_back(i);
            EXPECT_EQ(badge(r)->getAniPlayer()->getActionID(), hud()->adBadgeAction);
        }
        // The preview at 82 x 82, the mark on the current texture only.
        auto* preview = r->getChildByTag(qel::kTexturePreviewTag);
        ASSERT_TRUE(preview);
        EXPECT_NEAR(preview->getContentSize().width * preview->getScaleX(), 82, 1e-3);
        EXPECT_NEAR(preview->getContentSize().height * preview->getScaleY(), 82, 1e-3);
        EXPECT_EQ(mark(r)->isVisible(), i == 0);
    }
    EXPECT_EQ(locked, (std::vector<int>{3, 4, 6, 7, 8}));
}

TEST_F(TexturePanel, AFreeRowSwitchesTheTextureAtOnce) {
    open();
    toggle();
    cc::UIBase* first = row(0);
    ASSERT_TRUE(first && mark(first)->isVisible());
    cc::UIBase* wood = row(1);
    tapNode(wood);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/wood_.png");
    EXPECT_EQ(storedTexture(), "tex/wood_.png");
    EXPECT_EQ(colouredTexture(), cached("tex/wood_.png"));
    EXPECT_TRUE(mark(wood)->isVisible());
    EXPECT_FALSE(mark(first)->isVisible());
    EXPECT_EQ(hud()->selectedTextureRow, wood);
    // A texture needing more gold than the player has does nothing.
    qel::MainForm::textureList[2].goldPrice = data->gold + 1;
    tapNode(row(2));
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/wood_.png");
    qel::MainForm::textureList[2].goldPrice = data->gold;
    tapNode(row(2));
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/ocandy_.png");
    // The gold badge for a priced texture.
    hud()->bindTextureRow_(row(2), 2);
    EXPECT_TRUE(badge(row(2))->isVisible());
    EXPECT_EQ(badge(row(2))->getAniPlayer()->getActionID(), hud()->goldBadgeAction);
}

TEST_F(TexturePanel, ALockedRowUnlocksOnlyThroughTheVideo) {
    open();
    toggle();
    cc::UIBase* gold = row(6);
    ASSERT_TRUE(gold && badge(gold)->isVisible());
    engine::Texture2D* before = colouredTexture();

    // The tap alone changes nothing but opening "ask_gift".
    tapNode(gold);
    cc::UIBase* ask = askGift();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->findChildByName<cc::UILabelBase*>("ask_gift", "or7")->getString(), "AD");
    EXPECT_NE(ask->findChildByName<cc::UIAniBox*>("ask_gift", "or6")->getAniPlayer(), nullptr);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/def_.png");
    EXPECT_EQ(colouredTexture(), before);

    // No video ready: "No reward ads", nothing else.
    java->setBoolAnswer("hasRewardAd", false);
    step(20);  // the pop-up's in action
    tapNode(ask->findChildByName("ask_gift", "or3"));
    EXPECT_FALSE(askGift());
    ASSERT_EQ(java->callsTo("toast").size(), 1u);
    EXPECT_EQ(java->callsTo("toast")[0].args, (engine::JavaArgs{"No reward ads"}));
    EXPECT_TRUE(java->callsTo("showRewardAd").empty());
    step();

    // A video not watched to the end: nothing.
    java->setBoolAnswer("hasRewardAd", true);
    askVideoFor(gold);
    ASSERT_EQ(java->callsTo("showRewardAd").size(), 1u);
    answerVideo(false);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/def_.png");
    EXPECT_FALSE(unlocked(kGold));
    EXPECT_TRUE(qel::MainForm::textureList[6].adLocked);
    EXPECT_TRUE(badge(gold)->isVisible());

    // Watched: unlocked for good and current; its badge goes, its mark shows.
    askVideoFor(gold);
    answerVideo(true);
    EXPECT_EQ(qel::TexManager::getInstance()->current, kGold);
    EXPECT_EQ(storedTexture(), kGold);
    EXPECT_TRUE(unlocked(kGold));
    EXPECT_FALSE(qel::MainForm::textureList[6].adLocked);
    EXPECT_FALSE(badge(gold)->isVisible());
    EXPECT_TRUE(mark(gold)->isVisible());
    EXPECT_FALSE(mark(row(0))->isVisible());
    EXPECT_EQ(colouredTexture(), cached(kGold));
    // Free from now on: a tap makes it current at once.
    tapNode(row(1));
    tapNode(row(6));
    EXPECT_EQ(qel::TexManager::getInstance()->current, kGold);
    EXPECT_FALSE(askGift());
}

TEST_F(TexturePanel, TheRewardFindsItsItemByIndex) {
    open();
    toggle();
    java->setBoolAnswer("hasRewardAd", true);
    // Asked for the flower (3); meanwhile another screen replaces the shared list.
    askVideoFor(row(3));
    qel::TexManager::getInstance()->load([](std::vector<qel::TexItem>& items) { qel::MainForm::textureList = items; });
    answerVideo(true);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/flower_.png");
    EXPECT_FALSE(qel::MainForm::textureList[3].adLocked);
    EXPECT_TRUE(unlocked("tex/flower_.png"));

    // A list replaced by a shorter one: the reward finds no item and does nothing.
    askVideoFor(row(4));
    qel::MainForm::textureList.resize(2);
    answerVideo(true);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/flower_.png");
    EXPECT_FALSE(unlocked("tex/gcandy_.png"));
}

TEST_F(TexturePanel, ARewardAfterTheHudHasGoneDoesNothing) {
    open();
    toggle();
    java->setBoolAnswer("hasRewardAd", true);
    askVideoFor(row(3));
    scene->clearScene();
    step(2);
    ASSERT_EQ(data->mainForm, nullptr);
    answerVideo(true);
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/def_.png");
    EXPECT_FALSE(unlocked("tex/flower_.png"));
}

TEST_F(TexturePanel, AskGiftClosesWithItsCloseButton) {
    open();
    toggle();
    tapNode(row(4));
    step(20);
    ASSERT_TRUE(askGift());
    tapNode(askGift()->findChildByName("ask_gift", "or2"));
    EXPECT_FALSE(askGift());
    EXPECT_TRUE(java->callsTo("hasRewardAd").empty());
}
