// The result pop-up after a finished picture: found, miss and mission success, and the mission's
// reward, granted once per success.
#include "FindTestSupport.h"

#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindMissionReport.h"
#include "shell/GameDataManager.h"
#include "shell/WeekKey.h"

namespace findtest {
namespace {

struct Outcomes : FindTest {
    void SetUp() override {
        FindTest::SetUp();
        settings()->setBoolForKey(kTexts[2], true);  // the intro was seen
    }
    static engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }
    static int found() { return settings()->getIntegerForKey("FindSceneFindNumImage", 0); }
    static int allTime() { return settings()->getIntegerForKey("_All_", 0); }
    static int week() { return qel::GameDataManager::getInstance()->getWeekScore(); }
    // The picture screens finished a picture and the host enters the mission again.
    void comeBackFinished(const std::string& key) {
        setProgress(key, 1);
        writeFinishedImage(key);
        ASSERT_TRUE(enterBack(key, true));
        ASSERT_NE(popUp("findfinish"), nullptr);
    }
    bool shown(const char* name) const { return popUpControl("findfinish", name)->isVisible(); }
};

TEST_F(Outcomes, AFoundTargetCountsAndConfirmingReturnsToTheRunningClock) {
    settings()->setIntegerForKey("FSCountDownTime", 5000);
    settings()->setIntegerForKey("FSEnterDrawingTime", kStartSecond - 60);
    comeBackFinished("garden_fish");
    qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_EQ(found(), 1);
    EXPECT_TRUE(report.resultText == "Well done! You have found 1 of 3 pictures." ||
                report.resultText == "Great! 1 of 3 pictures found.")
        << report.resultText;
    EXPECT_TRUE(shown("or3"));
    EXPECT_FALSE(shown("or19"));
    EXPECT_FALSE(shown("or20"));
    EXPECT_FALSE(shown("or21"));
    EXPECT_EQ(textIn(popUpControl("findfinish", "or14")), "OK");
    EXPECT_EQ(popUpControl("findfinish", "or4")->getChildrenCount(), 1u);
    EXPECT_TRUE(shown("or9"));    // the fish's found mark
    EXPECT_FALSE(shown("or16"));  // and its open mark
    // The clock is not set up before the result is confirmed.
    EXPECT_EQ(report.clockText, "");
    EXPECT_FALSE(report.clockRunning);

    tap(popUpControl("findfinish", "or13"));
    step();
    report = qel::reportFindMission();
    EXPECT_TRUE(report.popUps.empty());
    EXPECT_EQ(report.view, "main");
    EXPECT_TRUE(report.clockRunning);
    EXPECT_EQ(report.clockText, "01:22:20");  // 5000 s less the minute away
    EXPECT_EQ(report.targets, (std::vector<std::string>{"open", "found", "open"}));
    EXPECT_EQ(report.cards[4], "face");
    EXPECT_EQ(found(), 1);

    // Finding the same target again counts it again.
    comeBackFinished("garden_fish");
    EXPECT_EQ(found(), 2);
    EXPECT_NE(qel::reportFindMission().resultText.find("2 of 3"), std::string::npos);
}

TEST_F(Outcomes, AFinishedPictureThatIsNoTargetIsAMiss) {
    settings()->setIntegerForKey("FindSceneFindNumImage", 1);
    comeBackFinished("garden_boat");
    EXPECT_EQ(qel::reportFindMission().resultText, "Not this one! This picture is not one of the targets. Keep looking.");
    EXPECT_EQ(found(), 1);
    EXPECT_FALSE(shown("or3"));
    EXPECT_TRUE(shown("or19"));
    EXPECT_TRUE(shown("or20"));
    EXPECT_FALSE(shown("or21"));
    tap(popUpControl("findfinish", "or13"));
    step();
    EXPECT_EQ(qel::reportFindMission().view, "main");
    EXPECT_EQ(qel::reportFindMission().cards[8], "face");
}

TEST_F(Outcomes, TheThirdTargetCompletesTheMissionAndItsRewardIsGrantedOnce) {
    settings()->setIntegerForKey("FindSceneFindNumImage", 2);
    settings()->setIntegerForKey("FSCountDownTime", 4000);
    settings()->setIntegerForKey("_All_", 500);
    for (const std::string& key : kPictures) writeProgressFile(key);
    const int weekBefore = week();
    comeBackFinished("garden_mushroom");

    qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_EQ(report.resultText, "Congratulations! You have completed the Spring Garden mission!");
    EXPECT_EQ(textIn(popUpControl("findfinish", "or14")), "Collect");
    EXPECT_EQ(found(), 3);
    EXPECT_EQ(report.countDown, 0);
    EXPECT_EQ(report.lastTick, 0);
    EXPECT_FALSE(report.clockRunning);
    // Nothing is granted before the confirmation.
    EXPECT_EQ(allTime(), 500);

    cc::UIBase* confirm = popUpControl("findfinish", "or13");
    tap(confirm);
    EXPECT_EQ(allTime(), 10500);
    EXPECT_EQ(week(), weekBefore + 10000);
    for (const std::string& key : kPictures) EXPECT_FALSE(progressFileExists(key)) << key;
    // Tapped again, now or later, the button grants nothing more; the pop-up stays.
    for (int i = 0; i < 3; ++i) {
        tap(confirm);
        stepSeconds(2);
    }
    confirm->setEnableUserTouch(true);  // even a button that took touches again
    tap(confirm);
    EXPECT_EQ(allTime(), 10500);
    EXPECT_EQ(week(), weekBefore + 10000);
    EXPECT_NE(popUp("findfinish"), nullptr);

    // The same success handed back again is not rewarded again ...
    comeBackFinished("garden_mushroom");
    tap(popUpControl("findfinish", "or13"));
    EXPECT_EQ(allTime(), 10500);
    // ... until a new countdown has started: the next mission's success counts.
    ASSERT_TRUE(enter());
    EXPECT_EQ(qel::reportFindMission().clockText, "24:00:00");
    comeBackFinished("garden_flower");
    EXPECT_NE(qel::reportFindMission().resultText.find("completed"), std::string::npos);
    tap(popUpControl("findfinish", "or13"));
    EXPECT_EQ(allTime(), 20500);
    EXPECT_EQ(week(), weekBefore + 20000);
    // The guard is a key of its own: the intro flag is untouched.
    EXPECT_TRUE(settings()->getBoolForKey(kTexts[2], false));
}

TEST_F(Outcomes, ACountLeftAboveThreeFromEarlierMissionsIsBroughtBackToThree) {
    settings()->setIntegerForKey("FindSceneFindNumImage", 7);
    comeBackFinished("garden_flower");
    EXPECT_EQ(found(), 3);
    EXPECT_NE(qel::reportFindMission().resultText.find("completed"), std::string::npos);
}

}  // namespace
}  // namespace findtest
