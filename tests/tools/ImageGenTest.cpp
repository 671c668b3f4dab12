#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunTool.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

using testing_support::readFile;
using testing_support::TempDir;
using tools_test::run;
using tools_test::toolPath;

namespace {

struct Expected {
    std::string name;
    int width, height;
    bool alpha;
};

const char* const kTextures[] = {"def", "wood", "ocandy", "flower", "gcandy", "star", "gold", "nk", "heart"};

std::vector<Expected> expectedImages() {
    std::vector<Expected> list = {{"tile_normal.png", 64, 64, true},
                                  {"tile_pressed.png", 64, 64, true},
                                  {"tex/dot_def_.png", 64, 64, true},
                                  {"logo.png", 512, 512, true}};
    for (const char* t : kTextures) {
        list.push_back({std::string("tex/") + t + "_.png", 64, 64, false});  // the texture
        list.push_back({std::string("tex/") + t + ".png", 96, 96, true});    // its preview
    }
    for (Expected particle : std::vector<Expected>{{"effects/spark.png", 32, 32, true},
                                                   {"effects/star.png", 32, 32, true},
                                                   {"effects/smoke.png", 64, 64, true},
                                                   {"effects/flipbook.png", 128, 64, true},
                                                   {"effects/atlas.png", 128, 128, true}}) {
        list.push_back(particle);
    }
    return list;
}

engine::Image load(const std::string& path) {
    engine::Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path;
    return image;
}

int red(const engine::Image& image, int x, int y) { return image.pixelAt(x, y).r; }

}  // namespace

// The images are drawn once for the suite, into a fresh folder.
class ImageGen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        drawn_ = new TempDir;
        status_ = run(toolPath("imagegen"), {drawn_->path()});
    }
    static void TearDownTestSuite() {
        delete drawn_;
        drawn_ = nullptr;
    }
    void SetUp() override { ASSERT_EQ(status_, 0); }
    const TempDir& drawn() const { return *drawn_; }

private:
    static TempDir* drawn_;
    static int status_;
};

TempDir* ImageGen::drawn_ = nullptr;
int ImageGen::status_ = -1;

TEST_F(ImageGen, DrawsEveryImageAtItsSizeWithItsChannels) {
    const TempDir& dir = drawn();
    for (const Expected& e : expectedImages()) {
        SCOPED_TRACE(e.name);
        engine::Image image = load(dir.file(e.name));
        EXPECT_EQ(image.width(), e.width);
        EXPECT_EQ(image.height(), e.height);
        EXPECT_EQ(image.hasAlpha(), e.alpha);
    }
}

TEST_F(ImageGen, GivesTheSameBytesOnEveryRunAndInTheBuild) {
    const TempDir& dir = drawn();
    TempDir second;
    ASSERT_EQ(run(toolPath("imagegen"), {second.path()}), 0);
    for (const Expected& e : expectedImages()) {
        const std::string& name = e.name;
        std::string bytes = readFile(dir.file(name));
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, readFile(second.file(name))) << name;
        EXPECT_EQ(bytes, readFile(std::string(TEST_BUILD_ASSETS_DIR) + name)) << name;
    }
}

TEST_F(ImageGen, PaperTexturesAreDarkWithLightMarks) {
    // The colour shows where red is dark; the marks (red bright) turn white. Mostly colour.
    const TempDir& dir = drawn();
    for (const char* t : kTextures) {
        SCOPED_TRACE(t);
        engine::Image image = load(dir.file(std::string("tex/") + t + "_.png"));
        long sum = 0;
        int light = 0, peak = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                int r = red(image, x, y);
                sum += r;
                light += r >= 64;
                peak = std::max(peak, r);
            }
        }
        EXPECT_LT(sum / (64 * 64), 80);
        EXPECT_GT(light, 64 * 64 / 50);
        EXPECT_LT(light, 64 * 64 / 2);
        EXPECT_GE(peak, 80);
    }
}

TEST_F(ImageGen, PatternedTexturesRepeatWithoutSeams) {
    // Each pattern is checked by a symmetry it has only when the marks that cross an edge come
    // back on the opposite side: a shift by its period, or the mirror about the middle column.
    const TempDir& dir = drawn();
    struct Case {
        const char* name;
        int dx, dy;    // shift that maps the pattern onto itself; 0, 0 for the mirror
        int tolerance;
    };
    const Case cases[] = {
        {"ocandy", 16, 0, 1}, {"ocandy", 0, 16, 1}, {"nk", 16, 0, 3},    {"nk", 0, 16, 3},
        {"gcandy", 32, 32, 3}, {"flower", 0, 0, 3}, {"star", 0, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
        engine::Image image = load(dir.file(std::string("tex/") + c.name + "_.png"));
        int worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                int other = (c.dx || c.dy) ? red(image, (x + c.dx) % 64, (y + c.dy) % 64) : red(image, 63 - x, y);
                worst = std::max(worst, std::abs(red(image, x, y) - other));
            }
        }
        EXPECT_LE(worst, c.tolerance);
    }

    // Wood grain runs across the edges as smoothly as inside the tile.
    engine::Image wood = load(dir.file("tex/wood_.png"));
    for (bool across : {true, false}) {
        double inner = 0, seam = 0;
        for (int i = 0; i < 64; ++i) {
            for (int j = 0; j < 63; ++j) {
                inner += across ? std::abs(red(wood, j, i) - red(wood, j + 1, i)) : std::abs(red(wood, i, j) - red(wood, i, j + 1));
            }
            seam += across ? std::abs(red(wood, 63, i) - red(wood, 0, i)) : std::abs(red(wood, i, 63) - red(wood, i, 0));
        }
        EXPECT_LE(seam / 64, 2 * inner / (64 * 63) + 2) << (across ? "left and right" : "top and bottom");
    }
}

TEST_F(ImageGen, TileDotAndLogoImagesHaveTheirShapes) {
    const TempDir& dir = drawn();
    // The pressed tile is a plain opaque white square: tinted black it veils a tile.
    engine::Image pressed = load(dir.file("tile_pressed.png"));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(pressed.pixelAt(x, y), engine::Color4B(255, 255, 255, 255));
    }
    // The normal tile: white face, darker opaque rim, transparent rounded corners.
    engine::Image normal = load(dir.file("tile_normal.png"));
    EXPECT_EQ(normal.pixelAt(32, 32), engine::Color4B(255, 255, 255, 255));
    engine::Color4B rim = normal.pixelAt(32, 1);
    EXPECT_EQ(rim.a, 255);
    EXPECT_LT(rim.r, 220);
    EXPECT_EQ(normal.pixelAt(0, 0).a, 0);
    // The dot: dark (the colour shows) inside, transparent and white outside.
    engine::Image dot = load(dir.file("tex/dot_def_.png"));
    EXPECT_EQ(dot.pixelAt(40, 40).a, 255);
    EXPECT_LT(dot.pixelAt(40, 40).r, 40);
    EXPECT_EQ(dot.pixelAt(1, 1), engine::Color4B(255, 255, 255, 0));
    // The logo: the timelapse frame's size, an opaque badge with transparent corners in its
    // middle (384 x 144 from (64, 184)), transparent around it.
    engine::Image logo = load(dir.file("logo.png"));
    EXPECT_EQ(logo.pixelAt(256, 256).a, 255);
    EXPECT_EQ(logo.pixelAt(64, 327).a, 0);   // the badge's rounded corner
    EXPECT_EQ(logo.pixelAt(20, 256).a, 0);   // beside it
    EXPECT_EQ(logo.pixelAt(256, 20).a, 0);   // above it
    EXPECT_EQ(logo.pixelAt(511, 511).a, 0);
}

TEST_F(ImageGen, ParticleTexturesAreWhiteShapesWhereTheEffectsTakeTheirFrames) {
    const TempDir& dir = drawn();
    engine::Image spark = load(dir.file("effects/spark.png"));
    EXPECT_EQ(spark.pixelAt(16, 16), engine::Color4B(255, 255, 255, 255));
    EXPECT_EQ(spark.pixelAt(0, 0).a, 0);
    // Alpha covered by a cell of the grid, and whether two cells differ: each frame is its own.
    auto coverage = [](const engine::Image& image, int x0, int y0) {
        std::vector<int> alpha;
        for (int y = y0; y < y0 + 32; ++y) {
            for (int x = x0; x < x0 + 32; ++x) alpha.push_back(image.pixelAt(x, y).a);
        }
        return alpha;
    };
    engine::Image grid = load(dir.file("effects/flipbook.png"));
    for (int f = 0; f < 8; ++f) {
        SCOPED_TRACE(f);
        std::vector<int> cell = coverage(grid, (f % 4) * 32, (f / 4) * 32);
        EXPECT_GT(*std::max_element(cell.begin(), cell.end()), 200);
        if (f > 0) EXPECT_NE(cell, coverage(grid, ((f - 1) % 4) * 32, ((f - 1) / 4) * 32));
    }
    // The atlas holds the spark, the star and grid frames 0, 2, 4, 6 where the sample effect
    // file's frames "spark", "star" and "flip" place them.
    engine::Image atlas = load(dir.file("effects/atlas.png"));
    EXPECT_EQ(coverage(atlas, 0, 0), coverage(spark, 0, 0));
    EXPECT_EQ(coverage(atlas, 32, 0), coverage(load(dir.file("effects/star.png")), 0, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(coverage(atlas, i * 32, 64), coverage(grid, (i * 2 % 4) * 32, (i * 2 / 4) * 32)) << i;
}

TEST_F(ImageGen, TheFindThumbnailRingsHideTheRimOfTheirStencils) {
    // A thumbnail shows its picture wherever the stencil's alpha is above 0, and the ring drawn
    // over it frames the picture: beyond the ring's inner edge nothing of the picture may show
    // past a ring pixel that is not fully opaque.
    struct Pair {
        const char* stencil;
        const char* ring;
        float ringInner;  // radius where the ring's opaque band begins
    };
    const TempDir& dir = drawn();
    for (const Pair& pair : {Pair{"LumenUIImage/finds_whiteCircle.png", "LumenUIImage/find_circle.png", 54},
                             Pair{"LumenUIImage/findfinish_circelradius.png", "LumenUIImage/findfinish_stroke.png", 109}}) {
        SCOPED_TRACE(pair.stencil);
        engine::Image stencil = load(dir.file(pair.stencil));
        engine::Image ring = load(dir.file(pair.ring));
        ASSERT_EQ(stencil.width(), ring.width());
        ASSERT_EQ(stencil.height(), ring.height());
        const float centre = stencil.width() / 2.0f;
        int showing = 0;
        for (int y = 0; y < stencil.height(); ++y) {
            for (int x = 0; x < stencil.width(); ++x) {
                const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
                if (d > pair.ringInner && stencil.pixelAt(x, y).a > 0 && ring.pixelAt(x, y).a < 255) ++showing;
            }
        }
        EXPECT_EQ(showing, 0);
    }
}

TEST_F(ImageGen, RefusesBadArgumentsAndUnwritableFolders) {
    EXPECT_EQ(run(toolPath("imagegen"), {}), 2);
    EXPECT_EQ(run(toolPath("imagegen"), {"--bogus", "x"}), 2);
    TempDir dir;
    testing_support::writeFile(dir.file("file"), "not a folder");
    EXPECT_EQ(run(toolPath("imagegen"), {dir.file("file/assets")}), 1);
}
