// The dot picture's capture, on-screen replay and timelapse frames: real GL, real PNG files, the
// natives as the host calls them, pixels probed at cell centres.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "DotTestSupport.h"
#include "dot/GameDotScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "shell/HostNatives.h"
#include "support/GLTestSupport.h"

using dottest::DotTest;
using engine::Color4B;
using qel::GameDotScene;

namespace {

::testing::AssertionResult near(Color4B c, int r, int g, int b, int tolerance = 2) {
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(c.r) << ", " << int(c.g) << ", " << int(c.b)
                                         << "), expected about (" << r << ", " << g << ", " << b << ")";
}

Color4B pngPixel(const engine::Image& image, int x, int yFromBottom) {
    const uint8_t* p = image.data() + (size_t(image.height() - 1 - yFromBottom) * size_t(image.width()) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// A 4 x 4 picture: every cell 128 pixels of a 512 x 512 image, cell (r, c) centred at
// (128 c + 64, 128 r + 64) from the bottom left.
class DotImages : public DotTest {
protected:
    void SetUp() override {
        DotTest::SetUp();
        frameBuffer = std::make_unique<engine::direct::FrameBuffer>(512, 512);
        ASSERT_TRUE(frameBuffer->valid());
        scene = open(0, 4);
        ASSERT_NE(scene, nullptr);
    }
    // A plain black dot texture searched before the assets, so a dot shows its colour exactly.
    void useBlackDotTexture() {
        engine::Image black = testing_support::solidImage(64, 64, Color4B(0, 0, 0, 255));
        engine::FileUtils::getInstance()->createDirectory(paper.path() + "tex");
        ASSERT_TRUE(black.saveToFile(paper.file("tex/dot_def_.png"), false));
        engine::FileUtils::getInstance()->addSearchPath(paper.path(), true);
    }
    static Color4B colourOf(int index) {
        const engine::Color3B c = GameDotScene::paletteColours()[size_t(index)];
        return Color4B(c.r, c.g, c.b, 255);
    }
    // One timelapse frame drawn into `frame` as the host does.
    bool pull() {
        engine::direct::FrameBufferBinding bound(*frameBuffer);
        return qel::host::drawFrame();
    }
    Color4B pixel(int x, int y) const { return frameBuffer->pixel(x, y); }
    ::testing::AssertionResult cellShows(int row, int column, Color4B colour) {
        return near(pixel(128 * column + 64, 128 * row + 64), colour.r, colour.g, colour.b);
    }

    testing_support::TempDir paper;
    std::unique_ptr<engine::direct::FrameBuffer> frameBuffer;
    GameDotScene* scene = nullptr;
};

TEST_F(DotImages, TheCaptureShowsTheDotsAloneOnWhiteWhateverTheZoomOnScreen) {
    scene->clickTile_(0, 0, 0, true);
    scene->clickTile_(3, 2, 14, true);
    scene->holder->setScale(1.0f);
    scene->holder->setPosition(engine::Vec2(300, -200));
    const std::string path = dir.file("shot.png");
    testing_support::writeFile(path, "an earlier capture");
    qel::host::capture(path);
    EXPECT_TRUE(java->callsTo("onPictureComplete").empty());
    step();
    ASSERT_EQ(java->callsTo("onPictureComplete").size(), 1u);
    EXPECT_EQ(java->callsTo("onPictureComplete")[0].args[0].asString(), path);

    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    ASSERT_EQ(image.width(), 512);
    ASSERT_EQ(image.height(), 512);
    // The bead of the dot texture: the dot's colour in its middle, nothing at the cell's corner.
    const Color4B red = pngPixel(image, 64, 64);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 80);
    EXPECT_TRUE(near(pngPixel(image, 2, 2), 255, 255, 255));
    EXPECT_TRUE(near(pngPixel(image, 128 * 2 + 64, 128 * 3 + 64), 0, 0, 0, 20));
    // No cell backgrounds: an empty cell is white.
    EXPECT_TRUE(near(pngPixel(image, 128 + 64, 128 + 64), 255, 255, 255));
    // The screen keeps its zoom and pan.
    EXPECT_EQ(scene->holder->getScale(), 1.0f);
    EXPECT_EQ(scene->holder->getPosition(), engine::Vec2(300, -200));
    EXPECT_EQ(scene->dotLayer->getScale(), 1.0f);
    EXPECT_EQ(scene->dotLayer->getPosition(), engine::Vec2(0, 0));
}

TEST_F(DotImages, OnScreenEachDotCoversTheCellItsTouchHitsOverTheCellBackgrounds) {
    useBlackDotTexture();
    testing_support::glContext().resize(720, 1280);
    scene = open(0, 4);
    ASSERT_NE(scene, nullptr);
    scene->holder->setScale(0.5f);  // cells of 64 pixels
    scene->clickTile_(1, 2, 10, true);
    step();
    const engine::Vec2 centre = worldOf(scene, 1, 2);
    const Color4B green = colourOf(10);
    for (const engine::Vec2& d : {engine::Vec2(0, 0), engine::Vec2(-28, -28), engine::Vec2(28, 28), engine::Vec2(-28, 28)}) {
        EXPECT_TRUE(near(testing_support::readPixel(int(centre.x + d.x), int(centre.y + d.y)), green.r, green.g, green.b))
            << d.x << ", " << d.y;
        int row = -1, column = -1;
        ASSERT_TRUE(scene->cellAt(centre + d, row, column));
        EXPECT_EQ(row, 1);
        EXPECT_EQ(column, 2);
    }
    // The neighbours show their backgrounds' light face.
    for (const engine::Vec2& d : {engine::Vec2(64, 0), engine::Vec2(-64, 0), engine::Vec2(0, 64), engine::Vec2(0, -64)}) {
        EXPECT_TRUE(near(testing_support::readPixel(int(centre.x + d.x), int(centre.y + d.y)), 247, 247, 247, 3))
            << d.x << ", " << d.y;
    }
    testing_support::glContext().resize(testing_support::kWidth, testing_support::kHeight);
}

TEST_F(DotImages, ACaptureThatCannotBeWrittenIsNotReportedToTheHostButToTheHud) {
    scene->clickTile_(1, 1, 3, true);
    const std::string path = dir.file("no/such/folder/shot.png");
    qel::host::capture(path);
    step();
    EXPECT_TRUE(java->callsTo("onPictureComplete").empty());

    // The HUD's form learns the outcome either way, at the next frame.
    std::vector<std::pair<std::string, bool>> outcomes;
    scene->screenShot(path, [&](const std::string& p, bool written) { outcomes.emplace_back(p, written); });
    scene->screenShot([&](const std::string& p, bool written) { outcomes.emplace_back(p, written); });
    step(3);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(outcomes[0], std::make_pair(path, false));
    EXPECT_EQ(outcomes[1], std::make_pair(folder + "1.png", true));
    EXPECT_TRUE(testing_support::fileExists(folder + "1.png"));
}

TEST_F(DotImages, ACompletionAfterTheSceneWentTouchesNothingOfIt) {
    scene->clickTile_(1, 1, 3, true);
    bool called = false;
    ASSERT_TRUE(scene->screenShot(dir.file("late.png"), [&](const std::string&, bool written) { called = written; }));
    open(0, 4);  // another dot picture; the first scene is destroyed at this frame
    step();
    EXPECT_TRUE(called);
}

TEST_F(DotImages, TheTimelapseGivesTheSetUpFrameThenTwentyFadeAndThirtyLogoFrames) {
    struct Case {
        int side;
        int dots;
        int falseFrames;  // 1 set-up + ceil(H / perFrame) + 20 + 30
    };
    const Case cases[] = {{4, 0, 51}, {16, 250, 76}, {40, 1000, 76}, {20, 9, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dots);
        GameDotScene* s = open(0, c.side);
        ASSERT_NE(s, nullptr);
        for (int k = 0; k < c.dots; ++k) s->clickTile_(k / c.side, k % c.side, k % 24, true);
        int frames = 0;
        while (!pull() && frames < 200) ++frames;
        EXPECT_EQ(frames, c.falseFrames);
        // The next call starts a new video with its set-up frame.
        EXPECT_FALSE(pull());
    }
}

TEST_F(DotImages, TimelapseFramesAddTheDotsInDrawingOrderOverTheGridThenFadeToTheLogo) {
    useBlackDotTexture();
    scene = open(0, 4);
    ASSERT_NE(scene, nullptr);
    // Drawn out of cell order: each history entry names its own cell.
    scene->clickTile_(3, 3, 0, true);
    scene->clickTile_(0, 1, 5, true);
    ASSERT_FALSE(pull());  // set-up: the grid, no dot
    EXPECT_TRUE(near(pixel(128 * 3 + 64, 128 * 3 + 64), 247, 247, 247, 3));  // "dot_bg.png"'s face
    EXPECT_TRUE(near(pixel(0, 0), 204, 204, 204, 3));                         // its edge

    ASSERT_FALSE(pull());  // both dots (10 a frame)
    EXPECT_TRUE(cellShows(3, 3, colourOf(0)));
    EXPECT_TRUE(cellShows(0, 1, colourOf(5)));
    EXPECT_TRUE(near(pixel(64, 64), 247, 247, 247, 3));  // cell 0 and 1 of the history's positions stay empty

    for (int i = 0; i < 10; ++i) ASSERT_FALSE(pull());  // half faded
    const Color4B half = pixel(128 * 3 + 64, 128 * 3 + 64);
    EXPECT_TRUE(near(half, (214 + 247) / 2, (34 + 247) / 2, (34 + 247) / 2, 4));
    for (int i = 0; i < 10; ++i) ASSERT_FALSE(pull());  // faded out: the grid alone
    EXPECT_TRUE(near(pixel(128 * 3 + 64, 128 * 3 + 64), 247, 247, 247, 3));
    for (int i = 0; i < 30; ++i) ASSERT_FALSE(pull());  // the logo, full for the last ten
    EXPECT_TRUE(near(pixel(500, 500), 255, 255, 255));  // no grid any more
    // The logo is frame-sized, drawn from the lower-left corner: its badge's rim in the middle.
    EXPECT_FALSE(near(pixel(67, 256), 255, 255, 255, 10)) << "the logo's rim";
    EXPECT_TRUE(near(pixel(2, 48), 255, 255, 255)) << "around the badge";
    EXPECT_TRUE(pull());
    EXPECT_EQ(scene->video, nullptr);
}

TEST_F(DotImages, TheReplayShowsTwoDotsATickUpTo3000AndAHundredthOfThreeAboveIt) {
    struct Case {
        int dots;
        int perTick;
    };
    for (const Case& c : {Case{3000, 2}, Case{3001, 10}, Case{9000, 30}}) {
        SCOPED_TRACE(c.dots);
        GameDotScene* s = open(0, 100);
        ASSERT_NE(s, nullptr);
        for (int k = 0; k < c.dots; ++k) s->clickTile_(k / 100, k % 100, 1, true);
        s->showProgressVideo();
        auto visible = [s] {
            size_t n = 0;
            for (size_t slot = 0; slot < s->dotLayer->getSlotCount(); ++slot) {
                if (engine::BatchSprite* dot = s->dotLayer->getSpriteAt(slot)) n += dot->isVisible() ? 1 : 0;
            }
            return n;
        };
        EXPECT_EQ(visible(), 0u);
        s->onReplayTick();
        EXPECT_EQ(visible(), size_t(c.perTick));
        s->onReplayTick();
        EXPECT_EQ(visible(), size_t(2 * c.perTick));
    }
}

TEST_F(DotImages, TheReplayRunsInOrderSkipsErasedDotsAndStopsOnlyItsOwnAction) {
    for (int k = 0; k < 5; ++k) scene->clickTile_(k / 4, k % 4, 2, true);
    scene->holder->setScale(1.0f);
    scene->holder->setPosition(engine::Vec2(50, 50));
    int otherRuns = 0;
    engine::Action* other = engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(0.01f), engine::CallFunc::create([&] { ++otherRuns; })));
    scene->runAction(other);

    scene->showProgressVideo();
    EXPECT_EQ(scene->holder->getScale(), scene->minScale);
    EXPECT_EQ(scene->holder->getPosition(), engine::Vec2(0, 0));
    // The third dot is erased after the replay started: it stays away.
    scene->eraser = true;
    scene->clickTile_(0, 2, 0, false);
    scene->eraser = false;
    step(12);
    EXPECT_FALSE(scene->isReplaying());
    for (int k : {0, 1, 3, 4}) {
        const uint32_t slot = scene->dotSprites[size_t(k)];
        ASSERT_NE(slot, GameDotScene::kNoSprite);
        EXPECT_TRUE(scene->dotLayer->getSpriteAt(slot)->isVisible()) << k;
    }
    const int before = otherRuns;
    step(5);
    EXPECT_GT(otherRuns, before) << "the scene's other action runs on";
    scene->stopAllActions();

    // A picture without dots: the first tick ends the replay.
    GameDotScene* empty = open(0, 3);
    ASSERT_NE(empty, nullptr);
    empty->showProgressVideo();
    EXPECT_TRUE(empty->isReplaying());
    empty->onReplayTick();
    EXPECT_FALSE(empty->isReplaying());
}

}  // namespace
