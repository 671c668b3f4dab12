// The tile picture's capture: a 512 x 512 PNG, upright, of the coloured layer (coloured tiles in
// colour, the others in the capture grey) with the picture centred and fitted; the host hears of
// it one frame later and only when the file was written; the on-screen picture is left alone; a
// scene that goes away before the completion is never touched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "engine/actions/ActionTransform.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/ui/UIBase.h"
#include "shell/GameDataManager.h"
#include "shell/HostNatives.h"
#include "shell/SceneGlobals.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "tile/GameMainScene.h"
#include "tile/TileVideo.h"

using capturetest::CaptureTest;
using capturetest::kCell;
using capturetest::kOffset;
using engine::Color3B;
using engine::Color4B;

namespace {

// Red, white, green, blue: white shows the capture grey 204.
const std::vector<std::string> kCaptureColours = {"FF0000", "FFFFFF", "00FF00", "0000FF"};

// Middle of file cell (r, c) in an upright 512 x 512 image of a 4 x 4 picture.
Color4B cellPixel(const engine::Image& image, int r, int c) {
    return image.pixelAt(c * kCell + kCell / 2, r * kCell + kCell / 2);
}

struct CaptureVariant {
    const char* name;
    bool (GameMainScene::*capture)(const std::string&, GameMainScene::CaptureDone);
    int wrongTileGrey;  // a wrong blue tile: grey 17, faint (opacity 40) over white in the layer
};

struct CaptureImage : CaptureTest, ::testing::WithParamInterface<CaptureVariant> {};

}  // namespace

TEST(CaptureGreys, FollowTheirFormulas) {
    struct Case {
        Color3B colour;
        int capture;
        float video;
    };
    const Case cases[] = {
        {Color3B(255, 255, 255), 204, 1.0f}, {Color3B(255, 0, 0), 53, 0.21f},   {Color3B(0, 255, 0), 132, 0.72f},
        {Color3B(0, 0, 255), 17, 0.07f},     {Color3B(10, 20, 30), 14, 0.0729412f}, {Color3B(0, 0, 0), 0, 0.0f},
    };
    for (const Case& c : cases) {
        const Color3B grey = GameMainScene::captureGreyOf(c.colour);
        EXPECT_EQ(grey, Color3B(uint8_t(c.capture), uint8_t(c.capture), uint8_t(c.capture)))
            << int(c.colour.r) << " " << int(c.colour.g) << " " << int(c.colour.b);
        const engine::Color4F video = GameMainScene::videoGreyOf(c.colour);
        EXPECT_NEAR(video.r, c.video, 1e-5f);
        EXPECT_EQ(video.r, video.g);
        EXPECT_EQ(video.r, video.b);
        EXPECT_EQ(video.a, 1.0f);
    }
}

TEST_P(CaptureImage, ShowsColouredTilesInColourAndTheOthersInTheCaptureGrey) {
    open(capturetest::kRows, kCaptureColours);
    colour(1, 0, 0);
    colour(2, 0, 2);
    colour(3, 1, 1);
    colour(1, 2, 0);  // a blue tile, wrongly red
    const std::string path = dir.file("capture.png");
    ASSERT_TRUE((scene->*GetParam().capture)(path, qel::notifyPictureComplete));

    const engine::Image image = readPng(path);
    ASSERT_EQ(image.width(), 512);
    ASSERT_EQ(image.height(), 512);
    ASSERT_TRUE(image.hasAlpha());
    const int wrong = GetParam().wrongTileGrey;
    struct Expected {
        int r, c;
        Color4B colour;
    };
    const Expected expected[] = {
        {0, 0, Color4B(255, 0, 0, 255)},    {0, 2, Color4B(255, 255, 255, 255)}, {1, 1, Color4B(0, 255, 0, 255)},
        {0, 1, Color4B(53, 53, 53, 255)},   {0, 3, Color4B(204, 204, 204, 255)}, {1, 3, Color4B(204, 204, 204, 255)},
        {3, 0, Color4B(17, 17, 17, 255)},   {3, 3, Color4B(53, 53, 53, 255)},    {2, 2, Color4B(255, 255, 255, 255)},
        {2, 0, Color4B(uint8_t(wrong), uint8_t(wrong), uint8_t(wrong), 255)},
    };
    for (const Expected& e : expected) {
        EXPECT_COLOR_NEAR(cellPixel(image, e.r, e.c), e.colour.r, e.colour.g, e.colour.b, e.colour.a)
            << "cell " << e.r << ", " << e.c;
    }
    // Cells meet edge to edge: the corners of the image belong to the corner cells.
    EXPECT_COLOR(image.pixelAt(0, 0), 255, 0, 0, 255);
    EXPECT_COLOR(image.pixelAt(511, 511), 53, 53, 53, 255);
    EXPECT_COLOR(image.pixelAt(127, 0), 255, 0, 0, 255);
    EXPECT_COLOR(image.pixelAt(128, 0), 53, 53, 53, 255);
}

INSTANTIATE_TEST_SUITE_P(Variants, CaptureImage,
                         ::testing::Values(CaptureVariant{"ColouredLayer", &GameMainScene::captureOld, 218},
                                           CaptureVariant{"DrawNode", &GameMainScene::captureOldTx, 17}),
                         [](const ::testing::TestParamInfo<CaptureVariant>& info) { return info.param.name; });

TEST_F(CaptureTest, LeavesThePictureOnScreenAsItWas) {
    open(capturetest::kRows, kCaptureColours);
    colour(1, 0, 0);
    colour(1, 2, 0);  // wrong
    // Zoomed and moved, as the player may leave it.
    scene->baseLayer->setScale(scene->fitScale * 3);
    scene->scaleTileNodes_(scene->fitScale * 3);
    scene->setTileMapPosition(40, -30, false);
    const engine::Vec2 position = scene->colouredLayer->getPosition();
    const float scale = scene->colouredLayer->getScale();
    step();

    ASSERT_TRUE(scene->captureOld(dir.file("a.png"), nullptr));
    const GameMainScene::TileData& open = *scene->tileAt(kOffset, kOffset + 1);
    const GameMainScene::TileData& wrong = *scene->tileAt(kOffset + 2, kOffset);
    const GameMainScene::TileData& done = *scene->tileAt(kOffset, kOffset);
    EXPECT_FALSE(isShown(open.colouredSprite));
    EXPECT_TRUE(isShown(wrong.colouredSprite));
    EXPECT_EQ(wrong.colouredSprite->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(wrong.colouredSprite->getOpacity(), 40);
    EXPECT_EQ(done.colouredSprite->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(scene->colouredLayer->getPosition(), position);
    EXPECT_EQ(scene->colouredLayer->getScale(), scale);
    EXPECT_EQ(scene->baseLayer->getPosition(), position);

    // The view does not change the image: a capture at another zoom, and after frames, is the same.
    step(2);
    scene->baseLayer->setScale(scene->fitScale);
    scene->scaleTileNodes_(scene->fitScale);
    ASSERT_TRUE(scene->captureOld(dir.file("b.png"), nullptr));
    const engine::Image a = readPng(dir.file("a.png")), b = readPng(dir.file("b.png"));
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.dataSize(), b.dataSize());
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.dataSize(), b.data()));
}

TEST_F(CaptureTest, FitsAndCentresPicturesOfEveryShape) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::pair<int, int>> white, grey;  // image points (x, y from the top left)
    };
    const Case cases[] = {
        // Two rows of four: the cells stay 128 pixels and the picture sits in the middle band.
        {"wide", {"1 1 1 1", "1 1 1 1"}, {{256, 60}, {256, 450}}, {{256, 130}, {256, 380}, {2, 256}, {509, 256}}},
        // Four rows of two: the middle column band.
        {"tall", {"1 1", "1 1", "1 1", "1 1"}, {{60, 256}, {450, 256}}, {{130, 256}, {380, 256}, {256, 2}, {256, 509}}},
        // Eight by eight: cells of 64 pixels fill the image.
        {"large", std::vector<std::string>(8, "1 1 1 1 1 1 1 1"), {}, {{1, 1}, {510, 510}, {256, 256}}},
        // A picture in the middle of a larger file keeps the file's framing: the empty border shows.
        {"framed", {"0 0 0 0", "0 1 1 0", "0 1 1 0", "0 0 0 0"}, {{60, 60}, {450, 450}, {256, 60}}, {{130, 130}, {380, 380}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.rows, {"FFFFFF"}, c.name);
        const std::string path = dir.file(std::string(c.name) + ".png");
        ASSERT_TRUE(scene->captureOld(path, nullptr));
        const engine::Image image = readPng(path);
        ASSERT_EQ(image.width(), 512);
        for (auto [x, y] : c.white) {
            EXPECT_TRUE(capturetest::colourNear(image.pixelAt(x, y), 255, 255, 255, 255, 0)) << x << ", " << y;
        }
        for (auto [x, y] : c.grey) {
            EXPECT_TRUE(capturetest::colourNear(image.pixelAt(x, y), 204, 204, 204, 255, 0)) << x << ", " << y;
        }
    }
}

TEST_F(CaptureTest, ShowsThePaperTextureUprightAsOnScreen) {
    // Bright (white-making) upper half, dark lower half.
    writePaper([](int, int y) { return y < 32 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    open(capturetest::kRows, kCaptureColours);
    colour(1, 0, 0);
    ASSERT_TRUE(scene->captureOld(dir.file("paper.png"), nullptr));
    const engine::Image image = readPng(dir.file("paper.png"));
    EXPECT_COLOR(image.pixelAt(64, 20), 255, 255, 255, 255);
    EXPECT_COLOR(image.pixelAt(64, 100), 255, 0, 0, 255);
    EXPECT_COLOR(image.pixelAt(64 + 128, 100), 53, 53, 53, 255);
}

TEST_F(CaptureTest, TheRealPaperTextureLightensTheColoursSlightly) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.erase(paths.begin());  // back to the application's own paper textures
    files->setSearchPaths(paths);
    open(capturetest::kRows, kCaptureColours);
    colour(1, 0, 0);
    ASSERT_TRUE(scene->captureOld(dir.file("real.png"), nullptr));
    const engine::Image image = readPng(dir.file("real.png"));
    // The default paper's flat middle is grey 0.07: colours move 7 % of the way to white.
    EXPECT_COLOR_NEAR(cellPixel(image, 0, 0), 255, 18, 18, 255);
    EXPECT_COLOR_NEAR(cellPixel(image, 0, 1), 67, 67, 67, 255);
}

TEST_F(CaptureTest, TheHostHearsOfTheFileOneFrameLaterOnlyWhenItWasWritten) {
    open();
    const std::string path = dir.file("done.png");
    testing_support::writeFile(path, "an older capture");
    qel::host::capture(path);
    EXPECT_FALSE(readPng(path).empty());  // replaced
    EXPECT_TRUE(completedPaths().empty());
    step();
    EXPECT_EQ(completedPaths(), std::vector<std::string>{path});
    step(3);
    EXPECT_EQ(completedPaths().size(), 1u);

    // A write that fails keeps the earlier file and tells the host nothing.
    java->clearCalls();
    const std::string kept = dir.file("kept.png");
    testing_support::writeFile(kept, "the earlier capture");
    testing_support::LogCapture log;
    engine::FileUtils::getInstance()->interruptNextWriteAfter(16);
    EXPECT_FALSE(scene->captureOld(kept, qel::notifyPictureComplete));
    EXPECT_EQ(testing_support::readFile(kept), "the earlier capture");
    qel::host::capture(dir.file("no/such/folder/x.png"));
    EXPECT_FALSE(scene->captureOld("", qel::notifyPictureComplete));
    step(3);
    EXPECT_TRUE(completedPaths().empty());
    EXPECT_TRUE(log.contains("was not written"));
}

// The capture takes its time outside the frame loop: the frame step after it counts 0 s, so a
// running animation does not jump; the one after that runs again.
TEST_F(CaptureTest, TheFrameAfterACaptureStepsNoTime) {
    open();
    engine::Node* mover = engine::Node::create();
    scene->addChild(mover);
    mover->runAction(engine::MoveBy::create(1, engine::Vec2(600, 0)));
    step();  // the action starts
    const float before = mover->getPositionX();
    ASSERT_TRUE(scene->captureOld(dir.file("a.png"), nullptr));
    stepBy(0.5f);
    EXPECT_EQ(mover->getPositionX(), before);
    stepBy(0.1f);
    EXPECT_NEAR(mover->getPositionX(), before + 60, 1e-3);
}

TEST_F(CaptureTest, ASceneWithoutAGridWritesNothing) {
    scene = openScene(dir.file("missing.txt"));
    ASSERT_TRUE(scene && !scene->hasGrid());
    const std::string path = dir.file("none.png");
    EXPECT_FALSE(scene->captureOld(path, qel::notifyPictureComplete));
    EXPECT_FALSE(scene->captureOldTx(path, qel::notifyPictureComplete));
    EXPECT_FALSE(scene->captureAndClearScene(path));
    step();
    EXPECT_FALSE(testing_support::fileExists(path));
    EXPECT_TRUE(completedPaths().empty());
}

TEST_F(CaptureTest, ACompletionOutlivesItsScene) {
    open();
    // Replaced: the completion arrives while the engine releases the old scene.
    const std::string first = dir.file("first.png");
    qel::host::capture(first);
    scene = openScene(writePicture("next.txt", tiletest::pictureText(capturetest::kRows, capturetest::kColours)), "next");
    ASSERT_TRUE(scene && scene->hasGrid());
    step();
    EXPECT_EQ(completedPaths(), std::vector<std::string>{first});

    // Shut down before the next frame: the scene is gone at once and the host is still told.
    java->clearCalls();
    const std::string second = dir.file("second.png");
    _gameMainScene = scene;
    ASSERT_EQ(qel::GameDataManager::getInstance()->scene, scene);
    qel::host::capture(second);
    qel::host::destroyDirector();
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, nullptr);  // the scene was destroyed
    EXPECT_EQ(completedPaths(), std::vector<std::string>{second});
    engine::drainEngineThreadQueue();
    EXPECT_EQ(completedPaths().size(), 1u);
}

TEST_F(CaptureTest, TheShareEntryLocksInputReplaysAndHasThePoppedUpShareScreenFilled) {
    open();
    colour(1, 0, 0);
    colour(2, 0, 2);
    std::vector<std::string> filled;
    GameMainScene::shareFormFiller = [&](cc::UIBase* form, const std::string& picture, const std::string& name,
                                         float time, int score) {
        filled.push_back(form->getControlName() + " " + picture + " " + name + " " + std::to_string(time) + " " +
                         std::to_string(score));
    };
    scene->creatShareFormHandleUI("pic.txt", 12.5f, 300);
    GameMainScene::shareFormFiller = nullptr;
    EXPECT_TRUE(scene->inputLocked);
    EXPECT_TRUE(scene->replaying);
    EXPECT_EQ(filled, std::vector<std::string>{"share pic.txt " + scene->saveName + " 12.500000 300"});
    step(30);
    EXPECT_FALSE(scene->replaying);
    EXPECT_TRUE(isShown(scene->tileAt(kOffset, kOffset)->colouredSprite));
}
