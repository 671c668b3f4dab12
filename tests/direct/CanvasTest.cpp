/*
 * Checks the canvas from two sides: by drawing into a frame buffer and reading pixels back, and by
 * inspecting the vertex lists it fills. Shape calls append vertices to three separate lists, for
 * triangles, points and lines, and mark the list dirty; a draw uploads what is dirty and scales
 * the caller's matrix on the way. The drawing tests run once for each way of binding vertices,
 * while the list tests compare counts, capacities and coordinates without drawing. The last test
 * gives the canvas a program that fails to link.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "DirectTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/nodes/DrawNode.h"
#include "engine/direct/Canvas.h"
#include "engine/direct/Program.h"
#include "engine/direct/ImageQuad.h"

using engine::Color4B;
using engine::Color4F;
using engine::Mat4;
using engine::Vec2;
using namespace directtest;

namespace {

// Draws the canvas under the frame projection; answers the matrix as the draw left it.
Mat4 drawFramed(Canvas& canvas) {
    Mat4 m = frameProjection();
    canvas.draw(m, 0);
    return m;
}

// The same after clearing the frame buffer to `clear`.
Mat4 drawOver(Canvas& canvas, Color4B clear) {
    clearTo(clear);
    return drawFramed(canvas);
}

// Every drawing test runs twice: with vertex array objects (where the context offers them) and
// with the path that binds the buffer and points the attributes on each pass.
class CanvasTest : public VertexArraysTest {
protected:
    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value. A
    // failed creation therefore comes back as null, and each caller asserts on the pointer before
    // using it.
    std::unique_ptr<Canvas> makeCanvas(float lineWidth = 2) {
        auto canvas = Canvas::create(lineWidth);
        EXPECT_TRUE(canvas);
        if (canvas) {
            // Makes sure the run really takes the path its parameter names; otherwise both runs
            // could test the same one unnoticed.
            EXPECT_EQ(canvas->usesVertexArrays(), GetParam());
        }
        return canvas;
    }

    // A pattern texture whose every texel has the given red value (opaque).
    std::unique_ptr<ImageQuad> pattern(uint8_t red) {
        // Both colours are the same, so the result does not depend on where the image is sampled.
        // The caller must keep the returned owner alive while a canvas draws with it, since the
        // canvas is handed a plain pointer.
        auto t = std::make_unique<ImageQuad>(writePng(dir, "pattern.png", 4, 4, 4, Color4B(red, 0, 0, 255),
                                                    Color4B(red, 0, 0, 255)));
        EXPECT_NE(t->textureId, 0u);
        return t;
    }

    testing_support::TempDir dir;
};

TEST_P(CanvasTest, SolidRectsCoverExactlyTheirPixelsUnderTheFrameProjection) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->drawSolidRect(Vec2(100, 50), Vec2(200, 150), Color4F(1, 0, 0, 1));
    // Drawn from its far corner: the same pixels.
    canvas->drawSolidRect(Vec2(400, 300), Vec2(300, 200), Color4F(0, 1, 0, 1));
    // Despite its name, triangleCount counts vertices: two rects of two triangles each give 2 x 6
    // = 12.
    EXPECT_EQ(canvas->triangleCount, 12);

    drawOver(*canvas, Color4B(255, 255, 255, 255));

    struct Probe {
        int x, y;
        bool red, green;
    };
    // The probes sit on both sides of the edges. A rect from 100 to 200 covers pixels 100 to 199,
    // whose centres (100.5 to 199.5) lie inside it, so 99 and 200 must stay white.
    const Probe probes[] = {
        {100, 50, true, false},   {199, 149, true, false},  {150, 100, true, false},  {99, 50, false, false},
        {200, 50, false, false},  {100, 49, false, false},  {100, 150, false, false}, {300, 200, false, true},
        {399, 299, false, true},  {299, 250, false, false}, {400, 250, false, false}, {350, 300, false, false},
        {0, 0, false, false},     {511, 511, false, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << "pixel " << p.x << ", " << p.y);
        if (p.red) {
            EXPECT_COLOR(readPixel(p.x, p.y), 255, 0, 0, 255);
        } else if (p.green) {
            EXPECT_COLOR(readPixel(p.x, p.y), 0, 255, 0, 255);
        } else {
            EXPECT_COLOR(readPixel(p.x, p.y), 255, 255, 255, 255);
        }
    }
}

TEST_P(CanvasTest, TheTwoTrianglesOfARectMeetWithoutGapOrOverlap) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    // Premultiplied grey at 60 %: over white 0.2 + 0.4 = 0.6; blended twice it would be 0.44.
    canvas->drawSolidRect(Vec2(0, 0), Vec2(512, 512), Color4F(0.2f, 0.2f, 0.2f, 0.6f));
    drawOver(*canvas, Color4B(255, 255, 255, 255));
    // The two triangles share the diagonal from (0, 0) to (512, 512), which the first probe
    // follows; the second runs along the other diagonal and crosses it. The expected 153 is 0.6 x
    // 255, where a gap would leave 255 and a double blend about 112.
    for (int i = 0; i < kSide; i += 37) {
        SCOPED_TRACE(i);
        EXPECT_COLOR(readPixel(i, i), 153, 153, 153, 255);
        EXPECT_COLOR(readPixel(i, kSide - 1 - i), 153, 153, 153, 255);
    }
}

TEST_P(CanvasTest, DrawScalesTheCallersMatrixAndTheShapes) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->scale = 0.25f;
    // At scale 0.25 this covers x from 32 to 64 and y from 32 to 128, so (63, 127) is the last
    // pixel inside, and 31, 64 and row 128 fall outside.
    canvas->drawSolidRect(Vec2(128, 128), Vec2(256, 512), Color4F(0, 0, 1, 1));
    Mat4 m = drawOver(*canvas, Color4B(0, 0, 0, 255));
    // The scale is multiplied on the right, so it acts on the shape's coordinates before the
    // projection. The draw changes the caller's matrix itself, so a caller that needs the old one
    // must keep a copy.
    EXPECT_EQ(m, frameProjection() * Mat4::scaling(0.25f, 0.25f, 0.25f));
    EXPECT_COLOR(readPixel(32, 32), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(63, 127), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(64, 64), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(31, 64), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(40, 128), 0, 0, 0, 255);

    // An empty canvas draws nothing but still scales the matrix.
    auto empty = makeCanvas();
    empty->scale = 2;
    Mat4 n = drawOver(*empty, Color4B(9, 8, 7, 6));
    EXPECT_EQ(n, frameProjection() * Mat4::scaling(2, 2, 2));
    EXPECT_COLOR(readPixel(256, 256), 9, 8, 7, 6);
}

// A colour whose components become exactly these bytes.
Color4F bytes(int r, int g, int b, int a) {
    // The canvas truncates when it turns a component into a byte, so a plain r / 255 could round
    // to just under r and lose one. Half a step more lands in the middle of the byte's range. For
    // 255 the result is slightly above 1 and relies on the clamp.
    return Color4F((float(r) + 0.5f) / 255, (float(g) + 0.5f) / 255, (float(b) + 0.5f) / 255, (float(a) + 0.5f) / 255);
}

// Blending off, so the pixel is the fragment's output:
// mix(transparent black, mix(vertex colour, white, pattern red), alpha).
// The cases give whole bytes: the rasteriser's rounding of fractions is its own business.
TEST_P(CanvasTest, FragmentsFollowTheMixingRule) {
    struct Case {
        const char* name;
        Color4F color;
        int patternRed;  // -1: no pattern texture
        float alpha;
        Color4B expected;
    };
    // A pattern red of 51 is a mix of 51 / 255 = 0.2, so 105 becomes 105 + 150 x 0.2 = 135. With
    // alpha 0.6 on top, 5 becomes (5 + 250 x 0.2) x 0.6 = 33. Truncation shows in 0.999 x 255 =
    // 254.7, which gives 254.
    const Case cases[] = {
        {"no pattern: the vertex colour", Color4F(1, 0, 0.4f, 1), -1, 1, Color4B(255, 0, 102, 255)},
        {"colour bytes are truncated", Color4F(0.999f, 0.5f, 0.25f, 1), -1, 1, Color4B(254, 127, 63, 255)},
        {"out-of-range components are clamped", Color4F(2, -1, 0, 1), -1, 1, Color4B(255, 0, 0, 255)},
        {"pattern red 1 gives premultiplied white", Color4F(0.2f, 0.4f, 0.6f, 1), 255, 0.6f,
         Color4B(153, 153, 153, 153)},
        // c + (255 - c) x 0.2
        {"pattern red mixes towards white", bytes(0, 105, 155, 255), 51, 1, Color4B(51, 135, 175, 255)},
        // (c + (255 - c) x 0.2) x 0.6
        {"pattern and alpha together", bytes(5, 30, 105, 255), 51, 0.6f, Color4B(33, 45, 81, 153)},
        {"alpha 0 gives transparent black", Color4F(0.3f, 0.3f, 0.3f, 1), 128, 0, Color4B(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the canvas so that it is destroyed after it, because the canvas keeps a
        // plain pointer to it. It stays null when the case has no pattern.
        std::unique_ptr<ImageQuad> texture;
        if (c.patternRed >= 0) texture = pattern(uint8_t(c.patternRed));
        auto canvas = makeCanvas();
        ASSERT_TRUE(canvas);
        canvas->texture = texture.get();
        canvas->alpha = c.alpha;
        // With blending on, the cases whose alpha is below 1 would pick up some of the clear
        // colour.
        canvas->setBlendFunc(engine::BlendFunc::disabled());
        canvas->drawSolidRect(Vec2(0, 0), Vec2(512, 512), c.color);
        drawOver(*canvas, Color4B(10, 20, 30, 40));
        for (Vec2 p : {Vec2(3, 3), Vec2(256, 300), Vec2(508, 508)}) {
            EXPECT_COLOR(readPixel(int(p.x), int(p.y)), c.expected.r, c.expected.g, c.expected.b, c.expected.a);
        }
    }
}

TEST_P(CanvasTest, TheRectShowsThePatternUprightOnce) {
    // Image top half red 255 (white on the canvas), bottom half red 0 (the vertex colour).
    ImageQuad texture(writePng(dir, "half.png", 2, 2, 1, Color4B(255, 0, 0, 255), Color4B(0, 0, 0, 255)));
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->texture = &texture;
    canvas->drawSolidRect(Vec2(0, 0), Vec2(512, 512), Color4F(0, 0, 1, 1));
    drawOver(*canvas, Color4B(0, 0, 0, 255));
    EXPECT_COLOR(readPixel(20, 500), 255, 255, 255, 255);
    EXPECT_COLOR(readPixel(490, 400), 255, 255, 255, 255);
    EXPECT_COLOR(readPixel(20, 20), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(490, 100), 0, 0, 255, 255);
}

TEST_P(CanvasTest, ShapesAddedAfterADrawAreUploadedAndDrawnNextTime) {
    auto canvas = makeCanvas();
    ASSERT_TRUE(canvas);
    canvas->drawSolidRect(Vec2(0, 0), Vec2(10, 10), Color4F(1, 0, 0, 1));
    drawOver(*canvas, Color4B(0, 0, 0, 255));
    // The draw resets the flag once the vertices are uploaded. The appends below must set it
    // again, or the next draw would still use the old buffer.
    EXPECT_FALSE(canvas->trianglesDirty);

    // 1000 squares of 8 x 8 in rows of 50: far beyond the first capacity of 512 vertices.
    for (int i = 0; i < 1000; ++i) {
        // The last square, i = 999, is in column 49 of row 19: x = 490 and y = 20 + 190 = 210.
        float x = float(i % 50) * 10, y = 20 + float(i / 50) * 10;
        canvas->drawSolidRect(Vec2(x, y), Vec2(x + 8, y + 8), Color4F(0, 1, 0, 1));
    }
    // Six vertices of the first rect plus 1000 x 6; the earlier draw has not emptied the list.
    EXPECT_EQ(canvas->triangleCount, 6006);
    EXPECT_TRUE(canvas->trianglesDirty);
    drawOver(*canvas, Color4B(0, 0, 0, 255));
    EXPECT_COLOR(readPixel(5, 5), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(4, 24), 0, 255, 0, 255);      // first square
    EXPECT_COLOR(readPixel(494, 214), 0, 255, 0, 255);   // last square, (490, 210)
    EXPECT_COLOR(readPixel(498, 214), 0, 0, 0, 255);     // the gap after it
    EXPECT_COLOR(readPixel(4, 224), 0, 0, 0, 255);       // above the last row
}

TEST_P(CanvasTest, PointsAndLinesHaveTheirOwnPasses) {
    auto canvas = makeCanvas(1);
    ASSERT_TRUE(canvas);
    // Centred on the middle of pixel 100, a size of 5 spans 98 to 103, so pixels 98 to 102 are
    // covered and 103 is not.
    canvas->drawPoint(Vec2(100.5f, 100.5f), 5, Color4F(1, 0, 0, 1));
    canvas->drawLine(Vec2(0, 300.5f), Vec2(512, 300.5f), Color4F(0, 1, 0, 1));
    EXPECT_EQ(canvas->triangleCount, 0);
    EXPECT_EQ(canvas->pointCount, 1);
    EXPECT_EQ(canvas->lineCount, 2);
    // A point vertex has no use for pattern coordinates and carries its size in u instead.
    EXPECT_EQ(canvas->points[0].u, 5.0f);
    EXPECT_EQ(canvas->points[0].v, 0.0f);
    drawOver(*canvas, Color4B(0, 0, 0, 255));
    EXPECT_COLOR(readPixel(100, 100), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(102, 98), 255, 0, 0, 255);   // size 5: two pixels to each side
    EXPECT_COLOR(readPixel(103, 100), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(40, 300), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(40, 302), 0, 0, 0, 255);
}

TEST_P(CanvasTest, ClearEmptiesTheListsAndForgetsTheLineWidthAndPattern) {
    auto pat = pattern(255);
    auto canvas = makeCanvas(3);
    ASSERT_TRUE(canvas);
    canvas->texture = pat.get();
    // Differs from the width given at creation, so the check after clear() can tell a return to 3
    // from a width that was merely kept.
    canvas->setLineWidth(7);
    canvas->drawSolidRect(Vec2(0, 0), Vec2(512, 512), Color4F(1, 0, 0, 1));
    canvas->drawPoint(Vec2(10, 10), 4, Color4F(1, 0, 0, 1));
    canvas->drawLine(Vec2(0, 0), Vec2(100, 100), Color4F(1, 0, 0, 1));
    // Drawn once before the clear so that the shapes have already been uploaded: emptying the
    // lists must also stop the next draw from showing them.
    drawFramed(*canvas);

    canvas->clear();
    EXPECT_EQ(canvas->triangleCount + canvas->pointCount + canvas->lineCount, 0);
    EXPECT_EQ(canvas->getLineWidth(), 3.0f);
    EXPECT_EQ(canvas->texture, nullptr);
    drawOver(*canvas, Color4B(1, 2, 3, 4));
    EXPECT_COLOR(readPixel(5, 5), 1, 2, 3, 4);
    EXPECT_COLOR(readPixel(256, 256), 1, 2, 3, 4);

    // The cleared canvas takes new shapes, drawn without the forgotten pattern.
    canvas->drawSolidRect(Vec2(0, 0), Vec2(64, 64), Color4F(0, 0, 1, 1));
    // Drawn without clearing the frame buffer, so (100, 100) still holds the colour of the
    // previous clear. Had the pattern of red 255 survived, (5, 5) would be white rather than blue.
    drawFramed(*canvas);
    EXPECT_COLOR(readPixel(5, 5), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(100, 100), 1, 2, 3, 4);
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, CanvasTest, ::testing::Values(true, false), vertexArraysName);

// ---- lists without drawing ---------------------------------------------------------------------

std::vector<Vec2> fan(int corners) {
    std::vector<Vec2> points;
    // The corners lie on a parabola, so no three of them are in line and no triangle of the fan
    // collapses.
    for (int i = 0; i < corners; ++i) points.emplace_back(float(i), float(i * i));
    return points;
}

TEST(CanvasLists, GrowByTheAppendedCountOrByDoubling) {
    struct Case {
        const char* name;
        std::vector<int> appends;  // triangle vertices per append (multiples of 3)
        int capacity;
    };
    // A full list grows by its own capacity or by the appended count, whichever is larger. 600
    // onto an empty 512 gives 512 + 600 = 1112. After 498, another 102 needs 600, so 512 doubles
    // to 1024; 600 more needs 1200, so 1024 doubles to 2048.
    const Case cases[] = {
        {"fresh canvas", {}, 512},
        {"fits", {510}, 512},
        {"600 at once onto 512", {600}, 1112},
        {"498 then 102 doubles", {498, 102}, 1024},
        {"doubling twice", {498, 102, 600}, 2048},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto canvas = Canvas::create(2);
        ASSERT_TRUE(canvas);
        int total = 0;
        for (int n : c.appends) {
            // A fan of k corners has k - 2 triangles: for n = 600, 202 corners make 200 triangles,
            // which are 600 vertices in a single append.
            std::vector<Vec2> points = fan(n / 3 + 2);  // n / 3 fan triangles in one append
            canvas->drawSolidPoly(points.data(), int(points.size()), Color4F(1, 1, 1, 1));
            total += n;
        }
        EXPECT_EQ(canvas->triangleCount, total);
        EXPECT_EQ(canvas->triangleCapacity, c.capacity);
    }
    auto canvas = Canvas::create(2);
    EXPECT_EQ(canvas->pointCapacity, 64);
    EXPECT_EQ(canvas->lineCapacity, 256);
    // A new canvas counts as dirty in all three lists although nothing has been appended to them
    // yet.
    EXPECT_TRUE(canvas->trianglesDirty && canvas->pointsDirty && canvas->linesDirty);
}

TEST(CanvasLists, ReservingTrianglesMakesTheLaterAppendsFitWithoutGrowing) {
    auto canvas = Canvas::create(2);
    ASSERT_TRUE(canvas);
    // Room is counted in vertices, six for each of the 1000 rects added below.
    ASSERT_TRUE(canvas->reserveTriangles(6 * 1000));
    const int capacity = canvas->triangleCapacity;
    // Kept to compare addresses afterwards: an unchanged pointer shows that the appends did not
    // move the list. A caller holding such a pointer must expect it to go stale once the list
    // grows.
    const CanvasVertex* storage = canvas->triangles;
    EXPECT_GE(capacity, 6000);
    for (int i = 0; i < 1000; ++i) canvas->drawSolidRect(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    EXPECT_EQ(canvas->triangleCapacity, capacity);
    EXPECT_EQ(canvas->triangles, storage);
    EXPECT_TRUE(canvas->reserveTriangles(10));  // already holds more: nothing changes
    EXPECT_EQ(canvas->triangleCapacity, capacity);
    // A request above the limit is refused with false, so callers have to look at the result
    // before relying on the room.
    EXPECT_FALSE(canvas->reserveTriangles(Canvas::kMaxVertices + 1));
}

TEST(CanvasLists, ShapesAreTessellatedAsTheDrawNodeTessellatesThem) {
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    const Color4F c(1, 1, 1, 1);
    // Each case makes the same call on both classes, with the draw node's vertices as the
    // reference.
    struct Case {
        const char* name;
        std::function<void(Canvas&)> onCanvas;
        std::function<void(engine::DrawNode&)> onNode;
    };
    const Case cases[] = {
        {"segment", [&](Canvas& n) { n.drawSegment(Vec2(1, 2), Vec2(30, 9), 3, c); },
         [&](engine::DrawNode& n) { n.drawSegment(Vec2(1, 2), Vec2(30, 9), 3, c); }},
        {"segment of length 0", [&](Canvas& n) { n.drawSegment(Vec2(4, 4), Vec2(4, 4), 3, c); },
         [&](engine::DrawNode& n) { n.drawSegment(Vec2(4, 4), Vec2(4, 4), 3, c); }},
        {"dot", [&](Canvas& n) { n.drawDot(Vec2(5, 5), 20, c); }, [&](engine::DrawNode& n) { n.drawDot(Vec2(5, 5), 20, c); }},
        {"polygon with border", [&](Canvas& n) { n.drawPolygon(square, 4, c, 2, c); },
         [&](engine::DrawNode& n) { n.drawPolygon(square, 4, c, 2, c); }},
        {"solid circle", [&](Canvas& n) { n.drawSolidCircle(Vec2(3, 3), 7, 0.5f, 12, c); },
         [&](engine::DrawNode& n) { n.drawSolidCircle(Vec2(3, 3), 7, 0.5f, 12, c); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto canvas = Canvas::create(2);
        ASSERT_TRUE(canvas);
        engine::RefPtr<engine::DrawNode> node(engine::DrawNode::create());
        ASSERT_TRUE(node);
        k.onCanvas(*canvas);
        k.onNode(*node);
        const auto& expected = node->getVertices();
        // Must stop the test on a mismatch, because the loop below indexes the canvas's list by
        // the node's vertex count. Vertices are compared pairwise, so the order of the triangles
        // has to agree as well as their shape.
        ASSERT_EQ(size_t(canvas->triangleCount), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_FLOAT_EQ(canvas->triangles[i].x, expected[i].position.x) << i;
            EXPECT_FLOAT_EQ(canvas->triangles[i].y, expected[i].position.y) << i;
        }
    }
}

TEST(CanvasLists, RectVerticesCarryPositionColourBytesAndThePatternCoordinates) {
    auto canvas = Canvas::create(2);
    ASSERT_TRUE(canvas);
    canvas->drawSolidRect(Vec2(1, 2), Vec2(3, 4), Color4F(1, 0.5f, 0.25f, 0.75f));
    ASSERT_EQ(canvas->triangleCount, 6);
    // Fan from the origin corner: (0, 1, 2), (0, 2, 3) with (0, 1), (1, 1), (1, 0), (0, 0).
    const float expected[6][4] = {{1, 2, 0, 1}, {3, 2, 1, 1}, {3, 4, 1, 0}, {1, 2, 0, 1}, {3, 4, 1, 0}, {1, 4, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        const CanvasVertex& v = canvas->triangles[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(v.x, expected[i][0]);
        EXPECT_EQ(v.y, expected[i][1]);
        EXPECT_EQ(v.u, expected[i][2]);
        EXPECT_EQ(v.v, expected[i][3]);
        EXPECT_EQ(v.r, 255);
        // Colour components are truncated to bytes: 0.5 x 255 = 127.5 gives 127, 0.25 gives 63
        // from 63.75, and 0.75 gives 191 from 191.25.
        EXPECT_EQ(v.g, 127);
        EXPECT_EQ(v.b, 63);
        EXPECT_EQ(v.a, 191);
    }
}

TEST(CanvasLists, OtherShapesAppendTheirVertexCounts) {
    auto canvas = Canvas::create(2);
    ASSERT_TRUE(canvas);
    const Color4F c(1, 1, 1, 1);
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    const std::vector<Vec2> spline = {Vec2(0, 0), Vec2(10, 10), Vec2(20, 0), Vec2(30, 10)};
    struct Case {
        const char* name;
        std::function<void(Canvas&)> draw;
        // Expected list lengths, all in vertices. Lines are stored as separate pairs, so four
        // corners make 3 pieces or 6 vertices when open and 4 pieces or 8 when closed. A curve of
        // 8 segments takes 16. The circle with its centre comes to 24, two pairs more than its 10
        // segments need.
        int triangles, points, lines;
    };
    // The triangle counts follow from fans of corners - 2 triangles: a dot of 16 corners has 14,
    // hence 42 vertices. A segment is a band of 2 triangles plus 2 x 8 for the ends, 18 x 3 = 54.
    // A bordered square has 6 for the fill and 6 for each of its four edges, 30 in all; a fully
    // transparent border is left out, which leaves 6.
    const Case cases[] = {
        {"point", [&](Canvas& n) { n.drawPoint(Vec2(1, 1), 3, c); }, 0, 1, 0},
        {"points", [&](Canvas& n) { n.drawPoints(square, 4, c); }, 0, 4, 0},
        {"line", [&](Canvas& n) { n.drawLine(Vec2(0, 0), Vec2(1, 1), c); }, 0, 0, 2},
        {"rect outline", [&](Canvas& n) { n.drawRect(Vec2(0, 0), Vec2(5, 5), c); }, 0, 0, 8},
        {"open poly", [&](Canvas& n) { n.drawPoly(square, 4, false, c); }, 0, 0, 6},
        {"closed poly", [&](Canvas& n) { n.drawPoly(square, 4, true, c); }, 0, 0, 8},
        {"circle with centre", [&](Canvas& n) { n.drawCircle(Vec2(0, 0), 5, 0, 10, true, c); }, 0, 0, 24},
        {"quad bezier", [&](Canvas& n) { n.drawQuadBezier(Vec2(0, 0), Vec2(5, 9), Vec2(10, 0), 8, c); }, 0, 0, 16},
        {"cubic bezier",
         [&](Canvas& n) { n.drawCubicBezier(Vec2(0, 0), Vec2(2, 9), Vec2(8, 9), Vec2(10, 0), 5, c); }, 0, 0, 10},
        {"catmull-rom", [&](Canvas& n) { n.drawCatmullRom(spline, 12, c); }, 0, 0, 24},
        // A disc of 16 corners; a band with two half discs of 8 pieces (engine/render/Shapes.h).
        {"dot", [&](Canvas& n) { n.drawDot(Vec2(5, 5), 2, c); }, 42, 0, 0},
        {"segment", [&](Canvas& n) { n.drawSegment(Vec2(0, 0), Vec2(9, 0), 2, c); }, 54, 0, 0},
        {"polygon with border", [&](Canvas& n) { n.drawPolygon(square, 4, c, 1, c); }, 30, 0, 0},
        {"polygon, transparent border", [&](Canvas& n) { n.drawPolygon(square, 4, c, 1, Color4F(1, 1, 1, 0)); },
         6, 0, 0},
        {"solid circle", [&](Canvas& n) { n.drawSolidCircle(Vec2(0, 0), 5, 0, 12, c); }, 30, 0, 0},
        {"triangle", [&](Canvas& n) { n.drawTriangle(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), c); }, 3, 0, 0},
        {"textured rect", [&](Canvas& n) { n.drawPolygon(Vec2(0, 0), Vec2(4, 4), nullptr); }, 6, 0, 0},
        {"degenerate input appends nothing",
         [&](Canvas& n) {
             // Too few corners, a null array, a negative count, zero or negative segments and a
             // single control point must each return without touching a list.
             n.drawSolidPoly(square, 2, c);
             n.drawSolidPoly(nullptr, 4, c);
             n.drawPoints(square, -3, c);
             n.drawPoly(square, 1, true, c);
             n.drawCircle(Vec2(0, 0), 5, 0, 0, false, c);
             n.drawCatmullRom({Vec2(1, 1)}, 10, c);
             n.drawCubicBezier(Vec2(0, 0), Vec2(0, 0), Vec2(0, 0), Vec2(0, 0), -1, c);
         },
         0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // All cases share one canvas, so it is emptied first to make the counts those of a single
        // case.
        canvas->clear();
        k.draw(*canvas);
        EXPECT_EQ(canvas->triangleCount, k.triangles);
        EXPECT_EQ(canvas->pointCount, k.points);
        EXPECT_EQ(canvas->lineCount, k.lines);
    }

    // Curves end exactly on their last point.
    canvas->clear();
    // Seven segments do not divide evenly over the spline, so a parameter built up in steps could
    // miss the end by a rounding error. The comparison is exact on purpose.
    canvas->drawCatmullRom(spline, 7, c);
    const CanvasVertex& end = canvas->lines[canvas->lineCount - 1];
    EXPECT_EQ(end.x, 30.0f);
    EXPECT_EQ(end.y, 10.0f);
    canvas->clear();
    canvas->drawQuadBezier(Vec2(0, 0), Vec2(5, 9), Vec2(10.25f, 0.5f), 3, c);
    EXPECT_EQ(canvas->lines[canvas->lineCount - 1].x, 10.25f);
    EXPECT_EQ(canvas->lines[canvas->lineCount - 1].y, 0.5f);
}

TEST(CanvasLists, ABorderSitsBorderWidthToBothSidesOfEachEdge) {
    auto canvas = Canvas::create(2);
    ASSERT_TRUE(canvas);
    const Vec2 square[4] = {Vec2(0, 0), Vec2(10, 0), Vec2(10, 10), Vec2(0, 10)};
    canvas->drawPolygon(square, 4, Color4F(1, 1, 1, 1), 2, Color4F(0, 0, 0, 1));
    ASSERT_EQ(canvas->triangleCount, 30);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // The first six vertices are the fill, and the border's 24 follow. The red check confirms the
    // split, since the fill is white and the border black.
    for (int i = 6; i < 30; ++i) {
        const CanvasVertex& v = canvas->triangles[i];
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.r, 0);
    }
    // The border width of 2 is applied on each side of the edge, making the band 4 wide in total:
    // the square from 0 to 10 reaches from -2 to 12.
    EXPECT_FLOAT_EQ(minX, -2);
    EXPECT_FLOAT_EQ(maxX, 12);
    EXPECT_FLOAT_EQ(minY, -2);
    EXPECT_FLOAT_EQ(maxY, 12);
}

TEST(CanvasProgram, ACanvasWhoseProgramDoesNotLinkDrawsNothing) {
    // Lets the normal initialisation finish first, then rebuilds the program with a fragment
    // shader that uses an undeclared name. Everything but the program is therefore in working
    // order, and init() still reports success.
    struct BrokenCanvas : Canvas {
        BrokenCanvas() : Canvas(2) {}
        bool init() override {
            if (!Canvas::init()) return false;
            shader->init(kVertexSource, "void main() { gl_FragColor = undefinedThing; }\n");
            return true;
        }
    };
    // Constructed directly instead of through create(), so the test has to call init() itself.
    BrokenCanvas canvas;
    ASSERT_TRUE(canvas.init());
    EXPECT_EQ(canvas.shader->program, 0u);
    canvas.drawSolidRect(Vec2(0, 0), Vec2(512, 512), Color4F(1, 0, 0, 1));
    drawOver(canvas, Color4B(0, 0, 255, 255));
    EXPECT_COLOR(readPixel(256, 256), 0, 0, 255, 255);
    // Besides leaving the clear colour untouched, the draw must not raise a GL error on account of
    // the program being 0.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
