// The mission's countdown: kept in the settings while the player is away, the time away taken off
// at the next entry, a full countdown when none is under way, and the time-out.
#include "FindTestSupport.h"

#include "engine/base/Clock.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindMissionKeys.h"
#include "find/FindMissionReport.h"

namespace findtest {
namespace {

using Clock = FindTest;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

TEST_F(Clock, AnEntryTakesTheWholeSecondsAwayOffTheCountdown) {
    // left and awaySeconds set the state before the entry, and hours is the length of a full
    // mission. shown and stored differ where the countdown is negative: 100 left less 250 away is
    // stored as -150 but shown as zero.
    struct Case {
        const char* what;
        int left, awaySeconds;
        const char* hours;
        const char* shown;
        int stored;
    };
    // The hours count only when the remainder is exactly 0: 1000 - 100 leaves 900, or 15 minutes,
    // whatever the hours say, while 100 - 100 starts 2 hours, or 7200 seconds.
    const Case cases[] = {
        {"time away is taken off", 1000, 100, "24", "00:15:00", 900},
        {"a clock set back takes nothing off", 1000, -50, "24", "00:16:40", 1000},
        {"a remainder of exactly 0 starts a full countdown", 100, 100, "2", "02:00:00", 7200},
        {"a negative remainder shows as zero", 100, 250, "24", "00:00:00", -150},
        {"hours with a fraction", 0, 0, "1.5 hours", "01:30:00", 5400},
        {"hours text that is no number counts 0", 0, 0, "soon", "00:00:00", 0},
        {"hours \"0\"", 0, 0, "0", "00:00:00", 0},
        {"huge hours are held to the int range", 0, 0, "99999999999", "596523:14:07", 2147483647},
        {"negative hours show as zero", 0, 0, "-3", "00:00:00", -10800},
    };
    settings()->setBoolForKey(kTexts[2], true);  // the intro was seen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings()->setIntegerForKey("FSCountDownTime", c.left);
        // With nothing left the tick second is 0 as well, the state in which no countdown is under
        // way. Otherwise it lies awaySeconds before the set clock, and -50 puts it in the future.
        settings()->setIntegerForKey("FSEnterDrawingTime", c.left ? kStartSecond - c.awaySeconds : 0);
        ASSERT_TRUE(enter(c.hours));
        const qel::FindMissionReport report = qel::reportFindMission();
        EXPECT_EQ(report.clockText, c.shown);
        EXPECT_EQ(report.countDown, c.stored);
        EXPECT_EQ(report.lastTick, 0);
        EXPECT_TRUE(report.clockRunning);
    }
}

TEST_F(Clock, TicksStoreTheSecondsLeftAndTheSecondOfTheTick) {
    settings()->setBoolForKey(kTexts[2], true);
    settings()->setIntegerForKey("FSCountDownTime", 3725);
    ASSERT_TRUE(enter());
    EXPECT_EQ(qel::reportFindMission().clockText, "01:02:05");
    for (int i = 1; i <= 3; ++i) {
        // The wall clock and the frames move separately: the frames make the countdown tick, and
        // the wall clock gives the second which that tick stores. Both have to move for the two
        // checks below.
        engine::advanceWallClock(1);
        stepSeconds(1);
        const qel::FindMissionReport report = qel::reportFindMission();
        EXPECT_EQ(report.countDown, 3725 - i);
        EXPECT_EQ(report.lastTick, kStartSecond + i);
    }
    EXPECT_EQ(qel::reportFindMission().clockText, "01:02:02");

    // Away for ten minutes: the next entry takes them off and the clock runs on from there.
    engine::advanceWallClock(600);
    // Three ticks left 3722 seconds, and the last one stored its own second, so the entry takes
    // 600 off and leaves 3122, which is 52 minutes and 2 seconds.
    ASSERT_TRUE(enter());
    EXPECT_EQ(qel::reportFindMission().clockText, "00:52:02");
    EXPECT_EQ(settings()->getIntegerForKey("FSCountDownTime", 0), 3122);
}

TEST_F(Clock, TheLastTickTimesTheMissionOutAndConfirmingDeletesTheNineProgressFiles) {
    settings()->setBoolForKey(kTexts[2], true);
    settings()->setIntegerForKey("FSCountDownTime", 2);
    for (const std::string& key : kPictures) writeProgressFile(key);
    writeProgressFile("other_picture");
    setProgress("garden_fish", 1);
    writeFinishedImage("garden_fish");
    ASSERT_TRUE(enter());

    // The wall clock stands still here, so the countdown falls by ticks alone: from 2 to 1, with
    // no pop-up yet, and then to 0.
    stepSeconds(1);
    EXPECT_EQ(popUp("findfinish"), nullptr);
    stepSeconds(1);
    ASSERT_NE(popUp("findfinish"), nullptr);
    const qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_FALSE(report.clockRunning);
    // Countdown and tick second both end at 0, which lets the next entry start a full countdown.
    EXPECT_EQ(report.countDown, 0);
    EXPECT_EQ(report.lastTick, 0);
    EXPECT_EQ(report.resultText, "Time is up! The mission has failed. Try again next time.");
    EXPECT_FALSE(popUpControl("findfinish", "or3")->isVisible());
    EXPECT_FALSE(popUpControl("findfinish", "or19")->isVisible());
    EXPECT_TRUE(popUpControl("findfinish", "or20")->isVisible());
    EXPECT_TRUE(popUpControl("findfinish", "or21")->isVisible());
    EXPECT_EQ(textIn(popUpControl("findfinish", "or14")), "Okay");
    // The targets: the fish was found, the others are open.
    EXPECT_TRUE(popUpControl("findfinish", "or9")->isVisible());
    EXPECT_FALSE(popUpControl("findfinish", "or16")->isVisible());
    EXPECT_FALSE(popUpControl("findfinish", "or8")->isVisible());
    EXPECT_TRUE(popUpControl("findfinish", "or15")->isVisible());
    for (int holder = 5; holder <= 7; ++holder)
        EXPECT_EQ(popUpControl("findfinish", "or" + std::to_string(holder))->getChildrenCount(), 1u);

    tap(popUpControl("findfinish", "or13"));
    for (const std::string& key : kPictures) EXPECT_FALSE(progressFileExists(key)) << key;
    EXPECT_TRUE(progressFileExists("other_picture"));
    // Nothing closes the pop-up; the next entry starts a full countdown.
    step();
    EXPECT_NE(popUp("findfinish"), nullptr);
    ASSERT_TRUE(enter());
    EXPECT_EQ(qel::reportFindMission().clockText, "24:00:00");
}

TEST_F(Clock, AMissionOfNoTimeTimesOutAtTheFirstTick) {
    settings()->setBoolForKey(kTexts[2], true);
    ASSERT_TRUE(enter("0"));
    EXPECT_EQ(qel::reportFindMission().clockText, "00:00:00");
    stepSeconds(1);
    EXPECT_NE(popUp("findfinish"), nullptr);
    // The countdown has to stay at 0 and not go on to -1, because an entry keeps a negative
    // remainder and starts a full countdown only from exactly 0.
    EXPECT_EQ(qel::reportFindMission().countDown, 0);
}

TEST(ClockText, HoursMinutesAndSecondsOfTwoDigitsAtLeast) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"},        {5, "00:00:05"},         {59, "00:00:59"},     {3725, "01:02:05"},
        {35999, "09:59:59"},    {36000, "10:00:00"},     {86400, "24:00:00"},  {360000, "100:00:00"},
        {-1, "00:00:00"},       {2147483647, "596523:14:07"},
    };
    // Hours are not cut to two digits, so 360000 seconds reads 100:00:00, and -1 reads as zero.
    for (const auto& [seconds, text] : cases) EXPECT_EQ(FindForm::packageFromIntToStdString(seconds), text) << seconds;
}

TEST(MissionLength, HoursTextAndTheirCountdown) {
    // The number at the start of the text counts. A blank or a sign may come before it and what
    // follows is ignored, so " 12h" is 12 while "h2" is 0.
    const std::pair<const char*, double> hours[] = {
        {"24", 24}, {" 12h", 12}, {"1.25", 1.25}, {"+2", 2}, {"-1", -1}, {"", 0}, {"h2", 0}, {".5", 0.5}, {"7.", 7},
    };
    for (const auto& [text, value] : hours) EXPECT_DOUBLE_EQ(qel::findmission::hoursOf(text), value) << text;
    EXPECT_EQ(qel::findmission::countdownSecondsOf(24), 86400);
    EXPECT_EQ(qel::findmission::countdownSecondsOf(1e12), 2147483647);
    EXPECT_EQ(qel::findmission::countdownSecondsOf(-1e12), -2147483647 - 1);
    // 0.0 / 0.0 is NaN, and converting that straight to an int is undefined in C++, so it needs a
    // result of its own.
    EXPECT_EQ(qel::findmission::clampToInt(0.0 / 0.0), 0);
}

}  // namespace
}  // namespace findtest
