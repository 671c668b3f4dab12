// Boosters: the wand's ring-by-ring fill, the bomb's ring-by-ring sweep with its reach, what a use
// costs and reports, gifts, refused starts, the tear-down during a fill and the hidden bomb mode.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

using engine::JavaArgs;

namespace {

// A row of `length` tiles of colour 1.
std::string lineOf(int length, const char* cell = "1") {
    std::string row;
    for (int i = 0; i < length; ++i) row += std::string(cell) + " ";
    return row;
}

struct Booster : tiletest::HudFixture {
    engine::UserDefault* settings = nullptr;

    void SetUp() override {
        HudFixture::SetUp();
        settings = engine::UserDefault::getInstance();
    }
    void open(const std::vector<std::string>& rows, const std::vector<std::string>& colours) {
        openWithHud(nextSaveName("b"), rows, colours);
    }
    // Grid place of file cell (r, c).
    int rowOf(int r) const { return r - scene->cropTop; }
    int columnOf(int c) const { return c - scene->cropLeft; }
    bool done(int r, int c) const { return scene->doneFlags[size_t(scene->placeIndex(rowOf(r), columnOf(c)))] != 0; }
    int coloured() const { return scene->colouredCount; }
};

}  // namespace

// ---- the wand ----------------------------------------------------------------------------------------

TEST_F(Booster, WandFillsOneRingPerTickAndChargesOneWand) {
    // A plus of colour 1 (arms of two tiles) in colour 2: rings from the middle are 1, 4, 4 tiles.
    open({"2 2 1 2 2", "2 2 1 2 2", "1 1 1 1 1", "2 2 1 2 2", "2 2 1 2 2"}, {"FF0000", "00FF00"});
    press(data->mainForm->findChildByName("game", "or7"));  // armed through the HUD
    ASSERT_TRUE(scene->wandArmed);
    ASSERT_TRUE(scene->colour(1, rowOf(2), columnOf(2)));
    EXPECT_TRUE(scene->boosterRunning);
    EXPECT_EQ(scene->runningBooster(), GameMainScene::kWandItem);
    EXPECT_EQ(coloured(), 0);  // nothing before the first tick

    const int expected[] = {1, 5, 9, 9};  // tiles coloured after each tick
    for (int tick = 0; tick < 4; ++tick) {
        stepBy(0.016f);
        EXPECT_EQ(coloured(), expected[tick]) << "tick " << tick;
    }
    // The fourth tick found nothing more: the fill ended and was reported once.
    EXPECT_FALSE(scene->boosterRunning);
    EXPECT_EQ(scene->boosterRun, nullptr);
    EXPECT_EQ(scene->getActionByTag(GameMainScene::kWandActionTag), nullptr);
    EXPECT_EQ(data->wandCount, 4);
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", -1), 4);
    EXPECT_EQ(data->pictureItemUses, 1);
    EXPECT_EQ(labelText("or10"), "4");
    EXPECT_TRUE(scene->wandArmed);  // still armed while wands are left
    // Nearer tiles first in the history: the middle, then its four neighbours.
    ASSERT_EQ(scene->history.size(), 9u);
    EXPECT_EQ(scene->history[0].row, rowOf(2));
    EXPECT_EQ(scene->history[0].column, columnOf(2));
    for (int i = 1; i < 5; ++i)
        EXPECT_EQ(std::abs(scene->history[size_t(i)].row - rowOf(2)) + std::abs(scene->history[size_t(i)].column - columnOf(2)), 1);
    // One report to the host, for the colour, now complete.
    const auto calls = getDataCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (JavaArgs{1, true, 9.0f / 25, 0, 9}));
    EXPECT_EQ(scene->progress, 9.0f / 25);
    EXPECT_TRUE(scene->colourComplete[1]);
    // More steps change nothing.
    stepBy(0.016f, 5);
    EXPECT_EQ(getDataCalls().size(), 1u);
}

TEST_F(Booster, WandTicksFollowTheFrameTime) {
    // A row of 9: from one end, ring i colours tile i. At dt 0.032 each frame has two ticks' time,
    // at 1/60 s about one.
    open({lineOf(9)}, {"FF0000"});
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(0)));
    stepBy(0.032f);
    EXPECT_EQ(coloured(), 2);
    stepBy(0.032f);
    EXPECT_EQ(coloured(), 4);
    stepBy(0.016f);
    EXPECT_EQ(coloured(), 5);
    stepBy(0.016f, 10);
    EXPECT_EQ(coloured(), 9);
    EXPECT_FALSE(scene->boosterRunning);
}

TEST_F(Booster, ARegionOfOneTileIsColouredInTheFirstTickAndCostsOneWand) {
    open({"2 1 2"}, {"FF0000", "00FF00"});
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(1)));
    stepBy(0.016f);
    EXPECT_TRUE(done(0, 1));
    EXPECT_EQ(coloured(), 1);
    stepBy(0.016f);
    EXPECT_FALSE(scene->boosterRunning);
    EXPECT_EQ(data->wandCount, 4);
    EXPECT_EQ(data->bombCount, 5);
}

TEST_F(Booster, AColouredTileOfTheSameColourSplitsTheRegion) {
    open({lineOf(7)}, {"FF0000"});
    scene->setClickColor(1);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, rowOf(0), columnOf(3))));
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(5)));
    stepBy(0.016f, 10);
    for (int c = 0; c < 7; ++c) EXPECT_EQ(done(0, c), c >= 3) << c;
}

TEST_F(Booster, RefusedStartsColourAndChargeNothing) {
    open({"1 1 2", "2 1 1"}, {"FF0000", "00FF00"});
    scene->setClickColor(1);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, rowOf(0), columnOf(0))));
    java->clearCalls();
    struct Case {
        const char* what;
        bool started;
    };
    const Case cases[] = {
        {"wand on a done place", scene->colour(1, rowOf(0), columnOf(0))},
        {"wand with another colour than the tile's", scene->colour(2, rowOf(0), columnOf(1))},
        {"wand on a place without a tile", scene->colour(1, 0, 0)},
        {"wand outside the grid", scene->colour(1, -1, 3)},
        {"bomb on a done place", scene->colour(rowOf(0), columnOf(0))},
        {"bomb outside the grid", scene->colour(scene->gridRows(), 0)},
        {"bomb on a place without a tile", scene->colour(0, 0)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.started) << c.what;
    EXPECT_FALSE(scene->boosterRunning);
    stepBy(0.032f, 10);
    EXPECT_EQ(data->wandCount, 5);
    EXPECT_EQ(data->bombCount, 5);
    EXPECT_TRUE(getDataCalls().empty());
}

TEST_F(Booster, ASecondFillOrSweepIsRefusedWhileOneRuns) {
    open({lineOf(6), lineOf(6, "2")}, {"FF0000", "00FF00"});
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(0)));
    stepBy(0.016f);
    EXPECT_FALSE(scene->colour(2, rowOf(1), columnOf(0)));  // a second finger's wand
    EXPECT_FALSE(scene->colour(rowOf(1), columnOf(3)));     // a bomb
    stepBy(0.016f, 10);
    EXPECT_FALSE(scene->boosterRunning);
    for (int c = 0; c < 6; ++c) {
        EXPECT_TRUE(done(0, c));
        EXPECT_FALSE(done(1, c));
    }
    EXPECT_EQ(data->wandCount, 4);
    EXPECT_EQ(data->bombCount, 5);
    // Once it has ended, the next one starts.
    EXPECT_TRUE(scene->colour(rowOf(1), columnOf(3)));
}

// ---- the bomb ----------------------------------------------------------------------------------------

TEST_F(Booster, BombSweepsA40By40GridNearerRingsFirstAndReportsOnce) {
    // Colour 1 on a checkerboard, colour 2 elsewhere: every place of the picture is a tile.
    std::vector<std::string> rows;
    for (int r = 0; r < 40; ++r) {
        std::string row;
        for (int c = 0; c < 40; ++c) row += (r + c) % 2 == 0 ? "1 " : "2 ";
        rows.push_back(row);
    }
    open(rows, {"FF0000", "00FF00"});
    scene->setClickColor(1);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, rowOf(0), columnOf(2))));  // one already coloured
    java->clearCalls();
    scene->useBoom(true);
    const int tr = 20, tc = 20;
    ASSERT_TRUE(scene->colour(rowOf(tr), columnOf(tc)));
    EXPECT_EQ(scene->runningBooster(), GameMainScene::kBombItem);
    // After tick n (at dt 0.032 one per frame) the colour-1 tiles at most n - 1 steps away (in
    // grid steps) are coloured, and no others.
    for (int tick = 1; tick <= 8; ++tick) {
        stepBy(0.032f);
        for (int r = 0; r < 40; ++r) {
            for (int c = 0; c < 40; ++c) {
                if ((r + c) % 2 != 0) {
                    ASSERT_FALSE(done(r, c));
                    continue;
                }
                const bool reached = std::abs(r - tr) + std::abs(c - tc) <= tick - 1;
                if (r == 0 && c == 2) continue;
                ASSERT_EQ(done(r, c), reached) << "tick " << tick << " at " << r << "," << c;
            }
        }
    }
    stepBy(0.032f, 200);
    EXPECT_FALSE(scene->boosterRunning);
    EXPECT_EQ(scene->getActionByTag(GameMainScene::kBombActionTag), nullptr);
    EXPECT_EQ(scene->doneCounts[1], 800);
    EXPECT_EQ(scene->doneCounts.count(2) ? scene->doneCounts[2] : 0, 0);
    EXPECT_EQ(data->bombCount, 4);
    EXPECT_EQ(data->wandCount, 5);
    EXPECT_EQ(settings->getIntegerForKey("_b_b_", -1), 4);
    const auto calls = getDataCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (JavaArgs{1, true, 800.0f / 1600, 0, 800}));
}

TEST_F(Booster, TheBombReachesKBombReachRingsOrKHiddenBombReachInTheHiddenMode) {
    // A row of 320 tiles: from one end, the far end is 319 steps away.
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        open({lineOf(320)}, {"FF0000"});
        scene->unlimitedBombMode = hidden;
        ASSERT_TRUE(scene->colour(rowOf(0), columnOf(0)));
        // The whole 330 x 330 grid is under 500 steps from the tap.
        stepBy(0.032f, 500);
        EXPECT_FALSE(scene->boosterRunning);
        // In the hidden mode the places up to 300 steps away: columns 0 to 300.
        const int reached = hidden ? GameMainScene::kHiddenBombReach + 1 : 320;
        for (int c : {0, 299, 300, 301, 319}) EXPECT_EQ(done(0, c), c < reached) << c;
        EXPECT_EQ(coloured(), hidden ? 301 : 320);
        // The hidden mode's bomb is still a bomb used.
        EXPECT_EQ(data->bombCount, hidden ? 3 : 4);
    }
}

TEST_F(Booster, ABoosterButtonPressedDuringASweepDoesNotChangeWhatIsCharged) {
    open({lineOf(12)}, {"FF0000"});
    press(data->mainForm->findChildByName("game", "or6"));  // arm the bomb (its introduction pops up)
    ASSERT_TRUE(scene->bombArmed);
    ASSERT_TRUE(scene->colour(rowOf(0), columnOf(0)));
    stepBy(0.032f, 2);
    // The wand is armed while the sweep runs (the pop-up closed first).
    cc::UIManager::getInstance()->removePopUpFormByName("item");
    step();
    data->wandIntroSeen = true;
    press(data->mainForm->findChildByName("game", "or7"));
    ASSERT_TRUE(scene->wandArmed);
    ASSERT_FALSE(scene->bombArmed);
    stepBy(0.032f, 40);
    ASSERT_FALSE(scene->boosterRunning);
    EXPECT_EQ(data->bombCount, 4);
    EXPECT_EQ(data->wandCount, 5);
    EXPECT_EQ(labelText("or11"), "4");
    EXPECT_EQ(labelText("or10"), "5");
}

// ---- counts and reports ----------------------------------------------------------------------------

TEST_F(Booster, CountsStopAtZeroAndTheLastOneDisarms) {
    open({lineOf(3)}, {"FF0000"});
    struct Case {
        int item;
        int before;
        int after;
    };
    const Case cases[] = {{2, 1, 0}, {2, 0, 0}, {1, 1, 0}, {1, 0, 0}, {1, 3, 2}, {2, -4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item * 100 + c.before);
        int& count = c.item == 1 ? data->wandCount : data->bombCount;
        bool& armed = c.item == 1 ? scene->wandArmed : scene->bombArmed;
        count = c.before;
        armed = true;
        data->onItemUsed(c.item, false);
        EXPECT_EQ(count, c.after);
        EXPECT_EQ(armed, c.after > 0);
        EXPECT_EQ(settings->getIntegerForKey(c.item == 1 ? "_w_d_" : "_b_b_", -1), c.after);
    }
    // Other items change no count; without a HUD nothing changes at all.
    data->wandCount = data->bombCount = 3;
    const int uses = data->pictureItemUses;
    data->onItemUsed(7, false);
    EXPECT_EQ(data->wandCount + data->bombCount, 6);
    EXPECT_EQ(data->pictureItemUses, uses + 1);
    qel::MainForm* form = data->mainForm;
    data->mainForm = nullptr;
    data->onItemUsed(1, false);
    EXPECT_EQ(data->wandCount, 3);
    EXPECT_EQ(data->pictureItemUses, uses + 1);
    data->mainForm = form;
}

TEST_F(Booster, TheTenthUseOfAPictureIsReportedOnceAndANewPictureCountsAgain) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open({lineOf(3)}, {"FF0000"});
        EXPECT_EQ(data->pictureItemUses, 0);
        data->wandCount = 100;
        for (int use = 1; use <= 12; ++use) {
            data->onItemUsed(1, false);
            EXPECT_EQ(java->callsTo("trackEvent").size(), use >= 10 ? 1u : 0u) << use;
        }
        const auto events = java->callsTo("trackEvent");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].args, (JavaArgs{"color_bomb_10", "default,default"}));
        EXPECT_EQ(events[0].descriptor, "(Ljava/lang/String;Ljava/lang/String;)V");
    }
}

TEST_F(Booster, GiftsAddInOrderAndSave) {
    open({lineOf(3)}, {"FF0000"});
    data->receiveGifts({{2, 3}, {1, 2}}, false);
    EXPECT_EQ(data->bombCount, 8);
    EXPECT_EQ(data->wandCount, 7);
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", -1), 7);
    EXPECT_EQ(settings->getIntegerForKey("_b_b_", -1), 8);
    EXPECT_FALSE(settings->getBoolForKey("_w_g_", true));
    EXPECT_FALSE(settings->getBoolForKey("_sb_g_", true));
    EXPECT_EQ(labelText("or10"), "5");  // not animated: the HUD is not told

    // The host's gift (wands 2, bombs 3) goes through the scene, with the HUD's refresh.
    scene->receiveGifts(2, 3);
    EXPECT_EQ(data->wandCount, 9);
    EXPECT_EQ(data->bombCount, 11);
    step(90);  // the gift-box animation and the icons' flight come before the counts
    EXPECT_EQ(labelText("or10"), "9");
    EXPECT_EQ(labelText("or11"), "11");

    // Counts from the host at or below 0 are ignored; the counters stop at the largest int;
    // other items are ignored.
    scene->receiveGifts(-5, 0);
    EXPECT_EQ(data->wandCount, 9);
    EXPECT_EQ(data->bombCount, 11);
    data->receiveGifts({{3, 50}, {1, INT_MAX}, {2, INT_MIN}}, true);
    EXPECT_EQ(data->wandCount, INT_MAX);
    EXPECT_EQ(data->bombCount, 11);
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", -1), INT_MAX);
}

// ---- tear-down ---------------------------------------------------------------------------------------

TEST_F(Booster, ClearingTheSceneDuringAFillStopsItAndFreesItsState) {
    open({lineOf(20)}, {"FF0000"});
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(0)));
    stepBy(0.016f, 3);
    scene->clearScene();
    EXPECT_FALSE(scene->boosterRunning);
    EXPECT_EQ(scene->boosterRun, nullptr);
    EXPECT_EQ(scene->getActionByTag(GameMainScene::kWandActionTag), nullptr);
    stepBy(0.016f, 5);
    EXPECT_EQ(data->wandCount, 5);
    // The same scene opens a picture again and its boosters work.
    ASSERT_TRUE(scene->initTileMap(writePicture("again.txt", tiletest::pictureText({lineOf(4)}, {"FF0000"})), "again", false));
    step();
    ASSERT_TRUE(scene->colour(rowOf(0), columnOf(0)));
    stepBy(0.032f, 10);
    EXPECT_EQ(scene->colouredCount, 4);
}

TEST_F(Booster, ASceneReplacedDuringASweepGoesQuietly) {
    open({lineOf(30)}, {"FF0000"});
    ASSERT_TRUE(scene->colour(rowOf(0), columnOf(0)));
    stepBy(0.032f, 3);
    engine::Director::getInstance()->replaceScene(GameMainScene::createScene());
    stepBy(0.032f, 10);
    EXPECT_EQ(data->bombCount, 5);
}

TEST_F(Booster, AReplayStartedDuringAFillStopsItAndThePictureCanStillComplete) {
    // A fill that went on under the replay would mark tiles done without counting them.
    open({lineOf(20)}, {"FF0000"});
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(0)));
    stepBy(0.016f, 3);
    ASSERT_FALSE(scene->history.empty());
    scene->showColourProcess();
    EXPECT_FALSE(scene->boosterRunning);
    EXPECT_EQ(scene->boosterRun, nullptr);
    EXPECT_EQ(scene->getActionByTag(GameMainScene::kWandActionTag), nullptr);
    stepBy(0.016f, 10);
    ASSERT_FALSE(scene->replaying);
    int open = -1;
    for (int c = 0; c < 20 && open < 0; ++c)
        if (!done(0, c)) open = c;
    ASSERT_GE(open, 0);
    ASSERT_TRUE(scene->colour(1, rowOf(0), columnOf(open)));
    stepBy(0.016f, 30);
    EXPECT_EQ(coloured(), 20);
    EXPECT_TRUE(scene->completed);
}

// ---- the hidden mode ---------------------------------------------------------------------------------

TEST_F(Booster, HiddenModeTimingTable) {
    const std::vector<int> seq(std::begin(GameMainScene::kHiddenBombSequence), std::end(GameMainScene::kHiddenBombSequence));
    struct Case {
        const char* what;
        std::vector<int> selections;  // colour numbers, one every `gap` seconds
        float gap;
        bool on;
    };
    std::vector<int> six = seq;
    six.insert(six.begin(), 2);
    std::vector<int> sixWrongLast = seq;
    sixWrongLast.push_back(2);
    std::vector<int> wrong = seq;
    wrong[2] = 6;
    const Case cases[] = {
        {"five within 2 s", seq, 0.45f, true},
        {"five spread over more than 2 s", seq, 0.55f, false},
        {"six within 2 s: the last five are the sequence", six, 0.3f, true},
        {"six within 2 s: the first five are the sequence", sixWrongLast, 0.3f, false},
        {"five within 2 s, one different", wrong, 0.3f, false},
        {"four of the five", std::vector<int>(seq.begin(), seq.end() - 1), 0.3f, false},
    };
    std::vector<std::string> colours;
    for (int k = 1; k <= 9; ++k) colours.push_back("1020" + std::to_string(k) + "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open({"1 2 3 4 5 6 7 8 9"}, colours);
        stepBy(0.05f, 45);  // the restore's selection has had its window
        ASSERT_FALSE(scene->unlimitedBombMode);
        for (size_t i = 0; i < c.selections.size(); ++i) {
            if (i > 0) stepBy(c.gap / 5, 5);
            scene->setClickColor(c.selections[i]);
        }
        stepBy(0.1f, 25);
        EXPECT_EQ(scene->unlimitedBombMode, c.on);
        EXPECT_TRUE(scene->recentSelections.empty());
        EXPECT_FALSE(scene->selectionWindowOpen);
    }
}

TEST_F(Booster, HiddenModeMakesTheBombShortAndEndsWithTheScene) {
    std::vector<std::string> colours;
    for (int k = 1; k <= 9; ++k) colours.push_back("2040" + std::to_string(k) + "0");
    open({"1 2 3 4 5 6 7 8 9"}, colours);
    stepBy(0.05f, 45);
    for (int k : GameMainScene::kHiddenBombSequence) scene->setClickColor(k);
    stepBy(0.1f, 25);
    ASSERT_TRUE(scene->unlimitedBombMode);
    // Once on, selections are no longer watched.
    scene->setClickColor(1);
    EXPECT_TRUE(scene->recentSelections.empty());
    scene->clearScene();
    EXPECT_FALSE(scene->unlimitedBombMode);
    EXPECT_TRUE(scene->recentSelections.empty());
    EXPECT_FALSE(scene->selectionWindowOpen);
}
