#include <gtest/gtest.h>
#include <unistd.h>

#include "ShellFixture.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "shell/WeekKey.h"
#include "support/ProcessLimits.h"

using qel::GameDataManager;

namespace {

class GameDataTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Reached only now: its first use creates the store under the writable directory.
        data = GameDataManager::getInstance();
        data->reload();
    }
    // A process start on the same writable directory.
    void restart() {
        settings->reload();
        data->reload();
    }
    GameDataManager* data = nullptr;
};

}  // namespace

TEST_F(GameDataTest, FirstStartOnAnEmptyDirectory) {
    EXPECT_EQ(data->wandCount, 5);
    EXPECT_EQ(data->bombCount, 5);
    EXPECT_FALSE(data->wandIntroSeen);
    EXPECT_FALSE(data->bombIntroSeen);
    EXPECT_TRUE(data->hasAd);
    EXPECT_EQ(data->gold, 100);
    EXPECT_EQ(data->getWeekScore(), 0);
    EXPECT_EQ(data->pictureItemUses, 0);
    EXPECT_EQ(data->scene, nullptr);
    EXPECT_EQ(data->mainForm, nullptr);
    EXPECT_TRUE(files->isDirectoryExist(writable.path() + "gkv"));
    // Reading wrote nothing.
    EXPECT_FALSE(files->isFileExist(settings->getFilePath()));
}

TEST_F(GameDataTest, BoostersAndFlagsSurviveARestart) {
    data->wandCount = 2;
    data->bombCount = 9;
    data->wandIntroSeen = true;
    data->saveData();
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", -1), 2);
    EXPECT_EQ(settings->getIntegerForKey("_b_b_", -1), 9);
    EXPECT_TRUE(settings->getBoolForKey("_w_g_", false));
    EXPECT_FALSE(settings->getBoolForKey("_sb_g_", true));

    restart();
    EXPECT_EQ(data->wandCount, 2);
    EXPECT_EQ(data->bombCount, 9);
    EXPECT_TRUE(data->wandIntroSeen);
    EXPECT_FALSE(data->bombIntroSeen);
}

TEST_F(GameDataTest, SetGoldRecordsThePictureAndTheTotal) {
    data->setGold("pic_a", 30, false);
    EXPECT_EQ(data->gold, 130);
    EXPECT_EQ(data->kv->get<int>("pic_a", 0), 30);
    EXPECT_FALSE(data->kv->get<bool>("pic_adouble", true));

    // Doubling on the share screen: the picture's entry becomes twice the award, the total grows
    // by the award once more.
    data->setGold("pic_a", 30, true);
    EXPECT_EQ(data->kv->get<int>("pic_a", 0), 60);
    EXPECT_TRUE(data->kv->get<bool>("pic_adouble", false));
    EXPECT_EQ(data->gold, 160);
    EXPECT_EQ(data->kv->get<int>("__gggg__", 0), 160);

    restart();
    EXPECT_EQ(data->gold, 160);
}

TEST_F(GameDataTest, GoldTotalStopsAtTheEndOfTheRange) {
    data->setGold("big", 2147483600, true);
    EXPECT_EQ(data->kv->get<int>("big", 0), 2147483647);
    EXPECT_EQ(data->gold, 2147483647);
}

TEST_F(GameDataTest, WeekScoreAddsUpAndLastWeeksEntryGoesAtStart) {
    data->setWeekScore_(500);
    data->setWeekScore_(250);
    EXPECT_EQ(data->getWeekScore(), 750);
    EXPECT_EQ(settings->getIntegerForKey("_week_" + currentWeekKey(0), 0), 750);

    const std::string lastWeek = "_week_" + currentWeekKey(-1);
    settings->setIntegerForKey(lastWeek, 4000);
    settings->setIntegerForKey("_All_", 9000);
    restart();
    EXPECT_FALSE(settings->hasValueForKey(lastWeek));
    EXPECT_EQ(data->getWeekScore(), 750);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 9000);

    // The leaderboard sets the total, lower or higher, and later scores add to what it set.
    data->updateWeekScore(120);
    data->setWeekScore_(30);
    EXPECT_EQ(settings->getIntegerForKey("_week_" + currentWeekKey(0), 0), 150);
}

TEST_F(GameDataTest, DestroyedObjectsClearOnlyPointersThatStillPointToThem) {
    // Stand-ins: only the addresses matter here.
    alignas(8) static char sceneA[8], sceneB[8], formA[8], formB[8];
    auto* a = reinterpret_cast<GameMainScene*>(sceneA);
    auto* b = reinterpret_cast<GameMainScene*>(sceneB);
    data->scene = b;
    data->forgetScene(a);  // an older scene goes away after a newer one took its place
    EXPECT_EQ(data->scene, b);
    data->forgetScene(b);
    EXPECT_EQ(data->scene, nullptr);

    data->mainForm = reinterpret_cast<qel::MainForm*>(formB);
    data->forgetMainForm(reinterpret_cast<qel::MainForm*>(formA));
    EXPECT_EQ(data->mainForm, reinterpret_cast<qel::MainForm*>(formB));
    data->forgetMainForm(reinterpret_cast<qel::MainForm*>(formB));
    EXPECT_EQ(data->mainForm, nullptr);

    _gameMainScene = b;
    EXPECT_FALSE(qel::clearIfPointsTo(_gameMainScene, a));
    EXPECT_EQ(_gameMainScene, b);
    EXPECT_TRUE(qel::clearIfPointsTo(_gameMainScene, b));
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_FALSE(qel::clearIfPointsTo(_gameMainScene, static_cast<const GameMainScene*>(nullptr)));
    EXPECT_EQ(dotScene_, nullptr);
    EXPECT_EQ(rankScene, nullptr);
}

TEST_F(GameDataTest, StoredStateThatCannotBeReadIsKeptAndAddedTo) {
    data->wandCount = 42;
    data->bombCount = 17;
    data->bombIntroSeen = true;
    data->saveData();
    data->setGold("old", 4900, false);
    ASSERT_EQ(data->kv->get<int>("__gggg__", 0), 5000);

    // A start while the process is out of file descriptors: everything reads as its default.
    {
        testing_support::NoFileDescriptorsLeft exhausted;
        restart();
        EXPECT_EQ(data->gold, 100);
        EXPECT_EQ(data->wandCount, 5);
        // An award while the stores still cannot be read changes nothing on disk.
        data->setGold("pic_a", 30, false);
    }
    EXPECT_EQ(testing_support::readFile(data->kv->pathForKey("__gggg__")), std::string("\x88\x13\0\0", 4));  // 5000
    EXPECT_NE(testing_support::readFile(settings->getFilePath()).find("\"_w_d_\":42"), std::string::npos);

    // Once they read again, what changed meanwhile is added to what is stored.
    data->setGold("pic_b", 20, false);
    EXPECT_EQ(data->gold, 5050);
    data->receiveGifts({{1, 3}}, false);
    EXPECT_EQ(data->wandCount, 45);

    restart();
    EXPECT_EQ(data->gold, 5050);
    EXPECT_EQ(data->wandCount, 45);
    EXPECT_EQ(data->bombCount, 17);
    EXPECT_TRUE(data->bombIntroSeen);
    EXPECT_EQ(data->kv->get<int>("pic_b", 0), 20);
}

TEST_F(GameDataTest, WithoutAWritableDirectoryNothingIsWritten) {
    // The host passed a null directory: nothing may land in the working directory ("/" on a
    // phone) - here a directory of the test's own.
    testing_support::TempDir cwd;
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(cwd.path().c_str()), 0);
    files->setWritablePath("");
    restart();
    data->setGold("pic", 30, false);
    data->wandCount = 1;
    data->saveData();
    settings->setIntegerForKey("pic_drawColorTime", 12);
    EXPECT_TRUE(files->listFiles(cwd.path()).empty());
    ASSERT_EQ(chdir(before), 0);

    // A real directory set later gets the settings that waited.
    files->setWritablePath(writable.path());
    settings->setIntegerForKey("later", 1);
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("pic_drawColorTime", 0), 12);
}
