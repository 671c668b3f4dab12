// The ranking activity's natives: the one-time carry-over of a score, and the ranks and scores the
// host reads back from the settings store. initTileMap, which opens the ranking scene, is tested
// with the scene (tests/leaderboard/SignInTest.cpp).
#include <gtest/gtest.h>

#include <climits>

#include "ShellFixture.h"
#include "shell/GameDataManager.h"
#include "shell/RankingNatives.h"
#include "shell/WeekKey.h"

namespace ranking = qel::ranking;

namespace {

class RankingNatives : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The manager is a singleton that lives through the whole program. It is reloaded after
        // the base class has set up the settings, so it does not carry over values from the
        // previous test.
        qel::GameDataManager::getInstance()->reload();
    }
    // The default of -1 tells an entry that was never written from a stored 0.
    int allTime() { return settings->getIntegerForKey("_All_", -1); }
};

}  // namespace

TEST_F(RankingNatives, ANewInstallationAnswersZeroEverywhere) {
    EXPECT_EQ(ranking::weekRank(), 0);
    EXPECT_EQ(ranking::worldRank(), 0);
    EXPECT_EQ(ranking::friendRank(), 0);
    EXPECT_EQ(ranking::weekScore(), 0);
    EXPECT_EQ(ranking::worldScore(), 0);
}

TEST_F(RankingNatives, RanksAndScoresComeFromTheirSettingsEntries) {
    settings->setIntegerForKey("_week_rank_", 12);
    settings->setIntegerForKey("_world_rank_", 3400);
    settings->setIntegerForKey("_friend_rank_", 2);
    settings->setIntegerForKey("_All_", 98765);
    // The entry's key contains the current week's key, so each week has its own score. These
    // values are written after the manager's reload, so the natives must see later changes of the
    // settings.
    settings->setIntegerForKey("_week_" + currentWeekKey(0), 4321);
    EXPECT_EQ(ranking::weekRank(), 12);
    EXPECT_EQ(ranking::worldRank(), 3400);
    EXPECT_EQ(ranking::friendRank(), 2);
    EXPECT_EQ(ranking::worldScore(), 98765);
    EXPECT_EQ(ranking::weekScore(), 4321);
}

TEST_F(RankingNatives, TheCarryOverIsAddedOnceOnly) {
    settings->setIntegerForKey("_All_", 1000);
    qel::GameDataManager::getInstance()->setWeekScore_(40);
    // The amount is added to both scores: 40 + 500 = 540 for the week and 1000 + 500 = 1500 for
    // all time. The flag set with it makes the later call with 700 do nothing.
    ranking::fristScore(500);
    EXPECT_TRUE(settings->getBoolForKey("oldUserAddThis", false));
    EXPECT_EQ(ranking::weekScore(), 540);
    EXPECT_EQ(ranking::worldScore(), 1500);
    ranking::fristScore(700);
    EXPECT_EQ(ranking::weekScore(), 540);
    EXPECT_EQ(ranking::worldScore(), 1500);

    // Stored: a restart does not add it again.
    settings->reload();
    // The manager is reloaded after the settings, since it takes its values from them.
    qel::GameDataManager::getInstance()->reload();
    ranking::fristScore(700);
    EXPECT_EQ(ranking::weekScore(), 540);
    EXPECT_EQ(allTime(), 1500);
}

TEST_F(RankingNatives, AZeroCarryOverStillClosesTheDoor) {
    ranking::fristScore(0);
    EXPECT_TRUE(settings->getBoolForKey("oldUserAddThis", false));
    EXPECT_EQ(ranking::weekScore(), 0);
    // A result of 0 rather than -1 shows that even an empty carry-over writes the entry.
    EXPECT_EQ(allTime(), 0);
    ranking::fristScore(300);
    EXPECT_EQ(ranking::weekScore(), 0);
    EXPECT_EQ(ranking::worldScore(), 0);
}

TEST_F(RankingNatives, AHugeCarryOverStopsAtTheTopOfTheRange) {
    settings->setIntegerForKey("_All_", INT_MAX - 10);
    ranking::fristScore(INT_MAX);
    // INT_MAX - 10 plus INT_MAX does not fit an int, so the sum is held at INT_MAX instead of
    // wrapping to a negative score. The week's sum, 0 + INT_MAX, just fits.
    EXPECT_EQ(ranking::worldScore(), INT_MAX);
    EXPECT_EQ(ranking::weekScore(), INT_MAX);
}
