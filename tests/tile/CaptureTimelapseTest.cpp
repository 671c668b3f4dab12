// Timelapse frames of the tile picture, pulled as the host pulls them: a 512 x 512 frame buffer of
// the test's own is bound around each videoFrame call and read back. A grey first frame, the
// history's colours, 20 frames fading the picture out, 30 of the logo, then true; the next call
// starts again. The engine's own frames stay right in between.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CaptureTestSupport.h"
#include "engine/core/Director.h"
#include "engine/storage/FileUtils.h"
#include "shell/HostNatives.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "tile/GameMainScene.h"
#include "engine/direct/FrameBuffer.h"
#include "tile/TileVideo.h"

using capturetest::kCell;
using capturetest::kOffset;
using engine::Color4B;

namespace {

// Timelapse greys of the test colours: red 53, yellow 237, green 183, blue 17.
constexpr int kRedGrey = 53, kYellowGrey = 237, kGreenGrey = 183, kBlueGrey = 17;

struct Timelapse : capturetest::CaptureTest {
    std::unique_ptr<engine::direct::FrameBuffer> frame;

    void SetUp() override {
        CaptureTest::SetUp();
        frame = std::make_unique<engine::direct::FrameBuffer>(512, 512);
        ASSERT_TRUE(frame->valid());
    }
    void TearDown() override {
        frame.reset();
        CaptureTest::TearDown();
    }

    // One drawFrame native call with the frame buffer bound.
    bool pull() {
        frame->bind();
        const bool done = qel::host::drawFrame();
        frame->unbind();
        return done;
    }
    // Calls until true; the number of false answers (at most `limit`).
    int pullToEnd(int limit = 1000) {
        int frames = 0;
        while (frames < limit && !pull()) ++frames;
        return frames;
    }
    void pullFrames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_FALSE(pull()) << "frame " << i;
    }
    // The middle of file cell (r, c) of the 4 x 4 picture in the frame (origin bottom left).
    Color4B cell(int r, int c) const { return frame->pixel(c * kCell + kCell / 2, 512 - (r * kCell + kCell / 2)); }
    void record(int r, int c, int k) { scene->history.push_back({r + kOffset, c + kOffset, k, false, false}); }
    // n right steps cycling over the picture's tiles.
    void fillHistory(int n) {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                if (!(r == 2 && c == 2)) cells.push_back({r, c});
        for (int i = 0; i < n; ++i) {
            auto [r, c] = cells[size_t(i) % cells.size()];
            record(r, c, scene->tileAt(r + kOffset, c + kOffset)->colour);
        }
    }
};

}  // namespace

TEST_F(Timelapse, FrameCountsFollowTheHistoryAndTheNextCallStartsAgain) {
    struct Case {
        int records;
        int falseAnswers;  // 1 grey + ceil(n / per frame) building + 20 fading + 30 logo
    };
    for (Case c : {Case{250, 76}, Case{2500, 151}, Case{0, 51}, Case{7, 52}, Case{1001, 1 + 91 + 50}}) {
        SCOPED_TRACE(c.records);
        open(capturetest::kRows, capturetest::kColours, "n" + std::to_string(c.records));
        fillHistory(c.records);
        EXPECT_EQ(pullToEnd(), c.falseAnswers);
        EXPECT_EQ(scene->videoState, nullptr);
        // The next call starts a new video: the grey picture again.
        EXPECT_FALSE(pull());
        EXPECT_COLOR_NEAR(cell(0, 0), kRedGrey, kRedGrey, kRedGrey, 255);
        EXPECT_EQ(pullToEnd(), c.falseAnswers - 1);
    }
}

TEST_F(Timelapse, GreyPictureThenTheHistorysColoursThenTheFadeAndTheLogo) {
    open();
    record(0, 0, 1);
    record(0, 2, 2);
    record(1, 1, 3);
    record(2, 0, -1);   // a wrong step
    record(3, 0, 9);    // a colour outside the palette
    record(2, 2, 1);    // a place without a tile
    record(96, 96, 1);  // outside the grid
    record(-1, -1, 1);

    ASSERT_FALSE(pull());  // the grey picture
    EXPECT_COLOR_NEAR(cell(0, 0), kRedGrey, kRedGrey, kRedGrey, 255);
    EXPECT_COLOR_NEAR(cell(0, 2), kYellowGrey, kYellowGrey, kYellowGrey, 255);
    EXPECT_COLOR_NEAR(cell(1, 1), kGreenGrey, kGreenGrey, kGreenGrey, 255);
    EXPECT_COLOR_NEAR(cell(3, 0), kBlueGrey, kBlueGrey, kBlueGrey, 255);
    EXPECT_COLOR(cell(2, 2), 255, 255, 255, 255);
    // The cells meet edge to edge: the frame's corners belong to the corner cells.
    EXPECT_COLOR_NEAR(frame->pixel(0, 0), kBlueGrey, kBlueGrey, kBlueGrey, 255);
    EXPECT_COLOR_NEAR(frame->pixel(511, 511), kYellowGrey, kYellowGrey, kYellowGrey, 255);

    ASSERT_FALSE(pull());  // all eight records (10 a frame)
    EXPECT_COLOR_NEAR(cell(0, 0), 255, 0, 0, 255);
    EXPECT_COLOR_NEAR(cell(0, 2), 255, 255, 0, 255);
    EXPECT_COLOR_NEAR(cell(1, 1), 0, 255, 0, 255);
    EXPECT_COLOR_NEAR(cell(0, 1), kRedGrey, kRedGrey, kRedGrey, 255);   // not in the history
    EXPECT_COLOR_NEAR(cell(2, 0), kBlueGrey, kBlueGrey, kBlueGrey, 255);  // wrong step skipped
    EXPECT_COLOR_NEAR(cell(3, 0), kBlueGrey, kBlueGrey, kBlueGrey, 255);  // unknown colour skipped
    EXPECT_COLOR(cell(2, 2), 255, 255, 255, 255);
    EXPECT_COLOR_NEAR(frame->pixel(1, 510), 255, 0, 0, 255);

    pullFrames(10);  // fading: after 10 of 20 frames the picture is half gone
    EXPECT_COLOR_NEAR(cell(0, 0), 255, 128, 128, 255);
    EXPECT_COLOR_NEAR(cell(1, 1), 128, 255, 128, 255);
    pullFrames(10);  // gone
    EXPECT_COLOR(cell(0, 0), 255, 255, 255, 255);
    EXPECT_COLOR(cell(1, 1), 255, 255, 255, 255);

    // The logo fades in over 20 frames, in image pixels from the frame's bottom-left corner (the
    // bundled one is the frame's size, its badge in the middle), then stays.
    const engine::Image logo = readPng(engine::FileUtils::getInstance()->getWritablePath() + "logo.png");
    ASSERT_FALSE(logo.empty());
    EXPECT_EQ(logo.width(), 512);
    EXPECT_EQ(logo.height(), 512);
    // A point of the logo given from its top left, where the frame shows it.
    auto shown = [&](int x, int y) { return frame->pixel(x, logo.height() - 1 - y); };
    auto expectLogo = [&](float alpha) {
        for (auto [x, y] : {std::pair{logo.width() / 2, logo.height() / 2}, std::pair{30, 30}, std::pair{2, 2},
                            std::pair{logo.width() - 40, logo.height() / 2}}) {
            const Color4B p = logo.pixelAt(x, y);
            const float a = alpha * float(p.a) / 255.0f;
            auto over = [&](uint8_t c) { return int(std::lround(float(c) * a + 255.0f * (1 - a))); };
            EXPECT_TRUE(capturetest::colourNear(shown(x, y), over(p.r), over(p.g), over(p.b), 255, 2))
                << "logo point " << x << ", " << y << " at alpha " << alpha;
        }
    };
    pullFrames(10);
    expectLogo(0.5f);
    pullFrames(10);
    expectLogo(1.0f);
    EXPECT_COLOR(frame->pixel(20, 256), 255, 255, 255, 255);  // beside the badge
    EXPECT_COLOR(cell(0, 0), 255, 255, 255, 255);
    pullFrames(10);
    expectLogo(1.0f);
    EXPECT_TRUE(pull());
}

TEST_F(Timelapse, ThePaperPatternStandsUprightAsOnScreen) {
    writePaper([](int, int y) { return y < 32 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255); });
    open();
    ASSERT_FALSE(pull());
    // Cell (0, 0) spans y 384 .. 512 from the bottom: its upper half shows the bright part.
    EXPECT_COLOR_NEAR(frame->pixel(64, 500), 255, 255, 255, 255);
    EXPECT_COLOR_NEAR(frame->pixel(64, 400), kRedGrey, kRedGrey, kRedGrey, 255);
}

TEST_F(Timelapse, PicturesAreFittedAndCentredInTheFrame) {
    open({"1 1 1 1", "1 1 1 1"});  // wide: the middle band
    ASSERT_FALSE(pull());
    EXPECT_COLOR(frame->pixel(256, 60), 255, 255, 255, 255);
    EXPECT_COLOR(frame->pixel(256, 450), 255, 255, 255, 255);
    EXPECT_COLOR_NEAR(frame->pixel(256, 130), kRedGrey, kRedGrey, kRedGrey, 255);
    EXPECT_COLOR_NEAR(frame->pixel(256, 380), kRedGrey, kRedGrey, kRedGrey, 255);

    open({"1 1", "1 1", "1 1", "1 1"}, capturetest::kColours, "tall");
    ASSERT_FALSE(pull());
    EXPECT_COLOR(frame->pixel(60, 256), 255, 255, 255, 255);
    EXPECT_COLOR(frame->pixel(450, 256), 255, 255, 255, 255);
    EXPECT_COLOR_NEAR(frame->pixel(130, 256), kRedGrey, kRedGrey, kRedGrey, 255);
    EXPECT_COLOR_NEAR(frame->pixel(256, 509), kRedGrey, kRedGrey, kRedGrey, 255);
}

// A host encoding a larger video gets the picture drawn at its own resolution: at 1024 pixels a
// side the edge between two tiles is sharp, not the blend of a 512 x 512 picture stretched.
TEST_F(Timelapse, FramesAreDrawnAtTheHostsViewport) {
    frame = std::make_unique<engine::direct::FrameBuffer>(1024, 1024);
    ASSERT_TRUE(frame->valid());
    open();
    ASSERT_FALSE(pull());
    // Row 0 is red, red, yellow, yellow: cells of 256 pixels, the edge at x = 512.
    for (int x : {300, 510, 511}) EXPECT_COLOR_NEAR(frame->pixel(x, 1024 - 128), kRedGrey, kRedGrey, kRedGrey, 255) << x;
    for (int x : {512, 513, 700}) EXPECT_COLOR_NEAR(frame->pixel(x, 1024 - 128), kYellowGrey, kYellowGrey, kYellowGrey, 255) << x;
}

TEST_F(Timelapse, LeavesTheHostsFrameBufferAndViewportAndTheEnginesFramesRight) {
    testing_support::glContext().resize(720, 1280);
    open();
    scene->setTileMapPosition(0, 0, true);  // where restoring the progress puts the picture
    const engine::Vec2 at = worldOf(scene, kOffset, kOffset);
    step();
    const Color4B before = testing_support::readPixel(int(at.x), int(at.y));
    ASSERT_FALSE(before == Color4B(255, 255, 255, 255));
    const std::string first = dir.file("before.png");
    ASSERT_TRUE(scene->captureOld(first, nullptr));

    fillHistory(30);
    frame->bind();
    glViewport(10, 20, 300, 400);
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(scene->videoFrame());
    GLint binding = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(GLuint(binding), frame->framebuffer());
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{10, 20, 300, 400}));
    frame->unbind();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // The engine's next frame is the frame of before; its next capture too; a change still shows.
    step();
    EXPECT_COLOR(testing_support::readPixel(int(at.x), int(at.y)), before.r, before.g, before.b, before.a);
    const std::string second = dir.file("after.png");
    ASSERT_TRUE(scene->captureOld(second, nullptr));
    const engine::Image a = readPng(first), b = readPng(second);
    ASSERT_EQ(a.dataSize(), b.dataSize());
    EXPECT_TRUE(std::equal(a.data(), a.data() + a.dataSize(), b.data()));
    colour(1, 0, 0);
    step();
    EXPECT_COLOR(testing_support::readPixel(int(at.x), int(at.y)), 255, 0, 0, 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    testing_support::glContext().resize(testing_support::kWidth, testing_support::kHeight);
}

TEST_F(Timelapse, TheLogoIsCopiedOnceFromTheAssetsAndAnExistingCopyIsUsed) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string copy = files->getWritablePath() + "logo.png";
    open();
    ASSERT_FALSE(pull());
    EXPECT_EQ(testing_support::readFile(copy), testing_support::readFile(files->fullPathForFilename("logo.png")));
    pullToEnd();

    // A logo of its own in the writable directory is drawn and left as it is.
    const engine::Image own = testing_support::solidImage(100, 40, Color4B(255, 0, 255, 255));
    ASSERT_TRUE(own.saveToFile(copy, true));
    const std::string bytes = testing_support::readFile(copy);
    pullFrames(1 + 20 + 30);
    EXPECT_COLOR(frame->pixel(50, 20), 255, 0, 255, 255);
    EXPECT_COLOR(frame->pixel(2, 2), 255, 0, 255, 255);
    EXPECT_COLOR(frame->pixel(98, 38), 255, 0, 255, 255);
    EXPECT_COLOR(frame->pixel(102, 20), 255, 255, 255, 255);
    EXPECT_COLOR(frame->pixel(50, 42), 255, 255, 255, 255);
    EXPECT_TRUE(pull());
    EXPECT_EQ(testing_support::readFile(copy), bytes);
}

TEST_F(Timelapse, WithoutALogoAssetNothingIsCopiedAndTheVideoStillEnds) {
    open();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    testing_support::TempDir empty;
    files->setSearchPaths({paperDir.path(), empty.path()});
    files->setAssetsPath(empty.path());
    EXPECT_EQ(pullToEnd(), 51);
    EXPECT_FALSE(testing_support::fileExists(files->getWritablePath() + "logo.png"));
    EXPECT_COLOR(frame->pixel(256, 256), 255, 255, 255, 255);  // the last logo frame shows nothing
}

TEST_F(Timelapse, ASceneWithoutAGridHasNoVideo) {
    scene = openScene(dir.file("missing.txt"));
    ASSERT_TRUE(scene && !scene->hasGrid());
    EXPECT_TRUE(pull());
    EXPECT_EQ(scene->videoState, nullptr);
}
