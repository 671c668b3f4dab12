// Progress files of a tile picture, byte for byte; the triggers that write them; restoring (twice),
// deleting, restarting; corrupt, stale and half-written files; the replay of the history.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "TileTestSupport.h"
#include "engine/base/PropertyList.h"
#include "engine/core/Director.h"
#include "engine/platform/HostGlue.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/AppDelegate.h"
#include "shell/GameDataManager.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TilePictureOpener.h"

namespace {

// The files are compared byte for byte, so every blank and line feed in here counts. The
// dictionary cases further down build on the same text.
const char* kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// The property-list text of an array of strings, as the files hold it.
std::string plistOfStrings(const std::vector<std::string>& strings) {
    // The strings are inserted without XML escaping, so they must not hold characters such as "<"
    // or "&". An empty list still gives the opening and closing array lines.
    std::string text = kHeader;
    text += "<array>\n";
    for (const std::string& s : strings) text += "\t<string>" + s + "</string>\n";
    text += "</array>\n</plist>\n";
    return text;
}

// A row string of n numbers, each followed by a blank.
std::string rowText(const std::vector<int>& values) {
    std::string text;
    // The blank after the last number belongs to the format: {5, 5, 2} gives "5 5 2 ", not "5 5
    // 2".
    for (int v : values) text += std::to_string(v) + " ";
    return text;
}

// 10 x 10 picture, so the grid is 20 x 20 and file cell (r, c) is grid place (r + 5, c + 5).
// Colour 1 everywhere but file cells (0, 0) = 2 and (0, 1) = 3.
std::vector<std::string> pictureRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 10; ++r) {
        std::string row;
        for (int c = 0; c < 10; ++c) {
            // Row 0 becomes "2 3 1 1 1 1 1 1 1 1" and the other rows hold ten times 1. That makes
            // 98 tiles of colour 1 and one each of colours 2 and 3, numbers which later tests
            // count on.
            const char* cell = r == 0 && c == 0 ? "2" : r == 0 && c == 1 ? "3" : "1";
            row += (c ? " " : "") + std::string(cell);
        }
        rows.push_back(row);
    }
    return rows;
}

// Everything a restore rebuilds, to compare two states.
struct Snapshot {
    // The sign carries the verdict: 2 is a tile rightly coloured with 2, -2 one wrongly coloured
    // with 2, and 0 one that is not coloured.
    std::vector<int32_t> applied;
    std::vector<uint8_t> done;
    std::vector<std::tuple<bool, bool, bool, int, int, int, int>> sprites;  // base, number, coloured shown; opacity; rgb
    int errorCount, colouredCount;
    float progress;
    // The scene and GameDataManager each keep counts per colour. Both are taken, so a restore that
    // adds to only one of them is noticed.
    std::map<int, int> doneCounts, dataDoneCounts;
    std::map<int, bool> colourComplete;
    std::vector<std::tuple<int, int, int, bool, bool>> history;
    bool completed;
    engine::Vec2 home, position;

    // Copies values and keeps no sprite pointers, so a snapshot can still be compared after its
    // scene has been replaced.
    static Snapshot of(const GameMainScene& s) {
        Snapshot n;
        n.applied = s.appliedColours;
        n.done = s.doneFlags;
        for (const GameMainScene::TileData& t : s.tiles) {
            // Places in the margin have no tile and are skipped, so an index into sprites is not a
            // grid index.
            if (!t.baseSprite) continue;
            // A tile never coloured has no coloured sprite: it reads as a hidden, untouched one.
            const engine::Color3B c = t.colouredSprite ? t.colouredSprite->getColor() : engine::Color3B::white();
            n.sprites.emplace_back(t.baseSprite->isVisible(), t.numberSprite->isVisible(), isShown(t.colouredSprite),
                                   t.colouredSprite ? t.colouredSprite->getOpacity() : 255, c.r, c.g, c.b);
        }
        n.errorCount = s.errorCount;
        n.colouredCount = s.colouredCount;
        n.progress = s.progress;
        n.doneCounts = {s.doneCounts.begin(), s.doneCounts.end()};
        const auto& data = qel::GameDataManager::getInstance()->colourDoneCounts;
        n.dataDoneCounts = {data.begin(), data.end()};
        n.colourComplete = s.colourComplete;
        for (const GameMainScene::ColourData& d : s.history) n.history.emplace_back(d.row, d.column, d.colourValue, d.flagA, d.flagB);
        n.completed = s.completed;
        n.home = s.homePosition;
        n.position = s.baseLayer->getPosition();
        return n;
    }
    bool operator==(const Snapshot& o) const {
        // Both lists must name the same members in the same order. A member added to the struct
        // takes part in the comparison only once it stands in both.
        return std::tie(applied, done, sprites, errorCount, colouredCount, progress, doneCounts, dataDoneCounts, colourComplete,
                        history, completed, home, position) ==
               std::tie(o.applied, o.done, o.sprites, o.errorCount, o.colouredCount, o.progress, o.doneCounts, o.dataDoneCounts,
                        o.colourComplete, o.history, o.completed, o.home, o.position);
    }
};

// Each test opens the picture under a save name of its own, colours places with paint(), and then
// reads the written files or opens the same name again to see what comes back. The save name is
// the link between the two: the grid, the wrong count and the history lie in three files that
// share it and differ in their suffix. A test can also put its own text into those files, which
// has to happen before open(), since opening restores them.
struct Progress : tiletest::TileTest {
    GameMainScene* scene = nullptr;
    std::string picture;

    void SetUp() override {
        TileTest::SetUp();
        picture = writePicture("p.txt", tiletest::pictureText(pictureRows(), {"FF0000", "00FF00", "0000FF"}));
    }
    // Opens the picture the way the host does (restore included).
    GameMainScene* open(const std::string& saveName, bool deleteSave = false) {
        // The member scene follows the picture opened last; a pointer taken before this call
        // belongs to the scene being replaced.
        scene = qel::openTilePicture(picture, saveName, deleteSave, 100, 200, 5, 360, 1280, 0.5f);
        step();
        return scene;
    }
    // No separator is put in, so writable has to end with one.
    std::string file(const std::string& saveName, const char* suffix) const { return writable + saveName + suffix; }
    std::string read(const std::string& saveName, const char* suffix) const {
        return testing_support::readFile(file(saveName, suffix));
    }
    // Taps grid place (r, c) with colour k through the colouring step.
    bool paint(int k, int r, int c) {
        // Selects colour k and leaves it selected, which matters to tests that look at the
        // selection or the highlights. The result is true for a wrong colour as well, so it tells
        // that the place took the colour, not that the colour was right.
        scene->setClickColor(k);
        return scene->colourPlace_(r, c);
    }
    // Neither this nor tile() checks its arguments: the place must lie in the 20 x 20 grid.
    int applied(int r, int c) const { return scene->appliedColours[size_t(scene->placeIndex(r, c))]; }
    const GameMainScene::TileData& tile(int r, int c) const { return *scene->tileAt(r, c); }
    // Rows of the 20 x 20 grid file with the given places set.
    static std::vector<std::string> gridRows(const std::map<std::pair<int, int>, int>& set) {
        // Places not named stay 0. With (5, 5) set to 2, row 5 reads five zeros, a 2 and fourteen
        // zeros. A column must be below 20, as it indexes the row unchecked, while a row outside 0
        // to 19 matches nothing and is left out.
        std::vector<std::string> rows;
        for (int r = 0; r < 20; ++r) {
            std::vector<int> values(20, 0);
            for (const auto& [place, value] : set)
                if (place.first == r) values[size_t(place.second)] = value;
            rows.push_back(rowText(values));
        }
        return rows;
    }
};

}  // namespace

// ---- formats ---------------------------------------------------------------------------------------

TEST_F(Progress, TheGridFileHoldsOneStringPerRowOfTheSquareGrid) {
    open("fmt");
    ASSERT_EQ(scene->gridRows(), 20);
    // The three colours are the tiles' own, so the values are stored as positive numbers and the
    // wrong count is 0.
    ASSERT_TRUE(paint(2, 5, 5));
    ASSERT_TRUE(paint(3, 5, 6));
    ASSERT_TRUE(paint(1, 6, 5));
    scene->saveToXML();
    EXPECT_EQ(read("fmt", ".xml"), plistOfStrings(gridRows({{{5, 5}, 2}, {{5, 6}, 3}, {{6, 5}, 1}})));
    EXPECT_EQ(read("fmt", ".xml_w.xml"), "0");
    EXPECT_EQ(read("fmt", ".xml_r.xml"), plistOfStrings({"5 5 2 0 0 ", "5 6 3 0 0 ", "6 5 1 0 0 "}));
}

TEST_F(Progress, AHistoryRecordIsFiveNumbersEachFollowedByABlank) {
    open("rec");
    // The record goes straight into the history without colouring a tile. This shows that a
    // negative colour keeps its sign and that false flags are written as 0.
    scene->reportData(4, 7, -3, false, false);
    scene->saveToXML();
    EXPECT_EQ(read("rec", ".xml_r.xml"), plistOfStrings({"4 7 -3 0 0 "}));
}

TEST_F(Progress, TheWrongCountFileHoldsTheNumberAlone) {
    open("wc");
    ASSERT_TRUE(paint(2, 6, 6));
    ASSERT_TRUE(paint(3, 7, 7));
    // Place (6, 6) goes from -2 to -3. The count is of places that are wrong now, not of wrong
    // taps, so three taps give 2.
    ASSERT_TRUE(paint(3, 6, 6));  // still one wrong tile there
    scene->saveToXML();
    EXPECT_EQ(read("wc", ".xml_w.xml"), "2");
    EXPECT_EQ(read("wc", ".xml"), plistOfStrings(gridRows({{{6, 6}, -3}, {{7, 7}, -3}})));
}

TEST_F(Progress, SavingAnEmptyHistoryLeavesTheHistoryFileAsItWas) {
    // This text is no property list, so nothing is restored from it and the history starts empty.
    // Any write by the save would replace it and be noticed.
    testing_support::writeFile(file("eh", ".xml_r.xml"), "kept as it was");
    open("eh");
    ASSERT_TRUE(scene->history.empty());
    scene->saveToXML();
    EXPECT_EQ(read("eh", ".xml_r.xml"), "kept as it was");
    // The grid file shows that the save did run and left out the history alone.
    EXPECT_TRUE(testing_support::fileExists(file("eh", ".xml")));
}

// ---- when the files are written --------------------------------------------------------------------

TEST_F(Progress, EveryTriggerWritesTheFiles) {
    installApplication();  // the host's background handler
    struct Case {
        const char* what;
        // The fixture is passed in because the scene is opened anew for each case, after this
        // table has been built.
        std::function<void(Progress&)> trigger;
    };
    const Case cases[] = {
        {"going to the background",
         [](Progress&) {
             engine::HostGlue::enterBackground();
             engine::HostGlue::enterForeground();
         }},
        {"replaced by another scene",
         [](Progress& t) {
             engine::Director::getInstance()->replaceScene(engine::Scene::create());
             t.step();
         }},
        {"the engine shut down", [](Progress&) { engine::Director::getInstance()->end(); }},
        {"the host's saveToXML (the back button's too)", [](Progress& t) { t.scene->saveToXML(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case that shuts the engine down is followed by another one, so the loop is started
        // again and a frame set where the view is gone.
        engine::Director::getInstance()->startAnimation();
        if (!engine::Director::getInstance()->getOpenGLView()) setFrame(720, 1280);
        // With a name for each case, files written by an earlier trigger cannot pass for the work
        // of this one.
        const std::string name = "trig" + std::to_string(n++);
        open(name);
        ASSERT_TRUE(scene->hasGrid());
        ASSERT_TRUE(paint(1, 9, 9));
        ASSERT_FALSE(testing_support::fileExists(file(name, ".xml")));
        // Only the files are looked at from here on, since some triggers take the scene away.
        c.trigger(*this);
        EXPECT_EQ(read(name, ".xml"), plistOfStrings(gridRows({{{9, 9}, 1}})));
        EXPECT_EQ(read(name, ".xml_w.xml"), "0");
        EXPECT_EQ(read(name, ".xml_r.xml"), plistOfStrings({"9 9 1 0 0 "}));
    }
}

TEST_F(Progress, CompletingThePictureSaves) {
    open("done");
    // Gives each tile its own colour and skips the margin, where the colour is 0. The last tile
    // completes the picture, and that alone has to write the files: the test never calls
    // saveToXML().
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            if (tile(r, c).colour) paint(tile(r, c).colour, r, c);
    ASSERT_TRUE(scene->completed);
    std::map<std::pair<int, int>, int> all;
    // Ten cells behind a margin of five places fill rows and columns 5 to 14; the rest of the file
    // stays 0.
    for (int r = 5; r < 15; ++r)
        for (int c = 5; c < 15; ++c) all[{r, c}] = tile(r, c).colour;
    EXPECT_EQ(read("done", ".xml"), plistOfStrings(gridRows(all)));
    EXPECT_EQ(read("done", ".xml_w.xml"), "0");
}

// ---- restoring -------------------------------------------------------------------------------------

TEST_F(Progress, ReopeningRestoresColoursWrongTilesErrorsAndHomeAndASecondRestoreChangesNothing) {
    open("re");
    // Six steps leave three right tiles, (6, 5), (5, 5) and (7, 7), and two wrong ones, (6, 6) and
    // (8, 8). The history keeps all six records, including the wrong one on (7, 7) that was
    // coloured over.
    ASSERT_TRUE(paint(1, 6, 5));
    ASSERT_TRUE(paint(2, 5, 5));
    ASSERT_TRUE(paint(2, 6, 6));  // wrong
    ASSERT_TRUE(paint(3, 7, 7));  // wrong, then right
    ASSERT_TRUE(paint(1, 7, 7));
    ASSERT_TRUE(paint(3, 8, 8));  // wrong
    const auto history = Snapshot::of(*scene).history;
    // Moves the picture away from where a reopened scene is expected, so a position carried over
    // would show in the home checks below.
    scene->setTileMapPosition(55, 66, true);

    // The host opens the same picture again: the old scene saves first.
    GameMainScene* old = scene;
    open("re");
    ASSERT_NE(scene, old);
    EXPECT_EQ(applied(6, 5), 1);
    EXPECT_EQ(applied(5, 5), 2);
    EXPECT_EQ(applied(7, 7), 1);
    EXPECT_EQ(applied(6, 6), -2);
    EXPECT_EQ(applied(8, 8), -3);
    EXPECT_EQ(scene->errorCount, 2);
    EXPECT_EQ(scene->colouredCount, 3);
    // Only right tiles count: 3 of the 100 tiles, with the two wrong ones left out.
    EXPECT_FLOAT_EQ(scene->progress, 3.0f / 100);
    EXPECT_TRUE(scene->doneFlags[size_t(scene->placeIndex(7, 7))]);
    EXPECT_FALSE(scene->doneFlags[size_t(scene->placeIndex(6, 6))]);
    // Right tiles fully coloured; wrong tiles tinted at opacity 50 with their number still shown.
    EXPECT_TRUE(isShown(tile(5, 5).colouredSprite));
    EXPECT_EQ(tile(5, 5).colouredSprite->getOpacity(), 255);
    EXPECT_EQ(tile(5, 5).colouredSprite->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_FALSE(tile(5, 5).baseSprite->isVisible());
    EXPECT_TRUE(isShown(tile(6, 6).colouredSprite));
    EXPECT_EQ(tile(6, 6).colouredSprite->getOpacity(), 50);
    EXPECT_EQ(tile(6, 6).colouredSprite->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_TRUE(tile(6, 6).numberSprite->isVisible());
    EXPECT_EQ(Snapshot::of(*scene).history, history);
    // Home is (0, 0), whatever the host passed; the HUD knows the count and picked a colour.
    EXPECT_EQ(scene->homePosition, engine::Vec2(0, 0));
    EXPECT_EQ(scene->baseLayer->getPosition(), engine::Vec2(0, 0));
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->getErrorCount(), 2);
    EXPECT_EQ(scene->selectedColour, 1);
    // Colour 1 is done on (6, 5) and (7, 7).
    EXPECT_EQ(qel::GameDataManager::getInstance()->colourDoneCounts[1], 2);
    EXPECT_FALSE(scene->completed);

    // Opening has already restored once, so the calls below read the files into a scene that is
    // filled. Each restore has to replace what is there: one that added to it would turn the 2
    // errors into 4 and double the history.
    const Snapshot first = Snapshot::of(*scene);
    scene->readFormXML();
    EXPECT_TRUE(Snapshot::of(*scene) == first);
    scene->readFormXML();
    EXPECT_TRUE(Snapshot::of(*scene) == first);
    // The HUD holds an error count of its own, which the snapshot does not cover.
    EXPECT_EQ(hud->getErrorCount(), 2);
}

TEST_F(Progress, ACompletePictureRestoresAsComplete) {
    open("full");
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 20; ++c)
            if (tile(r, c).colour) paint(tile(r, c).colour, r, c);
    // Read after the picture has been completed, so gold granted for that is already included and
    // only a second grant would change the number.
    const int gold = qel::GameDataManager::getInstance()->gold;
    open("full");
    // The two differ on purpose here: isPictureComplete() answers from the restored tiles, while
    // the flag completed stays false after a restore.
    EXPECT_TRUE(scene->isPictureComplete());
    EXPECT_FALSE(scene->completed);  // the restore neither completes nor grants gold
    EXPECT_EQ(qel::GameDataManager::getInstance()->gold, gold);
    EXPECT_TRUE(qel::GameDataManager::getInstance()->mainForm->isShowingCompletion());
}

TEST_F(Progress, DeleteSaveStartsAFreshPictureButKeepsTheHistory) {
    open("ds");
    ASSERT_TRUE(paint(1, 6, 5));
    ASSERT_TRUE(paint(2, 6, 6));
    scene->saveToXML();
    // A number that is neither 0 nor the default -1 used below, so the later check can tell a
    // reset value from one left alone and from a missing key.
    engine::UserDefault::getInstance()->setIntegerForKey("ds_drawColorTime", 99);
    open("ds", true);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("ds_drawColorTime", -1), 0);
    EXPECT_EQ(applied(6, 5), 0);
    EXPECT_EQ(applied(6, 6), 0);
    EXPECT_EQ(scene->errorCount, 0);
    EXPECT_EQ(scene->colouredCount, 0);
    // The history and wrong-count files stay, and the history comes back with the restore.
    EXPECT_EQ(scene->history.size(), 2u);
    // The file still says 1 while the scene counts 0 errors, so the count of an opened picture
    // does not come from this file.
    EXPECT_EQ(read("ds", ".xml_w.xml"), "1");
    // The scene being replaced saves as it goes, yet the grid file must not be back once the fresh
    // picture is open.
    EXPECT_FALSE(testing_support::fileExists(file("ds", ".xml")));
}

TEST_F(Progress, RestartClearsTheColouringKeepsTheHistoryAndTellsTheHost) {
    open("rs");
    ASSERT_TRUE(paint(1, 6, 5));
    ASSERT_TRUE(paint(2, 5, 5));
    ASSERT_TRUE(paint(3, 6, 6));  // wrong
    engine::UserDefault::getInstance()->setIntegerForKey("rs_drawColorTime", 77);
    // Drops the calls made while opening and colouring, so that exactly one onRestartGame can be
    // expected below.
    java->clearCalls();
    scene->restart();

    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 20; ++c) {
            EXPECT_EQ(applied(r, c), 0);
            const GameMainScene::TileData& t = tile(r, c);
            // Places without a tile count as done from the start: (0, 0) has flag 1, while (5, 5)
            // goes back to 0.
            EXPECT_EQ(scene->doneFlags[size_t(scene->placeIndex(r, c))], t.colour ? 0 : 1);
            // Margin places have no sprites, so the checks below must not reach them.
            if (!t.colour) continue;
            EXPECT_TRUE(t.baseSprite->isVisible());
            EXPECT_TRUE(t.numberSprite->isVisible());
            EXPECT_FALSE(isShown(t.colouredSprite));
        }
    }
    EXPECT_EQ(scene->errorCount, 0);
    EXPECT_EQ(scene->colouredCount, 0);
    EXPECT_EQ(scene->progress, 0);
    EXPECT_FALSE(scene->completed);
    EXPECT_TRUE(scene->doneCounts.empty());
    EXPECT_TRUE(qel::GameDataManager::getInstance()->colourDoneCounts.empty());
    EXPECT_EQ(scene->history.size(), 3u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("rs_drawColorTime", -1), 0);
    // Saved at once: a clear grid, no wrong tile, the history kept.
    EXPECT_EQ(read("rs", ".xml"), plistOfStrings(gridRows({})));
    EXPECT_EQ(read("rs", ".xml_w.xml"), "0");
    // Records stand in the order of the steps, not of the places: (6, 5) comes before (5, 5).
    EXPECT_EQ(read("rs", ".xml_r.xml"), plistOfStrings({"6 5 1 0 0 ", "5 5 2 0 0 ", "6 6 -3 0 0 "}));
    // The HUD restarted (the host hears onRestartGame) and selected the first colour again.
    const auto restarts = java->callsTo("onRestartGame");
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0].classPath, "org/qel/host/HostActivity");
    EXPECT_EQ(restarts[0].descriptor, "()V");
    EXPECT_EQ(scene->selectedColour, 1);
    // All 100 tiles except (5, 5) and (5, 6), which have colours 2 and 3.
    EXPECT_EQ(scene->highlightedPlaces.size(), 98u);
    // New steps follow the earlier ones.
    ASSERT_TRUE(paint(1, 6, 5));
    EXPECT_EQ(scene->history.size(), 4u);
}

// A restart selects the first colour again: the colour highlighted before it keeps no highlight
// sprite on its tiles, so the next restart, or colouring one of them, reaches no sprite gone.
TEST_F(Progress, ARestartLeavesOnlyTheNewlySelectedColourHighlighted) {
    // The upper five rows are colour 1 and the lower five colour 2, so each colour has 50 tiles
    // and a highlight on the wrong half is easy to tell.
    std::vector<std::string> rows;
    for (int r = 0; r < 10; ++r) rows.push_back(r < 5 ? "1 1 1 1 1 1 1 1 1 1" : "2 2 2 2 2 2 2 2 2 2");
    picture = writePicture("halves.txt", tiletest::pictureText(rows, {"FF0000", "00FF00"}));
    open("halves");
    scene->setClickColor(2);
    ASSERT_EQ(scene->highlightedPlaces.size(), 50u);
    // The second round restarts from the state the first one left, which is where a highlight
    // sprite kept by mistake would be reached again.
    for (int round = 0; round < 2; ++round) {
        scene->restart();
        ASSERT_EQ(scene->selectedColour, 1);
        EXPECT_EQ(scene->highlightedPlaces.size(), 50u);
        for (const GameMainScene::TileData& t : scene->tiles) {
            // Margin places have colour 0 and are passed over; every other tile has a highlight
            // exactly when its colour is 1.
            if (t.colour > 0) EXPECT_EQ(t.highlightSprite != nullptr, t.colour == 1) << round;
        }
    }
    // This tile is file cell (9, 0), of colour 2, and was highlighted before the first restart.
    ASSERT_TRUE(paint(2, 14, 5));
    EXPECT_EQ(applied(14, 5), 2);
}

TEST_F(Progress, CorruptOrStaleFilesRestoreOnlyWhatPlayCanLeave) {
    struct Case {
        const char* what;
        std::string grid;      // file text; empty: no file
        std::string history;   // file text; empty: no file
        std::map<std::pair<int, int>, int> applied;  // expected non-zero places
        int errors;
        std::vector<std::tuple<int, int, int, bool, bool>> records;
    };
    // Grid place (5, 5) is colour 2, (5, 6) colour 3, the rest of rows and columns 5..14 colour 1.
    // Dropped: a right colour that is not the tile's own (6, 5), a tile marked wrong in its own
    // colour (6, 6), values on places without a tile, beyond the palette or beyond the int range.
    std::vector<std::string> odd = gridRows({{{5, 5}, 2}, {{5, 6}, 7}, {{6, 5}, 2}, {{6, 6}, -1}, {{2, 2}, 1}, {{3, 3}, -2}});
    // The nine values fall on columns 0 to 8. Columns 0 to 4 are margin and are dropped, column 5
    // is a right 1, columns 6 and 7 hold the two huge values and stay 0, and column 8 is a tile
    // wrongly coloured with 3. The missing columns stay 0.
    odd[7] = "1 1 1 1 1 1 99999999999999 -2147483648 -3 ";  // short row, huge values, a wrong tile
    odd[8] = "";
    odd.push_back("1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 ");  // rows beyond the grid
    // In the last case four of the nine history records survive. Dropped are "1 2" (too short),
    // rows 999 and -1 (off the grid), colour 7 (beyond the palette of 3) and a positive 2 on (6,
    // 5), whose own colour is 1. Kept are the wrong step -2, the record with its first flag set,
    // the wrong step on (2, 2) although no tile is there, and "x y z w v", whose words read as
    // zeros.
    const Case cases[] = {
        {"not a property list", "<<<", "garbage\x01\xff", {}, 0, {}},
        {"a dictionary root", std::string(kHeader) + "<dict><key>a</key><string>1 </string></dict></plist>\n",
         std::string(kHeader) + "<dict/></plist>\n", {}, 0, {}},
        {"truncated", plistOfStrings(gridRows({{{6, 5}, 1}})).substr(0, 200), plistOfStrings({"6 5 1 0 0 "}).substr(0, 150), {}, 0, {}},
        {"stale values",
         plistOfStrings(odd),
         plistOfStrings({"1 2", "999 5 1 0 0 ", "6 5 7 0 0 ", "6 5 2 0 0 ", "-1 0 1 0 0 ", "6 5 -2 0 0 ", "6 5 1 1 0 ",
                         "2 2 -1 0 0 ", "x y z w v "}) ,
         {{{5, 5}, 2}, {{7, 5}, 1}, {{7, 7}, 0}, {{7, 8}, -3}},
         1,
         {{6, 5, -2, false, false}, {6, 5, 1, true, false}, {2, 2, -1, false, false}, {0, 0, 0, false, false}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "bad" + std::to_string(n++);
        if (!c.grid.empty()) testing_support::writeFile(file(name, ".xml"), c.grid);
        if (!c.history.empty()) testing_support::writeFile(file(name, ".xml_r.xml"), c.history);
        open(name);
        ASSERT_TRUE(scene->hasGrid());
        for (int r = 0; r < 20; ++r) {
            for (int col = 0; col < 20; ++col) {
                auto it = c.applied.find({r, col});
                // A place missing from the map must be 0, so each value that was wrongly let
                // through shows up with its place.
                EXPECT_EQ(applied(r, col), it == c.applied.end() ? 0 : it->second) << r << "," << col;
            }
        }
        EXPECT_EQ(scene->errorCount, c.errors);
        EXPECT_EQ(Snapshot::of(*scene).history, c.records);
        // What was restored saves back cleanly.
        scene->saveToXML();
        // Opens what the scene has just written itself: the error count must come out the same
        // from the tidied files as from the odd ones.
        open(name);
        EXPECT_EQ(scene->errorCount, c.errors);
    }
}

TEST_F(Progress, AnInterruptedWriteKeepsThePreviousFile) {
    // In place before the save below, so that the message about the failed write is caught.
    testing_support::LogCapture log;
    open("cut");
    ASSERT_TRUE(paint(1, 6, 5));
    scene->saveToXML();
    const std::string before = read("cut", ".xml");
    ASSERT_TRUE(paint(1, 6, 7));
    // The header alone is longer than 100 bytes, so the write stops well before the first row.
    // Only this one write is cut; the files after it are written in full.
    engine::FileUtils::getInstance()->interruptNextWriteAfter(100);  // the grid file is written first
    scene->saveToXML();
    // The old text is there as a whole, with (6, 5) but without (6, 7): neither a shortened file
    // nor a mixture.
    EXPECT_EQ(read("cut", ".xml"), before);
    EXPECT_TRUE(log.contains("cut.xml"));
    // The other files were written; the next save replaces the grid file as usual.
    EXPECT_EQ(read("cut", ".xml_r.xml"), plistOfStrings({"6 5 1 0 0 ", "6 7 1 0 0 "}));
    scene->saveToXML();
    EXPECT_EQ(read("cut", ".xml"), plistOfStrings(gridRows({{{6, 5}, 1}, {{6, 7}, 1}})));
}

// ---- replay ----------------------------------------------------------------------------------------

TEST_F(Progress, TheReplayDrawsTenRecordsATickUpTo3000RecordsThenOneIn300) {
    open("rp");
    struct Case {
        size_t records;
        int perTick;
    };
    // The expected steps fit the number of records divided by 300 in whole numbers, with 10 as the
    // least: 600 gives 2 and so 10, 3001 gives 10, 3600 gives 12 and 6000 gives 20.
    for (const Case& c : {Case{25, 10}, Case{600, 10}, Case{3000, 10}, Case{3001, 10}, Case{3600, 12}, Case{6000, 20}}) {
        SCOPED_TRACE(c.records);
        scene->history.clear();
        // The history is filled directly, without colouring. The records run over rows 6 to 13 and
        // columns 5 to 14, all tiles of colour 1, and begin again after 80.
        for (size_t i = 0; i < c.records; ++i) scene->history.push_back({6 + int(i % 8), 5 + int(i / 8 % 10), 1, false, false});
        scene->showColourProcess();
        EXPECT_EQ(scene->replayPerTick, c.perTick);
        engine::Director* director = engine::Director::getInstance();
        director->mainLoop(0.008f);
        EXPECT_EQ(scene->replayIndex, 0);  // the first tick comes after 0.016 s
        director->mainLoop(0.008f);
        EXPECT_EQ(scene->replayIndex, c.perTick);
        director->mainLoop(0.016f);
        // With 25 records the index goes 10, 20 and then 25, as the last tick takes only the five
        // that remain.
        EXPECT_EQ(scene->replayIndex, std::min<int>(2 * c.perTick, int(c.records)));
        while (scene->replaying) director->mainLoop(0.016f);
        EXPECT_EQ(size_t(scene->replayIndex), c.records);
        EXPECT_EQ(scene->getActionByTag(0x52504c), nullptr);
    }
}

TEST_F(Progress, TheReplayRedrawsRightColoursLeavesWrongTilesGreyAndChangesNoState) {
    open("show");
    ASSERT_TRUE(paint(1, 6, 5));
    ASSERT_TRUE(paint(2, 5, 5));
    ASSERT_TRUE(paint(2, 6, 6));  // wrong
    // The last paint() left colour 2 selected. Choosing 1 here gives the check after the replay a
    // selection of its own to find again.
    scene->setClickColor(1);
    const Snapshot before = Snapshot::of(*scene);
    scene->showColourProcess();
    // All that follows up to the first mainLoop() is the starting picture, set at once by
    // showColourProcess(): half the fitted scale, numbers hidden, the home position and grey
    // tiles.
    EXPECT_TRUE(scene->replaying);
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->fitScale * 0.5f);
    EXPECT_EQ(scene->numberLayer->getOpacity(), 0);
    EXPECT_EQ(scene->baseLayer->getPosition(), scene->homePosition);
    for (auto place : {std::pair{6, 5}, std::pair{5, 5}, std::pair{6, 6}}) {
        EXPECT_TRUE(tile(place.first, place.second).baseSprite->isVisible());
        EXPECT_FALSE(isShown(tile(place.first, place.second).colouredSprite));
    }
    // Three records fit into one tick of ten, so the replay starts and ends within this frame.
    engine::Director::getInstance()->mainLoop(0.016f);
    EXPECT_FALSE(scene->replaying);
    EXPECT_TRUE(isShown(tile(6, 5).colouredSprite));
    EXPECT_TRUE(isShown(tile(5, 5).colouredSprite));
    EXPECT_EQ(tile(5, 5).colouredSprite->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_FALSE(isShown(tile(6, 6).colouredSprite));  // the wrong tile ends grey, without its number
    EXPECT_TRUE(tile(6, 6).baseSprite->isVisible());
    EXPECT_FALSE(tile(6, 6).numberSprite->isVisible());
    const Snapshot after = Snapshot::of(*scene);
    // The members are compared one by one because the sprites are meant to differ: the wrong tile
    // has lost its tint and number, while the state behind it stays.
    EXPECT_EQ(after.applied, before.applied);
    EXPECT_EQ(after.done, before.done);
    EXPECT_EQ(after.colouredCount, before.colouredCount);
    EXPECT_EQ(after.errorCount, before.errorCount);
    EXPECT_EQ(after.history, before.history);
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_FALSE(scene->highlightedPlaces.empty());
}

TEST_F(Progress, AfterARestartTheReplayShowsBothAttemptsAndTheEarlierOneFadesBack) {
    open("both");
    // Ten records fill exactly one tick, so the step made after the restart is drawn alone in the
    // second one.
    for (int c = 5; c < 15; ++c) ASSERT_TRUE(paint(1, 6, c));  // first attempt: 10 records
    scene->restart();
    ASSERT_TRUE(paint(1, 7, 5));
    ASSERT_EQ(scene->history.size(), 11u);
    scene->showColourProcess();
    engine::Director::getInstance()->mainLoop(0.016f);
    // The first tick redrew the first attempt's tiles.
    for (int c = 5; c < 15; ++c) EXPECT_TRUE(isShown(tile(6, c).colouredSprite)) << c;
    engine::Director::getInstance()->mainLoop(0.016f);
    ASSERT_FALSE(scene->replaying);
    EXPECT_TRUE(isShown(tile(7, 5).colouredSprite));
    // Those tiles are open now: they end grey, and the picture can still be completed.
    for (int c = 5; c < 15; ++c) {
        EXPECT_FALSE(isShown(tile(6, c).colouredSprite)) << c;
        // The replay showed these tiles coloured, but only their sprites changed; the applied
        // colours stay as the restart left them.
        EXPECT_EQ(applied(6, c), 0);
    }
    EXPECT_EQ(scene->colouredCount, 1);
    // A tile that the replay has shown and faded still takes its colour and raises the count from
    // 1 to 2.
    ASSERT_TRUE(paint(1, 6, 5));
    EXPECT_EQ(scene->colouredCount, 2);
}
