// The tutorial over the sample picture with the asset "guide.txt": fingers go through the engine's
// dispatcher in frame pixels on a 720 x 1280 frame, time moves in frame steps of 1/60 s, the host
// is a recording Java backend.
//
// The sample picture's grid is 50 x 50 (40 x 40 cells and a margin of 5). Its targets: colour 17
// (tap) around row 25, column 38, and colour 3 (drag) around row 25, column 25.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "support/GLTestSupport.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "shell/GameDataManager.h"
#include "shell/HostNatives.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/GuideForm.h"
#include "tile/MainForm.h"
#include "tile/TexManager.h"
#include "tile/TilePictureOpener.h"

using engine::Vec2;

namespace {

struct Cell {
    int row, column;
    bool operator==(const Cell& o) const { return row == o.row && column == o.column; }
};

// The cells the search finds for the sample's two targets, row by row (rows 24, 25, 26).
const std::vector<Cell> kTapCells = {{24, 37}, {24, 38}, {25, 36}, {25, 37}, {25, 38}, {26, 36}, {26, 37}, {26, 38}};
const std::vector<Cell> kDragCells = {{24, 23}, {24, 24}, {24, 25}, {25, 23}, {25, 24}, {25, 25},
                                      {26, 23}, {26, 24}, {26, 25}};

struct GuideRun : tiletest::TileTest {
    GameMainScene* scene = nullptr;

    void SetUp() override {
        TileTest::SetUp();
        guide()->reload();
    }

    static qel::GameGuideManager* guide() { return qel::GameGuideManager::getInstance(); }
    static qel::GuideForm* form() { return cc::UIManager::getInstance()->getPopUpForm<qel::GuideForm*>("guide"); }

    // Opens the sample picture the way the host does, each time under a new save name.
    GameMainScene* openSample() {
        GameMainScene* opened = qel::openTilePicture(std::string(TEST_ASSETS_DIR) + "pictures/sample.txt",
                                                     nextSaveName("guide"), false, 0, 0, 1, 0, 0, 1);
        step();
        java->clearCalls();
        return opened;
    }
    void openAndStart() {
        scene = openSample();
        ASSERT_TRUE(scene && scene->hasGrid());
        qel::host::startGuide();
        step();
        ASSERT_TRUE(form());
        ASSERT_EQ(guide()->stepIndex, 1);
    }

    // ---- fingers ----
    void move2(Vec2 a, Vec2 b) { moveTo({1, 2}, {a, b}); }
    void tap(Vec2 at) {
        touchAt(at, 1);
        step();
    }
    // Two fingers about the middle of the screen, `from` apart, spread to `to` apart, lifted.
    void pinch(float from, float to) {
        down(1, Vec2(360 - from / 2, 640));
        down(2, Vec2(360 + from / 2, 640));
        move2(Vec2(360 - to / 2, 640), Vec2(360 + to / 2, 640));
        up(1, Vec2(360 - to / 2, 640));
        up(2, Vec2(360 + to / 2, 640));
        step();
    }
    // Holds on the first cell until it paints, drags over the others, lifts.
    void drag(const std::vector<Cell>& cells) {
        down(1, tile(cells.front()));
        step(6);
        for (size_t i = 1; i < cells.size(); ++i) {
            moveTo(1, tile(cells[i]));
            step();
        }
        up(1, tile(cells.back()));
        step();
    }
    Vec2 tile(Cell c) const { return worldOf(scene, c.row, c.column); }
    int applied(Cell c) const { return scene->appliedColours[size_t(scene->placeIndex(c.row, c.column))]; }
    Vec2 skipButton() const { return centreOf(form()->findChildByName("guide", "or5")); }

    // ---- the run up to a step ----
    // What finishes the tap, the drag and the texture button step.
    void tapTargetCells() {
        for (const Cell& c : kTapCells) tap(tile(c));
    }
    void dragTargetRows() {
        for (int row = 24; row <= 26; ++row) drag({{row, 23}, {row, 24}, {row, 25}});
    }
    // The texture button through its hole; the step moves on once the panel's slide ends.
    void openTexturePanel() {
        tap(form()->getHoles()[0]);
        step(15);
    }
    void toTapStep() {
        pinch(100, 300);
        ASSERT_EQ(guide()->stepIndex, 2);
    }
    void toDragStep() {
        toTapStep();
        tapTargetCells();
        ASSERT_EQ(guide()->stepIndex, 3);
    }
    void toTextureStep() {
        toDragStep();
        dragTargetRows();
        ASSERT_EQ(guide()->stepIndex, 4);
    }
    void toRowStep() {
        toTextureStep();
        openTexturePanel();
        ASSERT_EQ(guide()->stepIndex, 5);
    }
    qel::MainForm* hud() const { return qel::GameDataManager::getInstance()->mainForm; }
    cc::UIBase* textureRow(int index) const {
        auto* list = hud()->texturePanel->findChildByName<cc::UIListView*>("game", "or30");
        return list ? list->getItemByIndexInPoolMode(index) : nullptr;
    }

    // The holes as cells: each rectangle pair back in grid places.
    std::vector<Cell> holeCells() const {
        std::vector<Cell> cells;
        const std::vector<Vec2>& holes = form()->getHoles();
        for (size_t i = 0; i + 1 < holes.size(); i += 2) {
            // Lower-left and upper-right corners of a run, in the layer's 128-unit places.
            const Vec2 a = scene->baseLayer->convertToNodeSpace(holes[i]) / 128;
            const Vec2 b = scene->baseLayer->convertToNodeSpace(holes[i + 1]) / 128;
            const int row = scene->gridRows() - 1 - int(std::lround(a.y));
            for (int c = int(std::lround(a.x)); c < int(std::lround(b.x)); ++c) cells.push_back({row, c});
        }
        return cells;
    }

    // The four-argument analytics calls so far.
    std::vector<engine::JavaArgs> guideEvents() const {
        std::vector<engine::JavaArgs> out;
        for (const auto& call : java->callsTo("trackEvent"))
            if (call.args.size() == 4) out.push_back(call.args);
        return out;
    }
    static bool storedComplete() { return engine::UserDefault::getInstance()->getBoolForKey("_g_s_y_", false); }
};

}  // namespace

TEST_F(GuideRun, FullRun) {
    openAndStart();
    EXPECT_TRUE(scene->guideActive);
    EXPECT_FALSE(qel::host::isGuideComplete());
    // The pinch step: one circle hole over the middle of the picture.
    ASSERT_EQ(form()->getHoleCount(), 2);
    EXPECT_TRUE(form()->isCircleHoles());
    EXPECT_EQ(form()->getHoles()[0], Vec2(360, 640));
    // The radius: the world x of the layer's bottom edge at (50 x 128) / 3 = 2133, integer division.
    EXPECT_NEAR(form()->getHoles()[1].x, 360 + (2133 - 3200) * scene->fitScale, 1e-3);

    // Taps are held back at the pinch step, wherever they land.
    tap(Vec2(360, 640));
    EXPECT_TRUE(scene->history.empty());

    // 2.9 times fitScale is not enough; 3.0 times is.
    pinch(100, 290);
    EXPECT_NEAR(scene->baseLayer->getScale(), scene->fitScale * 2.9f, 1e-5);
    EXPECT_EQ(guide()->stepIndex, 1);
    down(1, Vec2(215, 640));
    down(2, Vec2(505, 640));
    move2(Vec2(210, 640), Vec2(510, 640));
    EXPECT_EQ(guide()->stepIndex, 2);
    // The tap step zoomed to 4 x fitScale, centred on target 1, and selected its colour.
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->fitScale * 4);
    EXPECT_EQ(scene->selectedColour, 17);
    // The fingers still down pinch no further.
    move2(Vec2(100, 640), Vec2(620, 640));
    EXPECT_FLOAT_EQ(scene->baseLayer->getScale(), scene->fitScale * 4);
    up(1, Vec2(100, 640));
    up(2, Vec2(620, 640));
    step();

    EXPECT_FALSE(form()->isCircleHoles());
    EXPECT_EQ(form()->getHoleCount(), 6);
    EXPECT_EQ(holeCells(), kTapCells);
    EXPECT_EQ(guide()->stepTarget, 8);
    // A tap outside the holes never reaches the picture; one inside counts.
    tap(tile({25, 35}));
    EXPECT_EQ(applied({25, 35}), 0);
    EXPECT_EQ(scene->errorCount, 0);
    for (size_t i = 0; i < kTapCells.size(); ++i) {
        EXPECT_EQ(guide()->stepIndex, 2) << i;
        EXPECT_EQ(guide()->stepCounter, int(i));
        tap(tile(kTapCells[i]));
        EXPECT_EQ(applied(kTapCells[i]), 17);
    }

    // The drag step: target 2's cells and colour.
    EXPECT_EQ(guide()->stepIndex, 3);
    EXPECT_EQ(scene->selectedColour, 3);
    EXPECT_EQ(holeCells(), kDragCells);
    EXPECT_EQ(guide()->stepTarget, 9);
    // A tap is held back at the drag step.
    tap(tile({25, 25}));
    EXPECT_EQ(applied({25, 25}), 0);
    // A drag that leaves the holes paints nothing outside them (row 25, column 22 is colour 3 too)
    // and starts the next gesture afresh.
    drag({{25, 23}, {25, 22}});
    EXPECT_EQ(applied({25, 23}), 3);
    EXPECT_EQ(applied({25, 22}), 0);
    EXPECT_TRUE(scene->gestureReset);
    EXPECT_EQ(guide()->stepCounter, 1);
    drag({{25, 24}, {25, 25}});
    drag({{24, 23}, {24, 24}, {24, 25}});
    EXPECT_EQ(guide()->stepIndex, 3);
    drag({{26, 23}, {26, 24}, {26, 25}});
    for (const Cell& c : kDragCells) EXPECT_EQ(applied(c), 3);
    EXPECT_EQ(guide()->stepIndex, 4);
    EXPECT_EQ(guide()->stepCounter, 1);
    EXPECT_EQ(guide()->stepTarget, 1);

    // The texture button step: a circle hole over the HUD's texture button.
    cc::UIBase* button = hud()->findChildByName("game", "or34");
    ASSERT_EQ(form()->getHoleCount(), 2);
    EXPECT_TRUE(form()->isCircleHoles());
    EXPECT_EQ(form()->getHoles()[0], centreOf(button));
    EXPECT_FLOAT_EQ(form()->getHoles()[1].x, button->getWorldRect().size.width / 2);
    // A tap beside the hole reaches nothing.
    tap(Vec2(360, 900));
    EXPECT_TRUE(hud()->texturePanelClosed);
    // The button through the hole: the panel opens, and the step moves on when its slide ends.
    tap(centreOf(button));
    EXPECT_FALSE(hud()->texturePanelClosed);
    EXPECT_EQ(guide()->stepIndex, 4);
    step(15);
    EXPECT_EQ(guide()->stepIndex, 5);

    // The texture row step: a circle hole over row 1 of the panel.
    cc::UIBase* wood = textureRow(1);
    ASSERT_TRUE(wood);
    EXPECT_EQ(form()->getHoles()[0], centreOf(wood));
    // Another row does not count (and is outside the hole).
    tap(centreOf(textureRow(0)));
    EXPECT_EQ(guide()->stepIndex, 5);
    EXPECT_TRUE(guideEvents().empty());
    EXPECT_FALSE(storedComplete());
    tap(centreOf(wood));
    EXPECT_EQ(qel::TexManager::getInstance()->current, "tex/wood_.png");
    EXPECT_EQ(guide()->stepIndex, 0);
    EXPECT_TRUE(hud()->texturePanelClosed);  // the panel slides away

    // The closing message, then a touch closes the overlay and selects colour 1.
    EXPECT_TRUE(guide()->completed);
    EXPECT_TRUE(storedComplete());
    EXPECT_TRUE(qel::host::isGuideComplete());
    EXPECT_EQ(guideEvents(), (std::vector<engine::JavaArgs>{{"Guide", "complete", "complete", 1}}));
    EXPECT_EQ(form()->bubbleLabel->getString(), "Well done! Tap to start colouring");
    step(32);
    ASSERT_TRUE(form()->isClosable());
    tap(Vec2(360, 640));
    EXPECT_FALSE(form());
    EXPECT_EQ(scene->selectedColour, 1);
}

TEST_F(GuideRun, OnPicturesTheTargetsWereNotMadeForTheHolesLeadToTheEnd) {
    for (const char* picture : {"heart.txt", "landscape.txt"}) {
        SCOPED_TRACE(picture);
        scene = qel::openTilePicture(std::string(TEST_ASSETS_DIR) + "pictures/" + picture, nextSaveName("other"), false,
                                     0, 0, 1, 0, 0, 1);
        step();
        ASSERT_TRUE(scene && scene->hasGrid());
        qel::host::startGuide();
        step();
        pinch(100, 300);
        // Every step shown from here has a way on through its holes.
        for (int guard = 0; guide()->stepIndex != 0 && guard < 40; ++guard) {
            ASSERT_GT(form()->getHoleCount(), 0) << "step " << guide()->stepIndex;
            const std::vector<Cell> cells = holeCells();
            switch (guide()->stepIndex) {
                case 2:
                    tap(tile(cells.front()));
                    break;
                case 3:
                    drag({cells.front()});
                    break;
                case 4:
                    openTexturePanel();
                    break;
                default:
                    tap(centreOf(textureRow(1)));
                    break;
            }
        }
        EXPECT_EQ(guide()->stepIndex, 0);
        EXPECT_TRUE(guide()->completed);
        step(40);
        tap(Vec2(360, 640));
        EXPECT_FALSE(form());
    }
}

TEST_F(GuideRun, TouchesInsideAHoleReachTheSceneOthersDoNot) {
    openAndStart();
    // The circle of the pinch step: radius 240 about (360, 640).
    const Vec2 outside(360, 300), inside(360, 500);
    down(5, outside);
    up(5, outside);
    EXPECT_NE(scene->beganLocation, outside);
    down(6, inside);
    up(6, inside);
    EXPECT_EQ(scene->beganLocation, inside);
    EXPECT_TRUE(form()->isInsideHole(inside));
    EXPECT_FALSE(form()->isInsideHole(Vec2(600.5f, 640)));

    // The rectangles of the tap step, edges included.
    toTapStep();
    const std::vector<Vec2>& holes = form()->getHoles();
    EXPECT_TRUE(form()->isInsideHole(holes[0]));
    EXPECT_TRUE(form()->isInsideHole(holes[1]));
    // Just left of the first rectangle (row 24 from column 37), above the second (row 25 from 36).
    const Vec2 besides(holes[0].x - 0.5f, holes[1].y - 0.5f);
    EXPECT_FALSE(form()->isInsideHole(besides));
    down(7, besides);
    up(7, besides);
    EXPECT_NE(scene->beganLocation, besides);
    down(8, holes[0]);
    up(8, holes[0]);
    EXPECT_EQ(scene->beganLocation, holes[0]);
}

TEST_F(GuideRun, PinchTargets) {
    struct Case {
        float from, to;
        bool advances;
    };
    for (const Case& c : {Case{100, 290, false}, Case{100, 300, true}, Case{100, 280, false}, Case{100, 600, true}}) {
        SCOPED_TRACE(c.to);
        openAndStart();
        pinch(c.from, c.to);
        EXPECT_EQ(guide()->stepIndex, c.advances ? 2 : 1);
    }
    // maxScale below 3 x fitScale: reaching maxScale is enough.
    openAndStart();
    scene->maxScale = scene->fitScale * 2;
    pinch(100, 400);
    EXPECT_EQ(guide()->stepIndex, 2);
}

TEST_F(GuideRun, ClosingMessageThenATouchClosesTheOverlay) {
    openAndStart();
    toRowStep();
    tap(centreOf(textureRow(1)));
    EXPECT_EQ(guide()->stepIndex, 0);
    EXPECT_TRUE(guide()->completed);
    EXPECT_FALSE(scene->guideActive);
    EXPECT_TRUE(storedComplete());
    EXPECT_TRUE(qel::host::isGuideComplete());
    ASSERT_EQ(guideEvents().size(), 1u);
    EXPECT_EQ(guideEvents()[0], (engine::JavaArgs{"Guide", "complete", "complete", 1}));
    EXPECT_EQ(java->callsTo("trackEvent")[0].descriptor, "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V");

    // The closing message: no holes, no hand; a touch before the bubble arrives does nothing.
    qel::GuideForm* overlay = form();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->getHoleCount(), 0);
    EXPECT_FALSE(overlay->hand->isVisible());
    EXPECT_FALSE(overlay->isClosable());
    scene->setClickColor(5);
    tap(Vec2(360, 640));
    EXPECT_TRUE(form());
    EXPECT_EQ(scene->selectedColour, 5);
    step(32);
    EXPECT_TRUE(overlay->isClosable());
    tap(Vec2(100, 100));
    EXPECT_FALSE(form());
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_EQ(guideEvents().size(), 1u);
    step();
    // The picture takes taps again (row 25, column 22 was outside the drag step's holes).
    scene->setClickColor(3);
    tap(tile({25, 22}));
    EXPECT_EQ(applied({25, 22}), 3);
}

TEST_F(GuideRun, SkipAtEveryStep) {
    for (int at = 1; at <= 5; ++at) {
        SCOPED_TRACE(at);
        openAndStart();
        if (at >= 2) toTapStep();
        if (at >= 3) tapTargetCells();
        if (at >= 4) dragTargetRows();
        if (at >= 5) openTexturePanel();
        ASSERT_EQ(guide()->stepIndex, at);
        java->clearCalls();
        engine::UserDefault::getInstance()->setBoolForKey("_g_s_y_", false);
        tap(skipButton());
        EXPECT_EQ(guide()->stepIndex, 0);
        EXPECT_TRUE(guide()->completed);
        EXPECT_FALSE(scene->guideActive);
        EXPECT_TRUE(storedComplete());
        EXPECT_EQ(scene->selectedColour, 1);
        EXPECT_FALSE(form());
        EXPECT_EQ(guideEvents(), (std::vector<engine::JavaArgs>{{"Guide", "skip", "skip", 1}}));
        step();
    }
}

TEST_F(GuideRun, ARunStartsWhateverCompletedHoldsAndARestartBeginsAgain) {
    engine::UserDefault::getInstance()->setBoolForKey("_g_s_y_", true);
    guide()->reload();
    EXPECT_TRUE(qel::host::isGuideComplete());
    openAndStart();
    toTapStep();
    // Started again while it runs: one overlay, back at the pinch step.
    qel::host::startGuide();
    step();
    EXPECT_EQ(guide()->stepIndex, 1);
    int overlays = 0;
    for (const auto& popup : cc::UIManager::getInstance()->getPopUpStack())
        if (popup->getControlName() == "guide") ++overlays;
    EXPECT_EQ(overlays, 1);
    EXPECT_EQ(form(), guide()->guideForm);
}

TEST_F(GuideRun, TheRunGoesWithItsSceneOrItsOverlay) {
    // The scene is replaced mid-run: the run is abandoned, the next scene's touches are its own.
    openAndStart();
    toTapStep();
    GameMainScene* next = openSample();
    step();
    EXPECT_EQ(guide()->scene, nullptr);
    EXPECT_EQ(guide()->guideForm, nullptr);
    EXPECT_EQ(guide()->stepIndex, 0);
    EXPECT_FALSE(guide()->completed);
    EXPECT_FALSE(storedComplete());
    EXPECT_TRUE(guideEvents().empty());
    scene = next;
    EXPECT_FALSE(scene->guideActive);
    scene->setClickColor(1);
    tap(tile({10, 10}));
    EXPECT_EQ(applied({10, 10}), 1);
    pinch(100, 300);
    EXPECT_GT(scene->baseLayer->getScale(), scene->fitScale);
    EXPECT_EQ(guide()->stepIndex, 0);

    // The overlay goes (another screen closed it): the run is abandoned, the picture free again.
    openAndStart();
    cc::UIManager::getInstance()->removePopUpFormByName("guide");
    step(2);
    EXPECT_EQ(guide()->guideForm, nullptr);
    EXPECT_EQ(guide()->stepIndex, 0);
    EXPECT_FALSE(scene->guideActive);
    EXPECT_FALSE(guide()->completed);
    scene->setClickColor(1);
    tap(tile({10, 10}));
    EXPECT_EQ(applied({10, 10}), 1);
}

TEST_F(GuideRun, NothingWithoutAGrid) {
    const std::string missing = dir.path() + "missing.txt";
    scene = qel::openTilePicture(missing, "nogrid", false, 0, 0, 1, 0, 0, 1);
    step();
    ASSERT_TRUE(scene && !scene->hasGrid());
    qel::host::startGuide();
    step();
    EXPECT_FALSE(form());
    EXPECT_EQ(guide()->stepIndex, 0);
    EXPECT_FALSE(scene->guideActive);
}

// ---- the target search on a picture made for it ----------------------------------------------------

struct GuideSearch : GuideRun {
    // One row of colour 3 from grid column 9 to 12 (file columns 4 to 7), colour 1 elsewhere; the
    // grid is 22 x 22 (12 x 12 cells and the margin).
    void openRow(const std::string& guideText) {
        std::vector<std::string> rows;
        for (int r = 0; r < 12; ++r) {
            std::string row;
            for (int c = 0; c < 12; ++c) row += std::string(c ? " " : "") + (r == 6 && c >= 4 && c <= 7 ? "3" : "1");
            rows.push_back(row);
        }
        const std::string file = writePicture("row.txt", tiletest::pictureText(rows, {"FF0000", "00FF00", "0000FF"}));
        testing_support::writeFile(dir.path() + "guide.txt", guideText);
        std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
        paths.insert(paths.begin(), dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        scene = qel::openTilePicture(file, nextSaveName("row"), false, 0, 0, 1, 0, 0, 1);
        step();
        ASSERT_TRUE(scene && scene->hasGrid());
        ASSERT_EQ(scene->gridRows(), 22);
        guide()->scene = scene;
        guide()->guideForm = nullptr;
        guide()->stepIndex = 2;
    }
    std::vector<Cell> runs(int colour, int column, int row, int* cells = nullptr) {
        Vec2 points[qel::GameGuideManager::kMaxPoints];
        int count = 0, found = 0;
        guide()->find(colour, column, row, found, points, count);
        if (cells) *cells = found;
        std::vector<Cell> out;
        for (int i = 0; i + 1 < count; i += 2) {
            const Vec2 a = scene->baseLayer->convertToNodeSpace(points[i]) + Vec2(64, 64);
            const Vec2 b = scene->baseLayer->convertToNodeSpace(points[i + 1]) - Vec2(64, 64);
            out.push_back({scene->gridRows() - 1 - int(std::lround((a.y - 64) / 128)), int(std::lround((a.x - 64) / 128))});
            out.push_back({scene->gridRows() - 1 - int(std::lround((b.y - 64) / 128)), int(std::lround((b.x - 64) / 128))});
        }
        return out;
    }
    void colourPlace(int row, int column, int colour) {
        scene->setClickColor(colour);
        scene->colourPlace_(row, column);
    }
};

TEST_F(GuideSearch, RunsOfUpToThreeCellsTowardsColumnZero) {
    openRow("#\n1\n1\n#\n0.5\n0.5\n3\n#\n0.5\n0.5\n3\n");
    // Grid row 11 holds colour 3 at columns 9 to 12; rows 10 and 12 hold colour 1 there.
    int cells = 0;
    EXPECT_EQ(runs(3, 12, 11, &cells), (std::vector<Cell>{{11, 10}, {11, 12}}));
    EXPECT_EQ(cells, 3);
    // A start left of c still counts: the scan passes places that do not match.
    EXPECT_EQ(runs(3, 16, 11, &cells), (std::vector<Cell>{{11, 10}, {11, 12}}));
    EXPECT_EQ(cells, 3);
    // With column 11 coloured, the run is column 12 alone.
    colourPlace(11, 11, 3);
    EXPECT_EQ(runs(3, 12, 11, &cells), (std::vector<Cell>{{11, 12}, {11, 12}}));
    EXPECT_EQ(cells, 1);
    // Rows above and below: colour 1 runs of 3 on each of rows 10, 11 (left of the 3s) and 12.
    EXPECT_EQ(runs(1, 14, 11, &cells), (std::vector<Cell>{{10, 12}, {10, 14}, {11, 13}, {11, 14}, {12, 12}, {12, 14}}));
    EXPECT_EQ(cells, 8);
    // Rows beyond the grid's edges and columns outside it are not searched.
    EXPECT_TRUE(runs(1, 14, 22).empty());
    EXPECT_EQ(runs(1, 14, 21), std::vector<Cell>());  // the margin rows hold no tile
    EXPECT_TRUE(runs(1, 22, 11, &cells).empty());
    EXPECT_EQ(cells, 0);
    EXPECT_TRUE(runs(1, -1, 11).empty());
}

TEST_F(GuideSearch, TheTargetsColumnAndRow) {
    struct Case {
        const char* what;
        const char* guideText;
        int cells;
    };
    const Case cases[] = {
        // c = 0.55 x 22 = 12, r = 0.52 x 22 = 11: the three 3s at columns 10 to 12.
        {"on the run", "#\n100\n100\n#\n55\n52\n3\n#\n0\n0\n1\n", 3},
        // c = 15: scanning left on row 11 finds column 12 first.
        {"right of the run", "#\n100\n100\n#\n70\n52\n3\n#\n0\n0\n1\n", 3},
        // A negative column becomes 0: nothing at column 0.
        {"left of the grid", "#\n100\n100\n#\n-50\n52\n3\n#\n0\n0\n1\n", 0},
        {"right of the grid", "#\n100\n100\n#\n150\n52\n3\n#\n0\n0\n1\n", 0},
        {"far outside the grid", "#\n1\n1\n#\n1e30\n-1e30\n3\n#\n0\n0\n1\n", 0},
        // r = 12, below the row: no 3 on row 12, so the search starts again from column 0.
        {"the row below", "#\n100\n100\n#\n55\n57\n3\n#\n0\n0\n1\n", 0},
        {"two rows below", "#\n100\n100\n#\n55\n62\n3\n#\n0\n0\n1\n", 0},
        // Width 0: the default point (0.5, 0.5) is c = 11, r = 11: columns 9 to 11.
        {"width 0 takes the default point", "#\n0\n100\n#\n55\n52\n3\n#\n0\n0\n1\n", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openRow(c.guideText);
        guide()->steps = std::make_unique<qel::GuideSteps>(qel::GuideSteps::readFile());
        guide()->findMaskAreas_(2, 3);
        EXPECT_EQ(guide()->stepTarget, c.cells);
        EXPECT_EQ(guide()->stepCounter, 0);
        EXPECT_EQ(scene->selectedColour, 3);
        step();
    }
}

TEST_F(GuideSearch, StepsWithoutCellsMoveOnAtOnce) {
    // Target 1 at column 0 and target 2 in the margin find no open cell: the pinch leads straight
    // to the texture button.
    openRow("#\n100\n100\n#\n0\n52\n3\n#\n0\n0\n1\n");
    guide()->reload();
    scene->startGuide();
    step();
    ASSERT_TRUE(form());
    pinch(100, 300);
    step(30);
    EXPECT_EQ(guide()->stepIndex, 4);
    EXPECT_EQ(guide()->stepTarget, 1);
    EXPECT_EQ(form()->getHoleCount(), 2);
    EXPECT_TRUE(form()->isCircleHoles());
}

// ---- what the overlay shows -------------------------------------------------------------------------

TEST_F(GuideRun, StepsShowTheirTextHandAndBubble) {
    openAndStart();
    struct Shown {
        int step;
        const char* text;
        int handAction;
        float rise;
    };
    // Texts of editor-data elements 1, 0, 2, 4 and 4 in the English texts.
    const Shown shown[] = {
        {1, "Pinch with two fingers to zoom in", 3, 200},
        {2, "Tap the cells of this number", 1, 200},
        {3, "Hold and drag to paint", 2, 200},
        {4, "Try a paper texture", 1, 300},
        {5, "Try a paper texture", 1, 400},
    };
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.step);
        if (s.step == 2) toTapStep();
        if (s.step == 3) tapTargetCells();
        if (s.step == 4) dragTargetRows();
        if (s.step == 5) openTexturePanel();
        ASSERT_EQ(guide()->stepIndex, s.step);
        qel::GuideForm* overlay = form();
        EXPECT_EQ(overlay->bubbleLabel->getString(), s.text);
        EXPECT_EQ(overlay->hand->getAniPlayer()->getActionID(), s.handAction);
        step(70);
        const float rise = overlay->bubble->getPositionY() - (overlay->bubbleLabel->getPositionY() - 1000);
        if (s.step < 5) {
            EXPECT_NEAR(rise, s.rise, 1e-3);
        } else {
            // With the banner's raise the row lies under the step's place: the bubble rises
            // further, clear of the row's hole.
            EXPECT_GE(rise, s.rise);
            EXPECT_GE(overlay->bubble->getWorldRect().minY(), centreOf(textureRow(1)).y + 50 + 16 - 1e-3);
        }
    }
    // The closing message rises by 200 from the same start.
    tap(centreOf(textureRow(1)));
    step(40);
    EXPECT_EQ(form()->bubbleLabel->getString(), "Well done! Tap to start colouring");
    EXPECT_NEAR(form()->bubble->getPositionY(), form()->bubbleLabel->getPositionY() - 800, 1e-3);
}

TEST_F(GuideRun, TheTextureRowStepShowsTheRowUncoveredByTheBubble) {
    tiletest::FullFrameSurface full;
    for (bool banner : {true, false}) {
        SCOPED_TRACE(banner);
        qel::GameDataManager::getInstance()->hasAd = banner;
        openAndStart();
        toRowStep();
        step(70);
        cc::UIBase* row = textureRow(1);
        ASSERT_TRUE(row);
        const engine::Rect area = row->getWorldRect();
        const std::vector<engine::Color4B> shown = tiletest::framePixels(area);
        form()->bubble->setVisible(false);
        step();
        const std::vector<engine::Color4B> bare = tiletest::framePixels(area);
        form()->bubble->setVisible(true);
        ASSERT_EQ(shown.size(), bare.size());
        size_t covered = 0;
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i].r != bare[i].r || shown[i].g != bare[i].g || shown[i].b != bare[i].b) ++covered;
        EXPECT_EQ(covered, 0u);
        // Where nothing is in the way the bubble keeps its place for the step.
        if (!banner) {
            EXPECT_NEAR(form()->bubble->getPositionY(), form()->bubbleLabel->getPositionY() - 600, 1e-3);
        }
        tap(skipButton());
        step();
    }
}

TEST_F(GuideRun, TheBubbleWidensForALongText) {
    openAndStart();
    qel::GuideForm* overlay = form();
    const float bubbleWidth = overlay->bubble->getContentSize().width;
    EXPECT_LT(overlay->bubbleLabel->getContentSize().width, bubbleWidth);
    EXPECT_FLOAT_EQ(overlay->bubble->getAnimationNode()->getScaleX(), 1.0f);
    overlay->bubbleLabel->setString(std::string(60, 'W'));
    const float wide = overlay->bubbleLabel->getContentSize().width;
    ASSERT_GT(wide, bubbleWidth);
    // The closing text is the label's next text: measure it the way the form does.
    overlay->complete();
    const float closing = overlay->bubbleLabel->getContentSize().width;
    const float expected = closing > bubbleWidth ? closing / bubbleWidth * 1.1f : 1.0f;
    EXPECT_FLOAT_EQ(overlay->bubble->getAnimationNode()->getScaleX(), expected);
}

TEST_F(GuideRun, HolesShrinkOntoTheirPlace) {
    openAndStart();
    toTapStep();
    qel::GuideForm* overlay = form();
    auto bounds = [&] {
        const auto& v = overlay->stencil->getVertices();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& vertex : v) {
            const Vec2 p = overlay->stencil->convertToWorldSpace(Vec2(vertex.position.x, vertex.position.y));
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        return std::vector<float>{x0, y0, x1, y1};
    };
    const std::vector<Vec2>& holes = overlay->getHoles();
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec2& p : holes) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    step();
    const std::vector<float> early = bounds();
    ASSERT_EQ(early.size(), 4u);
    EXPECT_LT(early[0], x0 - 100);
    EXPECT_GT(early[3], y1 + 100);
    step(40);
    const std::vector<float> settled = bounds();
    EXPECT_NEAR(settled[0], x0, 1e-2);
    EXPECT_NEAR(settled[1], y0, 1e-2);
    EXPECT_NEAR(settled[2], x1, 1e-2);
    EXPECT_NEAR(settled[3], y1, 1e-2);
}

TEST_F(GuideRun, TheDimLayerShowsEverywhereButTheHoles) {
    openAndStart();
    auto same = [](engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    // What the 64 x 64 corner of the test surface shows without the overlay.
    form()->setVisible(false);
    step();
    const engine::Color4B bareInside = testing_support::readPixel(40, 40), bareOutside = testing_support::readPixel(5, 5);
    form()->setVisible(true);
    // A hole there: it shows the screen below, the rest is dimmed.
    const Vec2 hole[2] = {Vec2(40, 40), Vec2(16, 0)};
    form()->step(0, hole, 2, true);
    step(40);
    EXPECT_TRUE(same(testing_support::readPixel(40, 40), bareInside));
    EXPECT_FALSE(same(testing_support::readPixel(5, 5), bareOutside));
    // No holes: the whole screen is dimmed.
    form()->complete();
    step();
    EXPECT_FALSE(same(testing_support::readPixel(40, 40), bareInside));
    EXPECT_TRUE(same(testing_support::readPixel(40, 40), testing_support::readPixel(5, 5)));
}
