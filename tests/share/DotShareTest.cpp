// The dot picture's share screen, opened by the dot HUD's share button over a real dot picture: the
// picture moved into the screen and replayed, no score, time or gold, the watermark, the save
// choice and the hooks, the banner offset, and the way back to the drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "dot/DotForm.h"
#include "dot/GameDotScene.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareForm.h"
#include "shell/GameDataManager.h"
#include "shell/HostNatives.h"
#include "shell/SceneGlobals.h"
#include "support/TempDir.h"

using namespace sharetest;

namespace {

struct DotShareTest : ShareTest {
    qel::GameDotScene* scene = nullptr;
    qel::DotForm* hud = nullptr;

    // A new 8 x 8 dot picture with dots on the first row, zoomed and panned.
    void openPicture() {
        qel::host::initDotMap(0, 8);
        scene = dotScene_;
        step();
        ASSERT_NE(scene, nullptr);
        hud = cc::UIManager::getInstance()->getFormByName<qel::DotForm*>("dot", 0);
        ASSERT_NE(hud, nullptr);
        for (int c = 0; c < 6; ++c) scene->clickTile_(0, c, c, true);
        scene->holder->setScale(0.5f);
        scene->holder->setPosition(engine::Vec2(30, 40));
    }
    // The share button tapped, the capture written and the screen opened.
    void share() {
        tap(hud->findChildByName("dot", "or14"));
        step(3);
    }
    static ShareForm* shareScreen() { return cc::UIManager::getInstance()->getPopUpForm<ShareForm*>("share"); }
    static cc::UIBase* shareControl(const char* name) { return shareScreen()->shareControl(name); }
    size_t visibleDots() const {
        size_t n = 0;
        for (uint32_t slot : scene->dotSprites) {
            if (slot == qel::GameDotScene::kNoSprite) continue;
            if (engine::BatchSprite* dot = scene->dotLayer->getSpriteAt(slot)) n += dot->isVisible() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DotShareTest, ThePictureMovesIntoTheScreenAndReplaysFromTheSmallestZoom) {
    openPicture();
    share();
    ASSERT_NE(shareScreen(), nullptr);
    EXPECT_FALSE(hud->isVisible());
    EXPECT_FALSE(hud->isEnableUserTouch());
    cc::UIBase* picture = scene->holder->getParent() ? dynamic_cast<cc::UIBase*>(scene->holder->getParent()) : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getControlName(), "or13");
    EXPECT_EQ(picture->getParent(), shareControl("or4"));
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scene->holder->getScale(), scene->minScale);
    EXPECT_EQ(scene->holder->getPosition(), engine::Vec2(0, 0));
    // The share capture was written first.
    EXPECT_TRUE(testing_support::fileExists(scene->saveDir + std::to_string(scene->pictureId) + ".png"));

    // The dots come back in drawing order, two a tick.
    ASSERT_TRUE(scene->isReplaying());
    const size_t before = visibleDots();
    EXPECT_LT(before, 6u);
    scene->onReplayTick();
    EXPECT_EQ(visibleDots(), before + 2);
    step(30);
    EXPECT_EQ(visibleDots(), 6u);
    EXPECT_FALSE(scene->isReplaying());
}

TEST_F(DotShareTest, TheScreenShowsNoScoreTimeGoldOrDoublingAndSitsAboveABanner) {
    for (bool banner : {false, true}) {
        SCOPED_TRACE(banner);
        qel::GameDataManager::getInstance()->hasAd = banner;
        openPicture();
        share();
        ASSERT_NE(shareScreen(), nullptr);
        for (const char* name : {"or9", "or8", "or17", "tb5", "or16", "or1"}) EXPECT_FALSE(shareControl(name)->isVisible()) << name;
        EXPECT_FALSE(shareControl("or8")->isEnableUserTouch());
        EXPECT_FALSE(shareControl("or17")->isEnableUserTouch());
        EXPECT_EQ(openPopUps(), std::vector<std::string>{"share"});
        cc::UIBase* watermark = shareControl("or5");
        EXPECT_FLOAT_EQ(watermark->getPositionY(), shareControl("or12")->getPositionY() + watermark->getContentSize().height);
        // The bottom panel's layout place is y 100 on a 720 x 1280 screen.
        EXPECT_FLOAT_EQ(shareControl("or7")->getPositionY(), banner ? 196.0f : 100.0f);
    }
}

TEST_F(DotShareTest, TheWatermarkVideoTheSaveChoiceAndTheShareButtonsReachTheHooks) {
    openPicture();
    share();
    ASSERT_NE(shareScreen(), nullptr);
    hooks.clear();

    tap(shareControl("bt2"));
    step(20);
    ASSERT_NE(popUp("watchvideo"), nullptr);
    tap(popUpControl("watchvideo", "or4"));
    answerLastVideo(true);
    step();
    EXPECT_FALSE(shareControl("bt2")->isVisible());
    EXPECT_FALSE(shareControl("or5")->isVisible());

    tap(shareControl("bt5"));
    step(20);
    ASSERT_NE(popUp("videosave"), nullptr);
    tap(popUpControl("videosave", "bt2"));
    step(2);
    EXPECT_EQ(popUp("videosave"), nullptr);

    for (const char* name : {"bt3", "bt4", "bt6", "bt8"}) tap(shareControl(name));
    EXPECT_EQ(hooks, (std::vector<std::string>{"tapCloseWaterImg(, )", "tapDownloadBtnInBottomShareIsVideo(false)",
                                               "tapFacebookBtnInBottomShare()", "tapInsBtnInBottomShare()",
                                               "tapOtherBtnInBottomShare()", "tapNavBtnBackRight(false)"}));

    // No video ready: the toast.
    java->setBoolAnswer("hasRewardAd", false);
    openPicture();
    share();
    java->clearCalls();
    tap(shareControl("bt2"));
    ASSERT_EQ(java->callsTo("toast").size(), 1u);
    EXPECT_EQ(java->callsTo("toast")[0].args[0].asString(), "No reward ads");
    EXPECT_EQ(popUp("watchvideo"), nullptr);
}

TEST_F(DotShareTest, BackOnTheScreenHandsThePictureBackToTheHud) {
    openPicture();
    cc::UIBase* picture = hud->findChildByName("dot", "or13");
    ASSERT_NE(picture, nullptr);
    const engine::Vec2 home = picture->getPosition();
    share();
    ASSERT_NE(shareScreen(), nullptr);
    hooks.clear();
    tap(shareControl("bt7"));
    step(2);
    EXPECT_EQ(hooks, std::vector<std::string>{"tapNavBtnBackRight(true)"});
    EXPECT_EQ(popUp("share"), nullptr);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_TRUE(hud->isEnableUserTouch());
    EXPECT_EQ(hud->findChildByName("dot", "or13"), picture);
    EXPECT_EQ(picture->getPosition(), home);
    EXPECT_EQ(scene->holder->getParent(), picture);

    // Once the replay is over the picture takes dots again, and it can be shared again.
    step(60);
    ASSERT_FALSE(scene->isReplaying());
    scene->clickTile_(5, 5, 1, true);
    EXPECT_EQ(scene->cells[5 * 8 + 5], 1);
    share();
    ASSERT_NE(shareScreen(), nullptr);
    EXPECT_EQ(picture->getParent(), shareControl("or4"));
}

}  // namespace
