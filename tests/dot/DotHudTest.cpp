// The dot HUD over a real dot picture: the swatches and the eraser writing into the scene, the
// deferred "deactive_eraser", the paper-texture list with its locked rows and the unlock through
// "ask_gift" and a rewarded video answered through the SDK bridge's rule, back (save, capture,
// onBack; from the find mission the progress instead), share, and the banner offset. Fingers go
// through the dispatcher in frame pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DotTestSupport.h"
#include "dot/DotForm.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "shell/SceneGlobals.h"
#include "support/TempDir.h"
#include "tile/TexManager.h"
#include "tile/TextureRows.h"

using engine::Vec2;
using qel::DotForm;
using qel::GameDotScene;

namespace {

struct DotHud : dottest::DotTest {
    GameDotScene* scene = nullptr;
    DotForm* hud = nullptr;

    void SetUp() override {
        DotTest::SetUp();
        qel::GameDataManager::getInstance()->hasAd = false;
        FindExternInterface* find = FindExternInterface::getInstance();
        find->fromFind = false;
        find->pictureKey.clear();
    }

    void openHud(int side = 8) {
        scene = open(0, side);
        ASSERT_NE(scene, nullptr);
        hud = cc::UIManager::getInstance()->getFormByName<DotForm*>("dot", 0);
        ASSERT_NE(hud, nullptr);
    }

    cc::UIBase* control(const char* name) const { return hud->findChildByName("dot", name); }
    static Vec2 middle(const cc::UIBase* c) {
        const engine::Rect r = c->getWorldRect();
        return Vec2(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    }
    // A tap on the middle of a control where it is drawn now, then a frame.
    void tap(const cc::UIBase* c) {
        ASSERT_NE(c, nullptr);
        down(0, middle(c));
        up(0, middle(c));
        step();
    }
    // The swatch button of a colour, scrolled into the middle of the palette list.
    cc::UIBase* swatch(int colour) {
        cc::UIListView* list = hud->paletteList();
        if (!list) return nullptr;
        list->scrollToItem(colour / 2, 0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        cc::UIBase* row = list->getItem(colour / 2);
        return row ? row->findChildByName("dot", colour % 2 == 0 ? "or9" : "or12") : nullptr;
    }
    // The texture row bound to an item, scrolled as far toward the middle as the list goes.
    cc::UIBase* row(int index) {
        cc::UIListView* list = hud->textureList();
        if (!list) return nullptr;
        list->scrollToItem(index, 0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        step();
        return list->getItemByIndexInPoolMode(index);
    }
    static cc::UIBase* mark(cc::UIBase* r) { return r->findChildByName("dot", "or5"); }
    static cc::UIAniBox* badge(cc::UIBase* r) { return r->findChildByName<cc::UIAniBox*>("dot", "or4"); }
    static cc::UIBase* askGift() { return cc::UIManager::getInstance()->getPopUpForm("ask_gift"); }
    static std::string storedTexture() { return engine::UserDefault::getInstance()->getStringForKey("_tex_", "<none>"); }
    static bool unlocked(const std::string& path) {
        return engine::UserDefault::getInstance()->getBoolForKey(qel::TexManager::unlockKey(path), false);
    }
    // A tap on a locked row, the pop-up let in, its video button tapped.
    void askVideoFor(cc::UIBase* r) {
        tap(r);
        step(20);  // the pop-up's in action
        ASSERT_TRUE(askGift());
        tap(askGift()->findChildByName("ask_gift", "or3"));
    }
    int lastRewardId() const {
        auto shows = java->callsTo("showRewardAd");
        return shows.empty() ? -1 : shows.back().args.at(1).asInt();
    }
    bool dotAt(int row, int column) const { return scene->cells[size_t(row * scene->side + column)] >= 0; }
};

}  // namespace

TEST_F(DotHud, OpeningSelectsColourZeroWithTheRingAndTellsTheHostOnce) {
    openHud();
    auto data = java->callsTo("getData");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].descriptor, "(IZFII)V");
    EXPECT_EQ(data[0].args, (engine::JavaArgs{0, false, 0.0f, 0, 0}));

    EXPECT_EQ(hud->paletteList()->getItemCount(), 12);
    EXPECT_EQ(scene->selectedColour, 0);
    EXPECT_FALSE(scene->eraser);
    EXPECT_FALSE(hud->isEraserShown());
    cc::UIBase* first = swatch(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(hud->selectedColourButton, first);
    ASSERT_TRUE(hud->getSelectionRing());
    EXPECT_EQ(hud->getSelectionRing()->getParent(), first);
    EXPECT_EQ(hud->getSelectionRing()->getColor(), engine::Color3B(214, 34, 34));

    // Every swatch is a bead on the scene's own dot texture, tinted with its colour.
    for (int colour : {0, 1, 14, 23}) {
        SCOPED_TRACE(colour);
        cc::UIBase* button = swatch(colour);
        ASSERT_TRUE(button);
        engine::Sprite* bead = nullptr;
        for (engine::Node* child : button->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child); s && s != hud->getSelectionRing()) bead = s;
        ASSERT_TRUE(bead);
        EXPECT_EQ(bead->getTexture(), scene->getTexture());
        EXPECT_EQ(bead->getColor(), GameDotScene::paletteColours()[size_t(colour)]);
    }
}

TEST_F(DotHud, SwatchAndEraserTapsReachTheSceneAndAnyTapTurnsTheEraserOffOnTheNextTick) {
    openHud();
    tap(control("or15"));
    EXPECT_TRUE(scene->eraser);
    EXPECT_TRUE(hud->isEraserShown());
    tap(control("or15"));
    EXPECT_FALSE(scene->eraser);
    EXPECT_FALSE(hud->isEraserShown());

    tap(control("or15"));
    cc::UIBase* first = swatch(0);
    cc::UIBase* fifth = swatch(5);
    ASSERT_TRUE(fifth);
    down(0, middle(fifth));
    up(0, middle(fifth));
    // The colour is taken at once; the eraser goes on the next tick.
    EXPECT_EQ(scene->selectedColour, 5);
    EXPECT_TRUE(scene->eraser);
    step();
    EXPECT_FALSE(scene->eraser);
    EXPECT_FALSE(hud->isEraserShown());
    EXPECT_EQ(hud->selectedColourButton, fifth);
    EXPECT_EQ(hud->getSelectionRing()->getParent(), fifth);
    EXPECT_EQ(hud->getSelectionRing()->getColor(), engine::Color3B(34, 55, 214));
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);

    // A texture row's tap turns it off too; the scene draws with the new colour.
    tap(control("or15"));
    ASSERT_TRUE(scene->eraser);
    tap(row(1));
    step();
    EXPECT_FALSE(scene->eraser);
    scene->clickTile_(2, 2, scene->selectedColour, true);
    EXPECT_EQ(scene->cells[size_t(2 * scene->side + 2)], 5);
}

TEST_F(DotHud, AFreshInstallListsFiveLockedTexturesAndTheDefaultWithTheDotPreview) {
    openHud();
    cc::UIListView* list = hud->textureList();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isItemPoolMode());
    EXPECT_EQ(list->getItemCount(), 9);
    ASSERT_EQ(DotForm::dotTextureItems.size(), 9u);
    EXPECT_EQ(DotForm::dotTextureItems[0].preview, "tex/dot_def.png");
    EXPECT_EQ(DotForm::dotTextureItems[0].texture, "tex/def_.png");
    std::vector<int> locked;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        cc::UIBase* r = row(i);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->getTag(), i);
        if (badge(r)->isVisible()) {
            locked.push_back(i);
            EXPECT_EQ(badge(r)->getAniPlayer()->getActionID(), hud->adBadgeAction);
        }
        auto* preview = r->getChildByTag(qel::kTexturePreviewTag);
        ASSERT_TRUE(preview);
        EXPECT_NEAR(preview->getContentSize().width * preview->getScaleX(), 82, 1e-3);
        EXPECT_NEAR(preview->getContentSize().height * preview->getScaleY(), 82, 1e-3);
        EXPECT_EQ(mark(r)->isVisible(), i == 0);
    }
    EXPECT_EQ(locked, (std::vector<int>{3, 4, 6, 7, 8}));
}

TEST_F(DotHud, AFreeTextureChangesTheDotsInPlaceAndTheDefaultDrawsWithTheDotTexture) {
    openHud();
    engine::Texture2D* own = scene->getTexture();
    ASSERT_TRUE(own);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* cached = cache->addImage("tex/dot_def_.png");
    EXPECT_NE(own, cached);
    const uint32_t cachedGeneration = cached ? cached->generation() : 0;

    cc::UIBase* wood = row(1);
    tap(wood);
    EXPECT_EQ(storedTexture(), "tex/wood_.png");
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/wood_.png");
    EXPECT_TRUE(mark(wood)->isVisible());
    EXPECT_EQ(hud->selectedTextureRow, wood);
    // The same object, re-initialised: the dots and swatches follow, the cache's entry does not.
    EXPECT_EQ(scene->getTexture(), own);
    EXPECT_EQ(cache->addImage("tex/dot_def_.png"), cached);
    if (cached) {
        EXPECT_EQ(cached->generation(), cachedGeneration);
    }

    cc::UIBase* plain = row(0);
    tap(plain);
    EXPECT_EQ(storedTexture(), "tex/def_.png");
    EXPECT_EQ(qel::TexManager::getInstance()->getDotTexture(), "tex/dot_def_.png");
    EXPECT_TRUE(mark(plain)->isVisible());
    EXPECT_FALSE(mark(row(1))->isVisible());
}

TEST_F(DotHud, ALockedTextureIsUnlockedOnlyByAWatchedVideo) {
    openHud();
    const std::string gold = "tex/gold_.png";
    cc::UIBase* r = row(6);
    ASSERT_TRUE(r);

    // Asking opens "ask_gift" and changes nothing else.
    tap(r);
    ASSERT_TRUE(askGift());
    EXPECT_EQ(askGift()->findChildByName<cc::UILabelBase*>("ask_gift", "or7")->getString(), "AD");
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/def_.png");
    EXPECT_FALSE(mark(r)->isVisible());

    // No video ready: the toast, no request.
    step(20);
    tap(askGift()->findChildByName("ask_gift", "or3"));
    step(2);
    EXPECT_EQ(askGift(), nullptr);
    ASSERT_EQ(java->callsTo("toast").size(), 1u);
    EXPECT_EQ(java->callsTo("toast")[0].args[0].asString(), "No reward ads");
    EXPECT_TRUE(java->callsTo("showRewardAd").empty());

    // A video not watched to the end changes nothing.
    java->setBoolAnswer("hasRewardAd", true);
    askVideoFor(row(6));
    step(20);
    ASSERT_EQ(java->callsTo("showRewardAd").size(), 1u);
    const int first = lastRewardId();
    ASSERT_GT(first, 0);
    EXPECT_EQ(java->callsTo("showRewardAd").back().args[0].asString(), "rewards");
    QelSDK::onRewardResult(false, first);
    step();
    EXPECT_FALSE(unlocked(gold));
    EXPECT_TRUE(DotForm::dotTextureItems[6].adLocked);
    EXPECT_TRUE(badge(row(6))->isVisible());

    // A watched one unlocks it for good and makes it current.
    askVideoFor(row(6));
    const int second = lastRewardId();
    EXPECT_GT(second, first);
    QelSDK::onRewardResult(true, second);
    step(20);
    EXPECT_EQ(java->callsTo("showRewardAd").size(), 2u);
    r = row(6);
    EXPECT_TRUE(unlocked(gold));
    EXPECT_EQ(storedTexture(), gold);
    EXPECT_FALSE(DotForm::dotTextureItems[6].adLocked);
    EXPECT_TRUE(mark(r)->isVisible());
    EXPECT_FALSE(badge(r)->isVisible());
    EXPECT_FALSE(mark(row(0))->isVisible());
    // The same answer again runs nothing.
    QelSDK::onRewardResult(true, second);

    // A later load lists four locked textures.
    int lockedNow = 0;
    qel::TexManager::getInstance()->load([&](std::vector<qel::TexItem>& items) {
        for (const auto& item : items) lockedNow += item.adLocked ? 1 : 0;
    });
    EXPECT_EQ(lockedNow, 4);
}

TEST_F(DotHud, ALateRewardFindsItsTextureByIndexAndTouchesNoRowThatShowsAnother) {
    openHud();
    java->setBoolAnswer("hasRewardAd", true);
    cc::UIListView* list = hud->textureList();
    askVideoFor(row(8));
    const int id = lastRewardId();
    // Scrolled back to the start before the answer: no row shows item 8 now.
    list->scrollToItem(0, 0, Vec2(0, 0.5f), Vec2(0, 0.5f));
    step();
    ASSERT_EQ(list->getItemByIndexInPoolMode(8), nullptr);
    QelSDK::onRewardResult(true, id);
    EXPECT_EQ(storedTexture(), "tex/heart_.png");
    for (cc::UIBase* shown : list->getPoolRows()) {
        const int index = shown->getTag();
        if (index < 0 || index >= 9 || list->getItemByIndexInPoolMode(index) != shown) continue;
        SCOPED_TRACE(index);
        EXPECT_FALSE(mark(shown)->isVisible());
        EXPECT_EQ(badge(shown)->isVisible(), DotForm::dotTextureItems[size_t(index)].adLocked);
    }
    cc::UIBase* heart = row(8);
    EXPECT_TRUE(mark(heart)->isVisible());
    EXPECT_FALSE(badge(heart)->isVisible());

    // An answer after the HUD has gone does nothing.
    askVideoFor(row(7));
    const int late = lastRewardId();
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    dotScene_ = nullptr;
    step(2);
    QelSDK::onRewardResult(true, late);
    EXPECT_EQ(storedTexture(), "tex/heart_.png");
    EXPECT_FALSE(unlocked("tex/nk_.png"));
}

TEST_F(DotHud, BackSavesWritesTheCaptureAndThenCallsOnBack) {
    openHud();
    scene->clickTile_(1, 1, 3, true);
    const std::string png = scene->saveDir + std::to_string(scene->pictureId) + ".png";
    const Vec2 back = middle(control("bt2"));
    down(0, back);
    up(0, back);
    EXPECT_TRUE(hud->isLeaving());
    // A second tap while the capture is pending does nothing more.
    down(0, back);
    up(0, back);
    // The image is written on the next frame, the host told on the frame after.
    step();
    EXPECT_TRUE(testing_support::fileExists(png));
    EXPECT_TRUE(java->callsTo("onBack").empty());
    step(2);
    EXPECT_NE(stored(std::to_string(scene->pictureId) + ".bin"), "");
    ASSERT_EQ(java->callsTo("onBack").size(), 1u);
    EXPECT_FALSE(hud->isLeaving());
}

TEST_F(DotHud, BackGoesOnWhenTheCaptureCannotBeWritten) {
    openHud();
    // A folder where the image goes: the PNG cannot be written there.
    const std::string png = scene->saveDir + std::to_string(scene->pictureId) + ".png";
    testing_support::writeFile(png + "/blocker", "x");
    tap(control("bt2"));
    step(3);
    EXPECT_EQ(java->callsTo("onBack").size(), 1u);
}

TEST_F(DotHud, FromTheFindMissionTheProgressIsStoredAndTheHostIsNotTold) {
    FindExternInterface* find = FindExternInterface::getInstance();
    find->fromFind = true;
    find->finished = true;
    find->progress = 0.7f;
    find->pictureKey = "find_dot";
    openHud();
    EXPECT_TRUE(java->callsTo("getData").empty());
    EXPECT_FALSE(find->finished);
    EXPECT_EQ(find->progress, 0.0f);
    tap(control("bt2"));
    step(3);
    EXPECT_TRUE(java->callsTo("onBack").empty());
    EXPECT_FALSE(find->fromFind);
    EXPECT_TRUE(engine::UserDefault::getInstance()->hasValueForKey("find_dot"));
    EXPECT_EQ(engine::UserDefault::getInstance()->getFloatForKey("find_dot", -1), 0.0f);
}

TEST_F(DotHud, WithABannerThePanelSitsNinetySixUnitsHigher) {
    openHud();
    const float without = control("or7")->getPositionY();
    qel::GameDataManager::getInstance()->hasAd = true;
    openHud();
    EXPECT_FLOAT_EQ(control("or7")->getPositionY(), without + 96);
}

TEST_F(DotHud, AHiddenHudLetsNoTouchDrawOnThePicture) {
    openHud();
    const Vec2 cell = worldOf(scene, 3, 3);
    hud->hideSelf();
    down(0, cell);
    up(0, cell);
    step(10);
    EXPECT_FALSE(dotAt(3, 3));
    hud->setVisible(true);
    down(0, cell);
    up(0, cell);
    step();
    EXPECT_TRUE(dotAt(3, 3));
}
