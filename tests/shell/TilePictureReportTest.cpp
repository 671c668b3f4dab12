// What the desktop host reads of the open tile picture: the report, and the frame positions of
// the open tiles, which must bring a tap to the tile's centre on every frame shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NativesFixture.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "shell/HostNatives.h"
#include "shell/SceneGlobals.h"
#include "shell/TilePictureReport.h"
#include "tile/GameMainScene.h"

namespace {

// Opens pictures through the same native call the host uses, then compares the report and the
// listed tap positions with the scene's own state. The positions are in frame pixels, while the
// scene takes taps in design coordinates, so tests convert them with toDesign() before tapping.
class TilePictureReport : public nativestest::NativesTest {
protected:
    GameMainScene* open() {
        qel::host::initTileMap(picture, "pic", false, 0, 0, 1, 0, 0, 1);
        // The scene is read from the global only after a step, once the request has taken effect.
        // The pointer may be null, so callers check it together with hasGrid().
        step();
        return _gameMainScene;
    }
    engine::Vec2 toDesign(engine::Vec2 framePixels) const {
        return engine::Director::getInstance()->getOpenGLView()->frameToDesign(framePixels);
    }
};

}  // namespace

TEST_F(TilePictureReport, WithoutAPictureNothingIsHeldOrOpen) {
    // Without a scene the report keeps its defaults, and the formatted text still lists every
    // field, one per line, with progress to four decimals.
    const qel::TilePictureReport r = qel::reportTilePicture();
    EXPECT_FALSE(r.held);
    EXPECT_FALSE(r.open);
    EXPECT_TRUE(qel::openTileFramePositions(0).empty());
    EXPECT_EQ(qel::formatTilePictureReport(r),
              "held=false\nopen=false\nsaveName=\nwidth=0\nheight=0\ngridSide=0\ntiles=0\ncolours=0\ncoloured=0\n"
              "wrong=0\nprogress=0.0000\ncomplete=false\nselectedColour=0\n");

    // A scene whose picture did not open is held, but not open.
    qel::host::initTileMap(dir.path() + "missing.txt", "gone", false, 0, 0, 1, 0, 0, 1);
    step();
    const qel::TilePictureReport missing = qel::reportTilePicture();
    EXPECT_TRUE(missing.held);
    EXPECT_FALSE(missing.open);
    EXPECT_EQ(missing.saveName, "gone");
    EXPECT_TRUE(qel::openTileFramePositions(0).empty());
}

TEST_F(TilePictureReport, AnOpenPictureReportsItsSizeTilesColoursAndProgress) {
    GameMainScene* scene = open();
    ASSERT_TRUE(scene && scene->hasGrid());
    qel::TilePictureReport r = qel::reportTilePicture();
    EXPECT_TRUE(r.held && r.open);
    EXPECT_EQ(r.saveName, "pic");
    EXPECT_EQ(r.width, 3);
    EXPECT_EQ(r.height, 2);
    EXPECT_EQ(r.gridSide, 13);
    EXPECT_EQ(r.tiles, 5);
    EXPECT_EQ(r.colours, 2);
    EXPECT_EQ(r.coloured, 0);
    EXPECT_EQ(r.selectedColour, 1) << "the HUD selects the first colour when the picture opens";
    // Colour 1 has three open tiles and colour 2 has two; 0 asks for every colour and gives all 5.
    // A colour that the picture does not have gives an empty list. The 3 x 2 grid has six cells,
    // so one cell carries no tile.
    EXPECT_EQ(qel::openTileFramePositions(1).size(), 3u);
    EXPECT_EQ(qel::openTileFramePositions(2).size(), 2u);
    EXPECT_EQ(qel::openTileFramePositions(0).size(), 5u);
    EXPECT_TRUE(qel::openTileFramePositions(3).empty());

    // A wrong tap: the tile stays open and counts as wrong.
    scene->setClickColor(2);
    // Taps a tile of colour 1 while colour 2 is chosen. clickTile() still returns true, since the
    // tap did hit a tile.
    ASSERT_TRUE(scene->clickTile(toDesign(qel::openTileFramePositions(1)[0])));
    r = qel::reportTilePicture();
    EXPECT_EQ(r.wrong, 1);
    EXPECT_EQ(r.coloured, 0);
    EXPECT_EQ(r.selectedColour, 1) << "the HUD's selection, not the scene's own";
    EXPECT_EQ(qel::openTileFramePositions(1).size(), 3u);

    // Colouring every open tile also covers the one tapped wrongly, so the wrong count falls from
    // 1 back to 0.
    for (int colour : {1, 2}) {
        scene->setClickColor(colour);
        // The list is computed once, before the first tap, so tiles that close during the loop do
        // not disturb it.
        for (engine::Vec2 at : qel::openTileFramePositions(colour)) EXPECT_TRUE(scene->clickTile(toDesign(at)));
    }
    r = qel::reportTilePicture();
    EXPECT_EQ(r.coloured, 5);
    EXPECT_EQ(r.wrong, 0);
    EXPECT_FLOAT_EQ(r.progress, 1.0f);
    EXPECT_TRUE(r.complete);
    EXPECT_TRUE(qel::openTileFramePositions(0).empty());
    const std::string text = qel::formatTilePictureReport(r);
    EXPECT_NE(text.find("\ncoloured=5\nwrong=0\nprogress=1.0000\ncomplete=true\n"), std::string::npos) << text;
}

TEST_F(TilePictureReport, FramePositionsBringATapToEachTileOnEveryFrameShape) {
    struct Frame {
        float width, height;
        engine::ResolutionPolicy policy;
    };
    const Frame frames[] = {
        {720, 1280, engine::ResolutionPolicy::FixedWidth},
        {1080, 1920, engine::ResolutionPolicy::FixedWidth},
        {1440, 2160, engine::ResolutionPolicy::FixedHeight},
        {1000, 1000, engine::ResolutionPolicy::ShowAll},  // bars left and right
        {500, 1500, engine::ResolutionPolicy::ShowAll},   // bars above and below
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(std::to_string(int(f.width)) + "x" + std::to_string(int(f.height)));
        // The frame is set before the picture opens, so the scene lays itself out for that shape.
        setFrame(f.width, f.height, f.policy);
        GameMainScene* scene = open();
        ASSERT_TRUE(scene && scene->hasGrid());
        const std::vector<engine::Vec2> at = qel::openTileFramePositions(0);
        ASSERT_EQ(at.size(), 5u);
        std::vector<engine::Vec2> centres;
        // Collects the expected centres row by row, skipping cells of colour 0. The listed
        // positions must come in this same order, because the two lists are compared index by
        // index.
        for (int row = 0; row < scene->gridRows(); ++row)
            for (int column = 0; column < scene->gridColumns(); ++column)
                if (scene->tileAt(row, column)->colour != 0)
                    centres.push_back(scene->baseLayer->convertToWorldSpace(scene->tilePosition(row, column)));
        ASSERT_EQ(centres.size(), at.size());
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_GE(at[i].x, 0);
            EXPECT_GE(at[i].y, 0);
            EXPECT_LT(at[i].x, f.width);
            EXPECT_LT(at[i].y, f.height);
            // Converting back to design coordinates must land on the tile's centre within 0.01,
            // which fails if the bars of the ShowAll frames are not taken into account.
            const engine::Vec2 back = toDesign(at[i]);
            EXPECT_NEAR(back.x, centres[i].x, 1e-2f);
            EXPECT_NEAR(back.y, centres[i].y, 1e-2f);
        }
    }
}

TEST_F(TilePictureReport, TilesOutsideTheFrameAreNotListed) {
    GameMainScene* scene = open();
    ASSERT_TRUE(scene && scene->hasGrid());
    // Moves the map so far sideways that no tile centre lies inside the frame. The position list
    // becomes empty, yet the report still counts all 5 tiles, as it does not depend on what is
    // visible.
    scene->setTileMapPosition(100000, 0, false);
    EXPECT_TRUE(qel::openTileFramePositions(0).empty());
    EXPECT_EQ(qel::reportTilePicture().tiles, 5);
}

TEST_F(TilePictureReport, TheSelectedColourIsTheOneTheHudShows) {
    GameMainScene* scene = open();
    ASSERT_TRUE(scene && scene->hasGrid());
    for (int colour : {1, 2}) {
        scene->setClickColor(colour);
        for (engine::Vec2 at : qel::openTileFramePositions(colour)) ASSERT_TRUE(scene->clickTile(toDesign(at)));
    }
    ASSERT_TRUE(qel::reportTilePicture().complete);
    // Finishing the last colour leaves the HUD's selection on its block.
    EXPECT_EQ(qel::reportTilePicture().selectedColour, 2);
    // Reopened complete, the HUD shows the completion panel and no selection.
    scene = open();
    ASSERT_TRUE(qel::reportTilePicture().complete);
    EXPECT_EQ(qel::reportTilePicture().selectedColour, 0);
}
