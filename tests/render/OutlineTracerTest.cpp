// The outline tracer: shapes with known areas, holes, corners that touch, the alpha threshold,
// the exact cover of the opaque pixels when nothing is simplified, and a simplified outline that
// still covers every opaque pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/OutlineTracer.h"

using engine::Color4B;
using engine::Image;
using engine::OutlineTraceDef;
using engine::TracedOutline;
using engine::Vec2;

namespace {

const Color4B kOpaque(200, 40, 40, 255);
const Color4B kClear(0, 0, 0, 0);

Image imageOf(int w, int h, const std::function<bool(int x, int y)>& opaque) {
    std::vector<uint8_t> px;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color4B c = opaque(x, y) ? kOpaque : kClear;
            px.insert(px.end(), {c.r, c.g, c.b, c.a});
        }
    }
    Image image;
    image.initWithRawData(px.data(), px.size(), w, h, Image::Format::RGBA8);
    return image;
}

// Strictly inside one of the triangles (worked in double, away from the tracer's own code).
bool covered(const TracedOutline& outline, Vec2 p) {
    for (size_t t = 0; t < outline.triangleCount(); ++t) {
        const auto tri = outline.triangle(t);
        auto side = [&](Vec2 a, Vec2 b) { return (double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x); };
        if (side(tri.a, tri.b) > 0 && side(tri.b, tri.c) > 0 && side(tri.c, tri.a) > 0) return true;
    }
    return false;
}

// A point inside image pixel (x, y), in the outline's space (y up). Off the pixel's centre, which
// lies on the diagonal that cuts a square into two triangles (points on an edge are in neither).
Vec2 inPixel(const Image& image, int x, int y) { return Vec2(float(x) + 0.3137f, float(image.height() - y) - 0.6271f); }

int opaqueCount(const Image& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelAt(x, y).a > 0;
    return n;
}

void expectSound(const TracedOutline& outline) {
    for (size_t t = 0; t < outline.triangleCount(); ++t) {
        const auto tri = outline.triangle(t);
        const double cross = (double(tri.b.x) - tri.a.x) * (double(tri.c.y) - tri.a.y) -
                             (double(tri.b.y) - tri.a.y) * (double(tri.c.x) - tri.a.x);
        EXPECT_GT(cross, 0) << "triangle " << t << " is degenerate or turned over";
        for (Vec2 v : {tri.a, tri.b, tri.c}) {
            EXPECT_TRUE(v.x >= 0 && v.y >= 0 && v.x <= outline.size.width && v.y <= outline.size.height);
        }
    }
}

// Deterministic noise for shapes with many small pieces, holes and corner contacts.
bool noise(int x, int y, unsigned seed) {
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u ^ seed * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 1023u) < 480u;
}

}  // namespace

TEST(OutlineTracer, Shapes) {
    struct Case {
        std::string what;
        Image image;
        double area;       // exact, or within tolerance
        double tolerance;  // of the area
        std::vector<Vec2> inside, outside;
        size_t maxTriangles;
    };
    auto ring = [](int x, int y) {
        const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
        return d <= 18 && d >= 8;
    };
    const Image ringImage = imageOf(40, 40, ring);
    const std::vector<Case> cases = {
        {"a square", imageOf(16, 16, [](int x, int y) { return x >= 3 && x < 13 && y >= 3 && y < 13; }), 100, 0,
         {{3.2f, 3.7f}, {12.8f, 12.6f}, {8, 7}}, {{2.5f, 8}, {8, 13.5f}, {14, 14}}, 2},
        {"an L", imageOf(20, 20, [](int x, int y) { return (x >= 2 && x < 8 && y >= 2 && y < 18) || (x >= 8 && x < 18 && y >= 12 && y < 18); }),
         156, 0, {{5, 10.3f}, {15, 5.4f}, {3.2f, 17.3f}}, {{12, 12}, {15, 15}, {1, 1}}, 4},
        {"a ring with a hole", ringImage, double(opaqueCount(ringImage)), 0,
         {{20 + 13, 20.3f}, {20.2f, 20 - 12.7f}, {20 - 12, 20 + 4.1f}}, {{20, 20}, {22, 21}, {1, 1}, {39, 39}}, 1000},
        {"a fully transparent image", imageOf(12, 9, [](int, int) { return false; }), 0, 0, {}, {{6, 4}}, 0},
        {"a one-pixel image", imageOf(1, 1, [](int, int) { return true; }), 1, 0, {{0.3f, 0.6f}}, {}, 2},
        {"a transparent pixel", imageOf(1, 1, [](int, int) { return false; }), 0, 0, {}, {{0.5f, 0.5f}}, 0},
        {"pixels touching at a corner", imageOf(2, 2, [](int x, int y) { return x == y; }), 2, 0,
         {{0.3f, 1.6f}, {1.3f, 0.6f}}, {{0.3f, 0.6f}, {1.3f, 1.6f}}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TracedOutline outline = engine::traceOutline(c.image, OutlineTraceDef{0.0f, 0.05f});
        EXPECT_EQ(outline.size, engine::Size(float(c.image.width()), float(c.image.height())));
        EXPECT_NEAR(outline.area(), c.area, c.tolerance + 1e-6);
        EXPECT_LE(outline.triangleCount(), c.maxTriangles);
        expectSound(outline);
        for (Vec2 p : c.inside) EXPECT_TRUE(covered(outline, p)) << p.x << ", " << p.y;
        for (Vec2 p : c.outside) EXPECT_FALSE(covered(outline, p)) << p.x << ", " << p.y;
    }
}

TEST(OutlineTracer, ImageRowsBecomeNodeYFromTheBottom) {
    // One opaque pixel in the top-left corner of a 4 x 3 image: x 0..1, y 2..3.
    const TracedOutline outline =
        engine::traceOutline(imageOf(4, 3, [](int x, int y) { return x == 0 && y == 0; }), OutlineTraceDef{0.0f, 0.05f});
    ASSERT_EQ(outline.triangleCount(), 2u);
    EXPECT_TRUE(covered(outline, Vec2(0.3f, 2.6f)));
    EXPECT_FALSE(covered(outline, Vec2(0.3f, 0.6f)));
}

TEST(OutlineTracer, WithoutSimplificationTheTrianglesCoverExactlyTheOpaquePixels) {
    // Noise: many pieces, holes inside pieces and pixels meeting at corners only.
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Image image = imageOf(24, 20, [&](int x, int y) { return noise(x, y, seed); });
        const TracedOutline outline = engine::traceOutline(image, OutlineTraceDef{0.0f, 0.05f});
        expectSound(outline);
        EXPECT_DOUBLE_EQ(outline.area(), opaqueCount(image));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                EXPECT_EQ(covered(outline, inPixel(image, x, y)), image.pixelAt(x, y).a > 0) << x << ", " << y;
            }
        }
    }
}

TEST(OutlineTracer, ASimplifiedOutlineCoversEveryOpaquePixelAndLittleMore) {
    const Image disc = imageOf(64, 64, [](int x, int y) { return std::hypot(x + 0.5 - 32, y + 0.5 - 32) <= 26; });
    const Image ringImage = imageOf(64, 64, [](int x, int y) {
        const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
        return d <= 28 && d >= 12;
    });
    const std::vector<std::pair<std::string, Image>> images = {
        {"a disc", disc},
        {"a ring", ringImage},
        {"noise", imageOf(40, 36, [](int x, int y) { return noise(x, y, 7); })},
        {"a shape at the image's edges", imageOf(30, 20, [](int x, int y) { return x + y < 25 || x > 26; })},
    };
    for (const auto& [what, image] : images) {
        SCOPED_TRACE(what);
        const TracedOutline simple = engine::traceOutline(image, OutlineTraceDef{2.0f, 0.05f});
        expectSound(simple);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelAt(x, y).a == 0) continue;
                // Near the pixel's four corners as well as inside it.
                for (Vec2 d : {Vec2(0.05f, -0.05f), Vec2(0.95f, -0.07f), Vec2(0.06f, -0.94f), Vec2(0.93f, -0.96f)}) {
                    const Vec2 p(float(x) + d.x, float(image.height() - y) + d.y);
                    EXPECT_TRUE(covered(simple, p)) << x << ", " << y;
                }
            }
        }
    }

    // The staircase of the disc's edge becomes a few straight edges, a little outside the disc.
    const TracedOutline exact = engine::traceOutline(disc, OutlineTraceDef{0.0f, 0.05f});
    const TracedOutline simple = engine::traceOutline(disc, OutlineTraceDef{2.0f, 0.05f});
    EXPECT_LT(simple.triangleCount(), exact.triangleCount() / 2);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (std::hypot(x + 0.5 - 32, y + 0.5 - 32) > 26 + 5) {
                EXPECT_FALSE(covered(simple, inPixel(disc, x, y))) << x << ", " << y;
            }
        }
    }
    // The ring's hole stays open.
    EXPECT_FALSE(covered(engine::traceOutline(ringImage, OutlineTraceDef{2.0f, 0.05f}), Vec2(32.3f, 31.6f)));
}

TEST(OutlineTracer, AlphaAboveTheThresholdIsOpaqueAndImagesWithoutAlphaAreWhole) {
    // 0.05 of 255 is 12.75: alpha 12 is clear, 13 opaque.
    std::vector<uint8_t> px = {0, 0, 0, 12, 0, 0, 0, 13};
    Image faint;
    faint.initWithRawData(px.data(), px.size(), 2, 1, Image::Format::RGBA8);
    const TracedOutline outline = engine::traceOutline(faint, OutlineTraceDef{0.0f, 0.05f});
    EXPECT_DOUBLE_EQ(outline.area(), 1);
    EXPECT_TRUE(covered(outline, Vec2(1.3f, 0.6f)));

    std::vector<uint8_t> rgb(5 * 3 * 3, 0);
    Image solid;
    solid.initWithRawData(rgb.data(), rgb.size(), 5, 3, Image::Format::RGB8);
    const TracedOutline whole = engine::traceOutline(solid);
    EXPECT_DOUBLE_EQ(whole.area(), 15);
    EXPECT_EQ(whole.triangleCount(), 2u);

    EXPECT_TRUE(engine::traceOutline(Image()).empty());
}
