// The three pop-ups on their own: how each is filled, what its buttons do, and what a rewarded
// video's answer does, also when it comes twice or after the pop-up has closed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareMainForm.h"
#include "share/SharePopUps.h"
#include "shell/QelSDK.h"

using namespace sharetest;

namespace {

struct PopUpsTest : ShareTest {
    cc::UIManager* ui = cc::UIManager::getInstance();
    // Times each event's function ran.
    std::map<std::string, int> fired;

    void SetUp() override {
        ShareTest::SetUp();
        storePicture(100, 60, 30, true);  // doubled already: the screen opens no pop-up of its own
        ASSERT_NE(openShareScene(0, 0), nullptr);
        ASSERT_EQ(openPopUps(), std::vector<std::string>{});
    }

    // Counts an event with the screen as owner.
    void count(const std::string& event) {
        ui->registerUIRefreshFunctionWithName(event, screen(), [this, event] { ++fired[event]; });
    }

    template <class PopUp>
    PopUp* open(const char* name) {
        ui->popUpFormByName(name);
        return ui->getPopUpForm<PopUp*>(name);
    }
};

TEST_F(PopUpsTest, TheGoldPopUpOffersTheDoublingOnlyWhileAVideoIsReadyAndTheGoldIsNotDoubled) {
    struct Case {
        int gold;
        bool doubled;
        bool videoReady;
        const char* shown;
        bool offered;
    };
    for (const Case& c : {Case{30, false, true, "30", true}, Case{30, true, true, "60", false},
                          Case{30, false, false, "30", false}, Case{-7, true, false, "-14", false}}) {
        SCOPED_TRACE(std::string(c.shown) + (c.doubled ? " doubled" : "") + (c.videoReady ? " ready" : ""));
        java->setBoolAnswer("hasRewardAd", c.videoReady);
        ShareVideoForm* pop = open<ShareVideoForm>("videopop");
        ASSERT_NE(pop, nullptr);
        pop->creatRedPointValue(c.gold, c.doubled);
        EXPECT_EQ(textOf(popUpControl("videopop", "tb1")), c.shown);
        EXPECT_EQ(textOf(popUpControl("videopop", "or6")), c.offered ? "Watch video" : "  OK");
        EXPECT_EQ(popUpControl("videopop", "or7")->isVisible(), c.offered);
        EXPECT_EQ(popUpControl("videopop", "or8")->isVisible(), c.offered);
        ui->removePopUpFormByName("videopop");
        step();
    }
}

TEST_F(PopUpsTest, TheGoldPopUpsButtonsCloseItAndTheWatchedVideoClosesItAndFiresTheDoublingOnce) {
    count("shareVideoCallBack");
    // Not offered: the main button only closes.
    open<ShareVideoForm>("videopop")->creatRedPointValue(30, true);
    tap(popUpControl("videopop", "bt1"));
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    step();
    EXPECT_TRUE(videoRequests().empty());
    // Offered: both close buttons close; the main button asks for the video.
    for (const char* close : {"or5", "or8"}) {
        open<ShareVideoForm>("videopop")->creatRedPointValue(30, false);
        tap(popUpControl("videopop", close));
        EXPECT_EQ(openPopUps(), std::vector<std::string>{}) << close;
        step();
    }
    open<ShareVideoForm>("videopop")->creatRedPointValue(30, false);
    tap(popUpControl("videopop", "bt1"));
    tap(popUpControl("videopop", "bt1"));
    ASSERT_EQ(videoRequests().size(), 2u);
    EXPECT_EQ(java->callsTo("showRewardAd")[0].args[0].asString(), "rewards");
    // A video not watched to the end changes nothing.
    answerLastVideo(false);
    EXPECT_EQ(openPopUps(), std::vector<std::string>{"videopop"});
    EXPECT_EQ(fired["shareVideoCallBack"], 0);
    // Both answers in one frame: the pop-up closes and the event's function runs once.
    QelSDK::postRewardResult(true, videoRequests()[0]);
    QelSDK::postRewardResult(true, videoRequests()[1]);
    step();
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    step(2);
    EXPECT_EQ(fired["shareVideoCallBack"], 1);
}

TEST_F(PopUpsTest, AVideoAnsweredAfterItsPopUpClosedDoesNothing) {
    count("shareVideoCallBack");
    count("showWatchVideoBlock");
    open<ShareVideoForm>("videopop")->creatRedPointValue(30, false);
    tap(popUpControl("videopop", "bt1"));
    tap(popUpControl("videopop", "or5"));
    open<WatchVideo>("watchvideo")->createUI();
    tap(popUpControl("watchvideo", "or4"));
    tap(popUpControl("watchvideo", "or2"));
    ASSERT_EQ(openPopUps(), std::vector<std::string>{});
    // Answered while the closed pop-ups are still in the node tree (removed at the next tick) ...
    for (int id : videoRequests()) QelSDK::postRewardResult(true, id);
    step(3);
    // ... and after they have gone.
    open<ShareVideoForm>("videopop")->creatRedPointValue(30, false);
    tap(popUpControl("videopop", "bt1"));
    tap(popUpControl("videopop", "or5"));
    step(3);
    answerLastVideo(true);
    step(2);
    EXPECT_EQ(fired["shareVideoCallBack"], 0);
    EXPECT_EQ(fired["showWatchVideoBlock"], 0);
}

TEST_F(PopUpsTest, TheSavePopUpShowsItsTextsAndFiresOneEventATickWithoutClosingItself) {
    count("tapSaveVideoSaveBtnBlock");
    count("tapSaveImgSaveBtnBlock");
    ShareSaveForm* pop = open<ShareSaveForm>("videosave");
    ASSERT_NE(pop, nullptr);
    pop->initFormAddAction();
    EXPECT_EQ(textOf(popUpControl("videosave", "or4")), "What would you like to save?");
    EXPECT_EQ(textOf(popUpControl("videosave", "or2")), "Save video");
    EXPECT_EQ(textOf(popUpControl("videosave", "or3")), "Save picture");

    tap(popUpControl("videosave", "bt1"));
    tap(popUpControl("videosave", "bt1"));
    EXPECT_EQ(fired["tapSaveVideoSaveBtnBlock"], 0);  // deferred to the next tick
    step();
    EXPECT_EQ(fired["tapSaveVideoSaveBtnBlock"], 1);
    tap(popUpControl("videosave", "bt2"));
    step();
    EXPECT_EQ(fired["tapSaveImgSaveBtnBlock"], 1);
    EXPECT_EQ(fired["tapSaveVideoSaveBtnBlock"], 1);
    EXPECT_EQ(openPopUps(), std::vector<std::string>{"videosave"});
    tap(popUpControl("videosave", "bt3"));
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
}

TEST_F(PopUpsTest, TheWatermarkPopUpAsksForTheVideoAndOnceWatchedFiresItsEventAndCloses) {
    count("showWatchVideoBlock");
    WatchVideo* pop = open<WatchVideo>("watchvideo");
    ASSERT_NE(pop, nullptr);
    pop->createUI();
    EXPECT_EQ(textOf(popUpControl("watchvideo", "or3")), "Watch a short video to remove the watermark.");
    EXPECT_EQ(textOf(popUpControl("watchvideo", "or5")), "Watch now");
    // The opener checked that a video is ready: the button asks without checking again.
    java->setBoolAnswer("hasRewardAd", false);
    tap(popUpControl("watchvideo", "or4"));
    ASSERT_EQ(videoRequests().size(), 1u);
    answerLastVideo(true);
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
    step();
    EXPECT_EQ(fired["showWatchVideoBlock"], 1);

    open<WatchVideo>("watchvideo")->createUI();
    tap(popUpControl("watchvideo", "or2"));
    EXPECT_EQ(openPopUps(), std::vector<std::string>{});
}

TEST_F(PopUpsTest, TheUnusedFirstShowEventFiresOnlyWhenItsSettingsFlagIsSet) {
    count("blockRefreshShowColorProcessInShare");
    ShareVideoForm* pop = open<ShareVideoForm>("videopop");
    pop->FirstCreateBlockToRefresh();
    step();
    EXPECT_EQ(fired["blockRefreshShowColorProcessInShare"], 0);
    engine::UserDefault::getInstance()->setBoolForKey("FirstShowWatchVideoPop", true);
    pop->FirstCreateBlockToRefresh();
    step();
    EXPECT_EQ(fired["blockRefreshShowColorProcessInShare"], 1);
}

}  // namespace
