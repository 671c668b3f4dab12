// The tile share screen in the stand-alone share scene: score, drawing time and gold, the
// doubling through a rewarded video (once, however the rewards come), the watermark, the save
// choice, the share and navigation hooks and the banner offset.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareMainForm.h"
#include "share/SharePopUps.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"

using namespace sharetest;

namespace {

using ShareScreenTest = ShareTest;

// The default of -1 tells a time never stored apart from a stored 0, which the drawing time test
// expects for a passed 0.5 seconds.
int storedSeconds() { return engine::UserDefault::getInstance()->getIntegerForKey(kSaveName + "_drawColorTime", -1); }

// A stored score wins over the one passed, and a stored 0 counts as none. With 80 stored, passing
// 120 or 0 shows 80 both times; with 0 stored, passing 120 shows 120. A passed -5 is shown as 0,
// yet the score panel stays visible, unlike when both scores are 0.
TEST_F(ShareScreenTest, TheScoreIsTheStoredOneUnlessNoneIsStored) {
    struct Case {
        int stored;
        int score;
        const char* shown;
    };
    for (const Case& c : {Case{0, 120, "120"}, Case{80, 120, "80"}, Case{80, 0, "80"}, Case{0, -5, "0"}}) {
        SCOPED_TRACE(std::to_string(c.stored) + " stored, " + std::to_string(c.score) + " passed");
        // The gold is marked as doubled so that no pop-up opens over the screen.
        storePicture(c.stored, 0, 30, true);
        ASSERT_NE(openShareScene(c.score, 0), nullptr);
        EXPECT_EQ(screen()->scoreText, c.shown);
        EXPECT_EQ(textOf(screenControl("tb6")), c.shown);
        EXPECT_TRUE(screenControl("or9")->isVisible());
        EXPECT_EQ(textOf(screenControl("or15")), "30");
        // The screen must not write the passed score back: after {0, 120} the setting is still 0
        // although 120 is shown.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(kSaveName + "_imgScore", -1), c.stored);
    }
}

// With no score stored or passed, the panel and its doubling button are off, but the gold is still
// offered because the pop-up at opening depends on the doubled flag and not on the score.
TEST_F(ShareScreenTest, WithoutAScoreThePanelIsHiddenAndOnlyTheOfferAtOpeningRemains) {
    storePicture(0, 0, 30, false);
    ASSERT_NE(openShareScene(0, 0), nullptr);
    EXPECT_FALSE(screenControl("or9")->isVisible());
    EXPECT_FALSE(screenControl("or8")->isVisible());
    EXPECT_FALSE(screenControl("or17")->isEnableUserTouch());
    EXPECT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
    EXPECT_EQ(textOf(popUpControl("videopop", "tb1")), "30");
}

// Any passed time other than 0 or NaN replaces the stored one, cut toward zero to whole seconds
// and held within the int range. The text is hours:minutes:seconds, and a negative time shows as
// zeros while its stored value stays negative.
TEST_F(ShareScreenTest, TheDrawingTimePassedIsStoredAndShownElseTheStoredOneIsShown) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float passed;
        int storedBefore;
        int storedAfter;
        const char* shown;
    };
    // 125.9 becomes 125, which is 2 minutes 5 seconds. 0.5 is not 0, so it replaces 40 with 0,
    // while a plain 0 keeps 3725, shown as 1 hour, 2 minutes and 5 seconds. 1e20 is held at
    // 2147483647, which is 596523 hours with 847 seconds left over, or 14:07.
    for (const Case& c : {Case{125.9f, 7, 125, "00:02:05"}, Case{0, 3725, 3725, "01:02:05"},
                          Case{0.5f, 40, 0, "00:00:00"}, Case{-3.7f, 40, -3, "00:00:00"},
                          Case{nan, 61, 61, "00:01:01"}, Case{1e20f, 0, kMax, "596523:14:07"},
                          Case{inf, 0, kMax, "596523:14:07"}, Case{-inf, 0, kMin, "00:00:00"}}) {
        SCOPED_TRACE(std::to_string(c.passed));
        storePicture(10, c.storedBefore, 0, true);
        ASSERT_NE(openShareScene(10, c.passed), nullptr);
        EXPECT_EQ(storedSeconds(), c.storedAfter);
        EXPECT_EQ(screen()->timeText, c.shown);
        EXPECT_EQ(textOf(screenControl("tb5")), c.shown);
    }
}

TEST_F(ShareScreenTest, WatchingTheVideoDoublesThePicturesGoldOnceAndReopensThePopUp) {
    storePicture(120, 60, 30, false);
    // The total is read before the screen opens, so the test checks the change and does not depend
    // on what the total starts from.
    const int totalBefore = qel::GameDataManager::getInstance()->gold;
    ASSERT_NE(openShareScene(120, 0), nullptr);
    // The offer opens with the screen.
    ASSERT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
    EXPECT_EQ(textOf(popUpControl("videopop", "tb1")), "30");
    EXPECT_EQ(textOf(popUpControl("videopop", "or6")), "Watch video");
    EXPECT_TRUE(screenControl("or8")->isVisible());
    EXPECT_TRUE(screenControl("or17")->isEnableUserTouch());

    tap(popUpControl("videopop", "bt1"));
    answerLastVideo(true);
    // Answering steps one frame, in which the pop-up closes; the doubling event runs its function
    // on a later tick, so one more frame is needed before the gold is checked.
    step();
    EXPECT_EQ(textOf(screenControl("or15")), "60");
    EXPECT_EQ(storedGold(), 60);
    EXPECT_TRUE(storedDoubled());
    // Only the extra 30 is added to the total, not the doubled 60, since the picture's first 30 is
    // not the screen's to add. The total in memory and the stored one must agree.
    EXPECT_EQ(qel::GameDataManager::getInstance()->gold, totalBefore + 30);
    EXPECT_EQ(goldTotal(), totalBefore + 30);
    EXPECT_FALSE(screenControl("or8")->isVisible());
    EXPECT_FALSE(screenControl("or17")->isEnableUserTouch());
    ASSERT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
    EXPECT_EQ(textOf(popUpControl("videopop", "tb1")), "60");
    EXPECT_EQ(textOf(popUpControl("videopop", "or6")), "  OK");
    tap(popUpControl("videopop", "bt1"));
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});

    // The picture's later share screens offer no doubling.
    ASSERT_NE(openShareScene(120, 0), nullptr);
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    EXPECT_FALSE(screenControl("or17")->isEnableUserTouch());
    EXPECT_FALSE(screenControl("or8")->isVisible());
    EXPECT_EQ(textOf(screenControl("or15")), "60");
    // The count covers both screens: the one request is the offer's, so the OK button asked for no
    // video.
    EXPECT_EQ(videoRequests().size(), 1u);
}

TEST_F(ShareScreenTest, RepeatedAndLateRewardsDoubleTheGoldOnlyOnce) {
    storePicture(120, 60, 30, false);
    const int totalBefore = qel::GameDataManager::getInstance()->gold;
    ASSERT_NE(openShareScene(120, 0), nullptr);
    // Two requests from the offer, and one more from the doubled pop-up's answer time.
    tap(popUpControl("videopop", "bt1"));
    // The pop-up stays open while a video is pending, so a second tap makes a second request with
    // its own id.
    tap(popUpControl("videopop", "bt1"));
    const std::vector<int> ids = videoRequests();
    ASSERT_EQ(ids.size(), 2u);
    // The answers are posted by id because answerLastVideo would answer the newer request first.
    QelSDK::postRewardResult(true, ids[0]);
    step(3);
    ASSERT_EQ(storedGold(), 60);
    QelSDK::postRewardResult(true, ids[1]);  // late: its pop-up has closed
    step(3);
    // The doubling event fired again by whatever means finds the flag set.
    cc::UIManager::getInstance()->callUIRefreshFunctionsWithName("shareVideoCallBack");
    step(2);
    // The direct call skips both the pop-up and the event, so the stored flag alone has to stop a
    // second doubling.
    screen()->tapDoubleBtnBlockRefresh();
    EXPECT_EQ(storedGold(), 60);
    EXPECT_TRUE(storedDoubled());
    EXPECT_EQ(goldTotal(), totalBefore + 30);
    EXPECT_EQ(textOf(screenControl("or15")), "60");
    EXPECT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
}

TEST_F(ShareScreenTest, WithoutAVideoReadyNothingOffersTheDoublingAndTheWatermarkButtonToasts) {
    // This comes before the screen opens, because the offer is made during opening.
    java->setBoolAnswer("hasRewardAd", false);
    storePicture(120, 60, 30, false);
    ASSERT_NE(openShareScene(120, 0), nullptr);
    EXPECT_FALSE(screenControl("or8")->isVisible());
    EXPECT_FALSE(screenControl("or8")->isEnableUserTouch());
    EXPECT_FALSE(screenControl("or17")->isEnableUserTouch());
    // The pop-up still opens at once, as a plain notice of the gold.
    ASSERT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
    EXPECT_EQ(textOf(popUpControl("videopop", "or6")), "  OK");
    tap(popUpControl("videopop", "bt1"));
    step();
    tap(screenControl("bt2"));
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    const auto toasts = java->callsTo("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].args[0].asString(), "No reward ads");
    EXPECT_TRUE(videoRequests().empty());
}

// The tap on the video button changes nothing yet; the watermark goes once the video has been
// watched. The hook gets the stored values as texts, so 120 and 125 seconds arrive as "120,
// 00:02:05".
TEST_F(ShareScreenTest, TheWatchedWatermarkVideoHidesTheWatermarkAndReportsScoreAndTime) {
    storePicture(120, 125, 30, true);
    ASSERT_NE(openShareScene(0, 0), nullptr);
    tap(screenControl("bt2"));
    ASSERT_EQ(openPopUps(), std::vector<std::string>{"watchvideo"});
    tap(popUpControl("watchvideo", "or4"));
    EXPECT_TRUE(screenControl("or5")->isVisible());
    answerLastVideo(true);
    step();
    EXPECT_FALSE(screenControl("bt2")->isVisible());
    EXPECT_FALSE(screenControl("or5")->isVisible());
    EXPECT_EQ(hooks, std::vector<std::string>{"tapCloseWaterImg(120, 00:02:05)"});
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
}

TEST_F(ShareScreenTest, TheSaveChoiceClosesItsPopUpAndReachesTheHost) {
    storePicture(120, 60, 30, true);
    ASSERT_NE(openShareScene(0, 0), nullptr);
    for (const char* choice : {"bt1", "bt2"}) {
        tap(screenControl("bt5"));
        ASSERT_EQ(openPopUps(), std::vector<std::string>{"videosave"});
        tap(popUpControl("videosave", choice));
        // The pop-up fires its event a tick after the tap and does not close itself; the closing
        // and the hook both come from the screen's side.
        step();
        EXPECT_EQ(openPopUps(), std::vector<std::string>{}) << choice;
        // A closed pop-up stays in the node tree until the next tick, so this frame clears it
        // before the second round opens another.
        step();
    }
    EXPECT_EQ(hooks, (std::vector<std::string>{"tapDownloadBtnInBottomShareIsVideo(true)",
                                               "tapDownloadBtnInBottomShareIsVideo(false)"}));
}

// No frame is stepped before the check, so these hooks have to run within the tap, unlike the save
// choice.
TEST_F(ShareScreenTest, TheShareAndNavigationButtonsReachTheirHooks) {
    storePicture(120, 60, 30, true);
    ASSERT_NE(openShareScene(0, 0), nullptr);
    for (const char* button : {"bt3", "bt4", "bt6", "bt7", "bt8"}) tap(screenControl(button));
    EXPECT_EQ(hooks, (std::vector<std::string>{"tapFacebookBtnInBottomShare()", "tapInsBtnInBottomShare()",
                                               "tapOtherBtnInBottomShare()", "tapNavBtnBackRight(true)",
                                               "tapNavBtnBackRight(false)"}));
}

TEST_F(ShareScreenTest, TheTitleIsFilledAndTheBottomPanelMakesRoomForABanner) {
    storePicture(120, 60, 30, true);
    ASSERT_NE(openShareScene(0, 0), nullptr);
    EXPECT_EQ(textOf(screenControl("or10")), "Share");
    EXPECT_EQ(screenControl("or11")->getOpacity(), 128);
    const float withoutBanner = screenControl("or7")->getPositionY();
    qel::GameDataManager::getInstance()->hasAd = true;
    // The screen is opened anew because the panel's place is checked for a screen built with the
    // banner flag already set.
    ASSERT_NE(openShareScene(0, 0), nullptr);
    EXPECT_FLOAT_EQ(screenControl("or7")->getPositionY(), withoutBanner + 96);
}

// If the pop-up cannot be found as its expected class, it cannot be filled, and left open it would
// keep touches from the screen.
TEST_F(ShareScreenTest, APopUpNotRegisteredAsItsClassIsClosedAgainUnfilled) {
    // A scene whose registry knows the screen but not the gold pop-up's class.
    storePicture(120, 60, 30, false);
    ASSERT_NE(openShareScene(120, 0), nullptr);
    tap(popUpControl("videopop", "or5"));
    step();
    cc::UIManager* ui = cc::UIManager::getInstance();
    // Registering the same name again makes it create a plain UICustomBase, so the lookup by the
    // gold pop-up's class finds nothing.
    ui->registUICustomControlCreateFunc("videopop", "videopop", [](cc::CustomControlCreateFuncParameters&& p) {
        return static_cast<cc::UIBase*>(cc::UICustomBase::create(p));
    });
    screen()->doubleWatchVideoPop(0);
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    step();
    tap(screenControl("bt3"));  // touches reach the screen again
    EXPECT_EQ(hooks, std::vector<std::string>{"tapFacebookBtnInBottomShare()"});
}

}  // namespace
