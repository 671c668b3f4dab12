// Colouring rules: right and wrong colours with the host report, highlights, counts, the history
// rule, completion with its gold and score, the find-mission path and the error finder.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/WeekKey.h"
#include "support/TempDir.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

using engine::JavaArgs;
using engine::JavaValue;

namespace {

// 2 rows of 3 cells, all tiles: a 3 x 3 box (top fill 1), so file cell (r, c) is grid place
// (r + 6, c + 5) of a 13 x 13 grid. Colour 1 has three tiles, colour 2 two, colour 3 one.
const std::vector<std::string> kRows = {"1 1 2", "2 3 1"};
const std::vector<std::string> kColours = {"FF0000", "00FF00", "0000FF"};

// Each test opens the small picture and then taps cells by their file coordinates. The helpers
// convert these to grid places, so a test can name the cells as they stand in kRows.
struct Colouring : tiletest::TileTest {
    GameMainScene* scene = nullptr;

    void open(const std::string& saveName = "pic") {
        scene = openScene(writePicture("c.txt", tiletest::pictureText(kRows, kColours)), saveName);
        ASSERT_TRUE(scene && scene->hasGrid());
        java->clearCalls();
    }
    // Taps the file cell (r, c) with colour k selected.
    bool tap(int k, int r, int c) {
        // Selecting comes first because clickTile takes no colour and uses the selected one. Since
        // this changes the selection on each tap, tests about the selection itself call clickTile
        // directly.
        scene->setClickColor(k);
        // Subtracting the crop offsets turns a file cell into a grid place: with a top offset of
        // -6 and a left offset of -5, file cell (1, 2) is tapped at grid place (7, 7).
        return scene->clickTile(worldOf(scene, r - scene->cropTop, c - scene->cropLeft));
    }
    // The pointer is dereferenced unchecked, which holds because each cell of kRows has a tile.
    // The reference follows later changes, so a test can take it once and look again after more
    // taps.
    const GameMainScene::TileData& tile(int r, int c) { return *scene->tileAt(r + 6, c + 5); }
    // The sign tells right from wrong: k after the right colour k, and -k after a wrong one.
    int applied(int r, int c) { return scene->appliedColours[size_t(scene->placeIndex(r + 6, c + 5))]; }
    qel::MainForm* hud() { return qel::GameDataManager::getInstance()->mainForm; }
    JavaArgs lastGetData() {
        auto calls = getDataCalls();
        // Without any call the result is an empty list, so a comparison fails with a message where
        // back() on an empty vector would be undefined behaviour.
        return calls.empty() ? JavaArgs{} : calls.back().args;
    }
};

}  // namespace

TEST_F(Colouring, RightColourColoursTheTileAndReportsToTheHost) {
    open();
    ASSERT_TRUE(tap(1, 0, 0));
    const auto calls = getDataCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].classPath, "org/qel/host/HostActivity");
    // The five arguments match the descriptor in order: int, boolean, float, int, int.
    EXPECT_EQ(calls[0].descriptor, "(IZFII)V");
    // (colour, colour finished, progress, wrong tiles, score)
    EXPECT_EQ(calls[0].args, (JavaArgs{1, false, 1.0f / 6, 0, 1}));

    const GameMainScene::TileData& t = tile(0, 0);
    EXPECT_FALSE(t.baseSprite->isVisible());
    EXPECT_FALSE(t.numberSprite->isVisible());
    EXPECT_FALSE(isShown(t.highlightSprite));
    EXPECT_TRUE(isShown(t.colouredSprite));
    EXPECT_EQ(t.colouredSprite->getOpacity(), 255);
    EXPECT_EQ(t.colouredSprite->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(applied(0, 0), 1);
    EXPECT_EQ(scene->colouredCount, 1);
    EXPECT_FLOAT_EQ(scene->progress, 1.0f / 6);
    EXPECT_EQ(scene->doneCounts[1], 1);
    // The data manager holds the per-colour counts as well, and both must move together.
    EXPECT_EQ(qel::GameDataManager::getInstance()->colourDoneCounts[1], 1);
    ASSERT_EQ(scene->history.size(), 1u);
    // History stores grid places, not file cells: file cell (0, 0) is recorded as (6, 5).
    EXPECT_EQ(scene->history[0].row, 6);
    EXPECT_EQ(scene->history[0].column, 5);
    EXPECT_EQ(scene->history[0].colourValue, 1);
    EXPECT_FALSE(scene->clickInProgress);

    // Colour 3 has one tile: it is finished at once, and the HUD hears of it.
    ASSERT_TRUE(tap(3, 1, 1));
    // Progress and score run over the whole picture, 2 of 6 tiles and 2 points, while the finished
    // flag concerns just the colour of this step.
    EXPECT_EQ(lastGetData(), (JavaArgs{3, true, 2.0f / 6, 0, 2}));
    EXPECT_TRUE(scene->colourComplete[3]);
    EXPECT_FALSE(scene->colourComplete[1]);
    EXPECT_EQ(hud()->getDoneColours(), std::set<int>{3});
}

TEST_F(Colouring, WrongColoursAreMarkedCountedOnceAndMendedByTheRightOne) {
    open();
    ASSERT_TRUE(tap(2, 0, 0));  // a colour-1 tile
    const GameMainScene::TileData& t = tile(0, 0);
    EXPECT_TRUE(isShown(t.colouredSprite));
    // A wrong colour is drawn faintly and the base sprite stays visible beneath it, unlike a right
    // one, which is opaque and hides the base.
    EXPECT_EQ(t.colouredSprite->getOpacity(), 40);
    EXPECT_EQ(t.colouredSprite->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_TRUE(t.baseSprite->isVisible());
    EXPECT_EQ(applied(0, 0), -2);
    EXPECT_EQ(scene->errorCount, 1);
    EXPECT_EQ(hud()->getErrorCount(), 1);
    // The colour reported is the one tapped with, 2, not the tile's own. A wrong step adds to the
    // error count but leaves progress and score at 0.
    EXPECT_EQ(lastGetData(), (JavaArgs{2, false, 0.0f, 1, 0}));

    // The same wrong step again: no new error, no new history record.
    ASSERT_TRUE(tap(2, 0, 0));
    EXPECT_EQ(scene->errorCount, 1);
    EXPECT_EQ(scene->history.size(), 1u);
    // The host is told about the repeated step all the same: two taps, two reports, one history
    // record.
    EXPECT_EQ(getDataCalls().size(), 2u);

    // Another wrong colour: still one error, the last wrong colour is kept, and it is a new step.
    ASSERT_TRUE(tap(3, 0, 0));
    EXPECT_EQ(scene->errorCount, 1);
    EXPECT_EQ(applied(0, 0), -3);
    EXPECT_EQ(t.colouredSprite->getColor(), engine::Color3B(0, 0, 255));
    ASSERT_EQ(scene->history.size(), 2u);
    EXPECT_EQ(scene->history[1].colourValue, -3);

    // A second wrong tile, then the right colour on the first one lowers the count.
    ASSERT_TRUE(tap(1, 0, 2));
    // Cell (0, 2) belongs to colour 2, so tapping it with 1 is the second error.
    EXPECT_EQ(scene->errorCount, 2);
    ASSERT_TRUE(tap(1, 0, 0));
    EXPECT_EQ(scene->errorCount, 1);
    EXPECT_EQ(hud()->getErrorCount(), 1);
    EXPECT_EQ(applied(0, 0), 1);
    EXPECT_EQ(t.colouredSprite->getOpacity(), 255);
    EXPECT_EQ(t.colouredSprite->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(lastGetData(), (JavaArgs{1, false, 1.0f / 6, 1, 1}));
    // The four records are -2, -3 and 1 on cell (0, 0) and -1 on cell (0, 2); mending a tile adds
    // a step and removes none.
    EXPECT_EQ(scene->history.size(), 4u);
}

// A refused step must return false and leave no trace: no report, no count, no history record. One
// good tap is made first, so the expected count and history size are 1, not 0.
TEST_F(Colouring, StepsThatColourNothing) {
    open();
    ASSERT_TRUE(tap(1, 0, 0));
    java->clearCalls();
    struct Case {
        const char* what;
        std::function<bool()> step;
    };
    // The steps share one scene and run in this order, so each builds on the state left before it.
    // The far point, for example, is tried with colour 1 still selected, and its coordinates of
    // 1e30 are beyond the range of an int. The last case sets beganTouchCount back to 1, so that
    // the moved count alone causes the refusal. Cell (0, 1) is an open tile of colour 1: had
    // selecting 0 been ignored, colour 1 would have stayed selected and the tap would have
    // coloured it.
    const Case cases[] = {
        {"outside the grid", [&] { scene->setClickColor(1); return scene->clickTile(engine::Vec2(-5000, -5000)); }},
        {"far outside", [&] { return scene->clickTile(engine::Vec2(1e30f, 1e30f)); }},
        {"a margin place", [&] { scene->setClickColor(1); return scene->clickTile(worldOf(scene, 0, 0)); }},
        {"a tile already coloured", [&] { return tap(1, 0, 0); }},
        {"no colour selected", [&] { return tap(0, 0, 1); }},
        {"two fingers began", [&] { scene->beganTouchCount = 2; return tap(1, 0, 1); }},
        {"two fingers moved", [&] { scene->beganTouchCount = 1; scene->movedTouchCount = 2; return tap(1, 0, 1); }},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.step()) << c.what;
        // The flag has to be down again on the refused paths too, not just after a successful
        // step.
        EXPECT_FALSE(scene->clickInProgress) << c.what;
    }
    EXPECT_EQ(getDataCalls().size(), 0u);
    EXPECT_EQ(scene->colouredCount, 1);
    EXPECT_EQ(scene->history.size(), 1u);
    // Colour numbers outside the palette are not selected.
    scene->movedTouchCount = 0;
    scene->setClickColor(2);
    // The palette has colours 1 to 3, so 4 is the first number above it. Each bad number leaves
    // the earlier choice of 2 in place.
    for (int bad : {4, 99, -1}) scene->setClickColor(bad);
    EXPECT_EQ(scene->selectedColour, 2);
}

TEST_F(Colouring, HighlightShowsTheOpenTilesOfTheSelectedColour) {
    open();
    scene->setClickColor(1);
    // Colour 1 stands at file cells (0, 0), (0, 1) and (1, 2), none of them coloured yet.
    EXPECT_EQ(scene->highlightedPlaces.size(), 3u);
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 2}}) {
        const engine::BatchSprite* h = tile(r, c).highlightSprite;
        EXPECT_TRUE(h->isVisible());
        EXPECT_EQ(h->getColor(), engine::Color3B(0, 0, 0));
        EXPECT_EQ(h->getOpacity(), 51);
    }
    EXPECT_FALSE(isShown(tile(0, 2).highlightSprite));

    // Grid place (6, 5) is file cell (0, 0). Its highlight goes with the tap itself; the list is
    // counted after selecting again, when it holds the two tiles still open.
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 6, 5)));
    EXPECT_FALSE(isShown(tile(0, 0).highlightSprite));
    scene->setClickColor(1);
    EXPECT_EQ(scene->highlightedPlaces.size(), 2u);

    // Changing the colour must also hide the old highlights: (0, 1) is still an open tile of
    // colour 1, yet it is no longer shown.
    scene->setClickColor(2);
    EXPECT_FALSE(isShown(tile(0, 1).highlightSprite));
    EXPECT_TRUE(isShown(tile(0, 2).highlightSprite));
    EXPECT_TRUE(isShown(tile(1, 0).highlightSprite));
    EXPECT_EQ(scene->highlightedPlaces.size(), 2u);
    EXPECT_EQ(scene->selectedTint, engine::Color3B(0, 255, 0));
}

TEST_F(Colouring, FinishingTheSelectedColourMovesTheHudToTheNextOne) {
    open();
    // The selection comes from the HUD here, and the taps go straight to clickTile. tap() would
    // select a colour before each step and hide whether the HUD moved on by itself.
    hud()->setSelectedColorBlock();
    EXPECT_EQ(scene->selectedColour, 1);
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 6, 5)));
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 6, 6)));
    // Grid places (6, 5), (6, 6) and (7, 7) are the three tiles of colour 1, so this tap finishes
    // it and the selection passes to colour 2.
    ASSERT_TRUE(scene->clickTile(worldOf(scene, 7, 7)));
    EXPECT_EQ(hud()->getDoneColours(), std::set<int>{1});
    EXPECT_EQ(scene->selectedColour, 2);
    EXPECT_EQ(hud()->getSelectedColour(), 2);
}

TEST_F(Colouring, CompletingAPictureGrantsGoldAndScoreOncePerSaveName) {
    // 250 tiles of one colour: one gold per hundred tiles.
    std::vector<std::string> rows(10, "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
    const std::string file = writePicture("g.txt", tiletest::pictureText(rows, {"336699"}));
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string weekKey = "_week_" + currentWeekKey(0);

    // Colours the whole one-colour picture and checks the report just before the end. It works on
    // a copy of the place list, so the loop does not depend on what the taps do to the scene's own
    // list.
    auto colourAll = [&](GameMainScene* s) {
        s->setClickColor(1);
        const std::vector<int32_t> places = s->placesByColour[1];
        for (size_t i = 0; i < places.size(); ++i) {
            const int place = places[i];
            // A place is a row-major index, so dividing by the column count gives the row and the
            // remainder gives the column.
            EXPECT_TRUE(s->clickTile(worldOf(s, place / s->gridColumns(), place % s->gridColumns())));
            // True at i = 248, when 249 of the 250 tiles are done. Adding 2 to i avoids
            // subtracting from an unsigned size, which would wrap round for a list of fewer than
            // two places.
            if (i + 2 == places.size()) {
                EXPECT_EQ(lastGetData(), (JavaArgs{1, false, 249.0f / 250, 0, 249}));
            }
        }
    };

    GameMainScene* first = openScene(file, "gold250");
    ASSERT_EQ(first->tileCount, 250);
    EXPECT_EQ(data->gold, 100);
    // The view is moved and scaled away from its home first; otherwise the check that completion
    // brings it back would pass without anything having happened.
    first->setTileMapPosition(40, 50, false);
    first->baseLayer->setScale(0.9f);
    colourAll(first);
    EXPECT_TRUE(first->completed);
    EXPECT_TRUE(first->isPictureComplete());
    EXPECT_EQ(lastGetData(), (JavaArgs{1, true, 1.0f, 0, 250}));
    // 250 tiles give 250 / 100 = 2 whole gold pieces, the remainder being dropped: 100 + 2 = 102.
    EXPECT_EQ(data->gold, 102);
    EXPECT_EQ(data->kv->get<int>("gold250", 0), 2);
    // The default is the opposite of the expected value, so the check passes only if false was
    // really stored and fails if the key is missing.
    EXPECT_FALSE(data->kv->get<bool>("gold250double", true));
    EXPECT_TRUE(settings->getBoolForKey("gold250", false));
    EXPECT_EQ(settings->getIntegerForKey(weekKey, 0), 250);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 250);
    EXPECT_EQ(settings->getIntegerForKey("gold250_imgScore", 0), 250);
    // The view went back to the whole picture.
    EXPECT_FLOAT_EQ(first->baseLayer->getScale(), first->fitScale);
    EXPECT_FLOAT_EQ(first->colouredLayer->getScale(), first->fitScale);
    EXPECT_EQ(first->baseLayer->getPosition(), first->homePosition);

    // What was stored survives a restart of the process.
    EXPECT_TRUE(testing_support::fileExists(data->kv->pathForKey("gold250")));
    // Both stores are read again, so the checks that follow see what was saved, not values left in
    // memory.
    settings->reload();
    data->reload();
    EXPECT_EQ(data->gold, 102);
    EXPECT_EQ(data->getWeekScore(), 250);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 250);
    EXPECT_TRUE(settings->getBoolForKey("gold250", false));

    // The same picture finished again: no gold, no score.
    GameMainScene* again = openScene(file, "gold250");
    // The tiles can all be coloured again under the same save name; just the reward is withheld,
    // because the finished flag is already set.
    colourAll(again);
    EXPECT_TRUE(again->completed);
    EXPECT_EQ(data->gold, 102);
    EXPECT_EQ(settings->getIntegerForKey(weekKey, 0), 250);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 250);

    // Another save name earns its own.
    GameMainScene* other = openScene(file, "other");
    colourAll(other);
    // The same file under a new save name counts as a new picture: gold 102 + 2, scores 250 + 250.
    EXPECT_EQ(data->gold, 104);
    EXPECT_EQ(settings->getIntegerForKey(weekKey, 0), 500);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 500);

    // A find picture's progress is a number under its key, which is also its save name: a
    // picture left half coloured is still counted once it is finished.
    settings->setFloatForKey("findpic", 0.5f);
    GameMainScene* found = openScene(file, "findpic");
    colourAll(found);
    EXPECT_EQ(settings->getIntegerForKey("_All_", 0), 750);
    EXPECT_TRUE(settings->isFlagSetForKey("findpic"));
}

TEST_F(Colouring, DrawingTimeAddsThisVisitToTheStoredTime) {
    engine::UserDefault::getInstance()->setIntegerForKey("timed_drawColorTime", 100);
    open("timed");
    // Opening a picture does not start the clock; the first coloured tile does, and it loads the
    // stored time as the base.
    EXPECT_EQ(scene->drawingStart, 0);
    ASSERT_TRUE(tap(1, 0, 0));
    EXPECT_NE(scene->drawingStart, 0);
    EXPECT_EQ(scene->drawingBase, 100);
    const int stored = engine::UserDefault::getInstance()->getIntegerForKey("timed_drawColorTime", 0);
    // The saved value is the base of 100 plus the time since the first tap. The upper bound leaves
    // room for the clock to tick during the test.
    EXPECT_GE(stored, 100);
    EXPECT_LE(stored, 102);
}

TEST_F(Colouring, PicturesFromTheFindMissionReportToTheMission) {
    FindExternInterface* find = FindExternInterface::getInstance();
    // This flag redirects the progress reports: the mission object receives them, and the host
    // gets no getData call, not even on completion.
    find->fromFind = true;
    open("findpic");
    ASSERT_TRUE(tap(1, 0, 0));
    EXPECT_TRUE(getDataCalls().empty());
    EXPECT_FLOAT_EQ(find->progress, 1.0f / 6);
    EXPECT_FALSE(find->finished);
    const std::string folder = writable + "_QEL_FINDSCENE";
    // The folder appears on completion, not on the first step, so it is checked both before and
    // after the other five tiles.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist(folder));
    // With (0, 0) done, these are the five tiles left, each tapped with its own colour, so the
    // last one completes the picture.
    for (auto [k, r, c] : {std::tuple{1, 0, 1}, {1, 1, 2}, {2, 0, 2}, {2, 1, 0}, {3, 1, 1}}) ASSERT_TRUE(tap(k, r, c));
    EXPECT_TRUE(find->finished);
    EXPECT_FLOAT_EQ(find->progress, 1.0f);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist(folder));
    EXPECT_TRUE(getDataCalls().empty());
}

TEST_F(Colouring, ErrorFinderZoomsToEachWrongTileInTurnOrSaysThereIsNone) {
    open();
    scene->findError();
    auto toasts = java->callsTo("toast");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].classPath, "org/qel/host/SdkBridge");
    EXPECT_EQ(toasts[0].descriptor, "(Ljava/lang/String;)V");
    EXPECT_EQ(toasts[0].args, (JavaArgs{"Congratulations, No error"}));
    // A cursor of -1 means that no wrong tile is selected.
    EXPECT_EQ(scene->errorCursor, -1);

    // One wrong tile: every search finds it.
    ASSERT_TRUE(tap(1, 0, 2));  // grid (6, 7)
    const int first = scene->placeIndex(6, 7);
    scene->findError();
    EXPECT_EQ(scene->errorCursor, first);
    step(20);  // the 0.3 s zoom
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->maxScale);
    // The picture is spread over several layers that must share scale and position, or numbers,
    // highlights and colours would drift off their tiles.
    for (engine::SpriteBatchNode* layer : {scene->numberLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()}) {
        EXPECT_FLOAT_EQ(layer->getScale(), scene->maxScale);
        EXPECT_EQ(layer->getPosition(), scene->baseLayer->getPosition());
    }
    // The wrong tile stands at the holder's origin, the numbers are shown.
    const engine::Vec2 inHolder = scene->pictureHolder->convertToNodeSpace(worldOf(scene, 6, 7));
    EXPECT_NEAR(inHolder.x, 0, 0.01);
    EXPECT_NEAR(inHolder.y, 0, 0.01);
    EXPECT_TRUE(scene->numberLayer->isVisible());
    EXPECT_EQ(scene->numberLayer->getOpacity(), 255);
    // The search goes on from the cursor and wraps round, so with a single wrong tile it comes
    // back to the same one.
    scene->findError();
    EXPECT_EQ(scene->errorCursor, first);

    // Two wrong tiles: in turn, in row-major order.
    ASSERT_TRUE(tap(2, 1, 1));  // grid (7, 6)
    // On the 13-column grid, place (6, 7) has index 6 x 13 + 7 = 85 and (7, 6) has 97. From 85 the
    // search moves on to 97, then wraps back to 85.
    const int second = scene->placeIndex(7, 6);
    scene->findError();
    EXPECT_EQ(scene->errorCursor, second);
    scene->findError();
    EXPECT_EQ(scene->errorCursor, first);
    step(20);
    EXPECT_EQ(java->callsTo("toast").size(), 1u);

    // Mended: none left.
    ASSERT_TRUE(tap(2, 0, 2));
    ASSERT_TRUE(tap(3, 1, 1));
    scene->findError();
    EXPECT_EQ(scene->errorCursor, -1);
    EXPECT_EQ(java->callsTo("toast").size(), 2u);
}

// A step is dropped when it repeats the latest record, whatever its two flags are. Values 3, 3,
// -3, 3 at one place leave 3, -3, 3: the last one equals the first but differs from the record
// just before it, so it is kept.
TEST_F(Colouring, HistoryRuleAndTheUncalledReport) {
    open();
    scene->reportData(1, 2, 3, false, false);
    scene->reportData(1, 2, 3, true, true);   // same place and value: not recorded
    scene->reportData(1, 2, -3, false, false);
    scene->reportData(1, 2, 3, false, false);
    ASSERT_EQ(scene->history.size(), 3u);
    EXPECT_EQ(scene->history[1].colourValue, -3);
    EXPECT_EQ(scene->history[2].colourValue, 3);
}
