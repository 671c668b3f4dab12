#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TextGL.h"
#include "engine/nodes/DrawNode.h"

using namespace engine;
using namespace texttest;

namespace {

const Color4F kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1);

#define EXPECT_PIXEL(frame, x, y, r_, g_, b_)                                                       \
    do {                                                                                            \
        Color4B c_ = (frame).at(x, y);                                                              \
        EXPECT_TRUE(c_.r == (r_) && c_.g == (g_) && c_.b == (b_))                                  \
            << "at (" << (x) << ", " << (y) << ") got (" << int(c_.r) << ", " << int(c_.g) << ", " \
            << int(c_.b) << ")";                                                                    \
    } while (0)

// The points of a circular sector: the centre, then segments + 1 points on the arc from `start`
// sweeping `sweep` degrees (negative: clockwise), as the gift ring draws it.
void sectorPoints(std::vector<Vec2>& points, Vec2 centre, float radius, float start, float sweep, int segments) {
    points.clear();
    points.push_back(centre);
    for (int i = 0; i <= segments; ++i) {
        const float a = start * 0.017453292f + float(i) * (sweep * 2 * kPi / 360 / float(segments));
        points.push_back(centre + Vec2(std::cos(a), std::sin(a)) * radius);
    }
}

}  // namespace

TEST(DrawNode, SolidRectangleCoversExactlyItsPixels) {
    DrawNode* node = DrawNode::create();
    ASSERT_NE(node, nullptr);
    RefPtr<DrawNode> hold(node);
    node->drawSolidRect(Vec2(10, 10), Vec2(30, 20), kRed);
    drawFrame(node);
    const Frame f = readFrame();
    EXPECT_PIXEL(f, 10, 10, 255, 0, 0);
    EXPECT_PIXEL(f, 29, 19, 255, 0, 0);
    EXPECT_PIXEL(f, 9, 10, 0, 0, 0);
    EXPECT_PIXEL(f, 30, 10, 0, 0, 0);
    EXPECT_PIXEL(f, 10, 9, 0, 0, 0);
    EXPECT_PIXEL(f, 10, 20, 0, 0, 0);
    EXPECT_EQ(litBox(f).count, 20 * 10);
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1u);
}

TEST(DrawNode, CirclesDotsLinesAndSegmentsLandWhereAsked) {
    DrawNode* node = DrawNode::create(2.0f);
    RefPtr<DrawNode> hold(node);
    node->drawSolidCircle(Vec2(64, 64), 20, 0, 64, kGreen);
    node->drawLine(Vec2(5, 100), Vec2(40, 100), kBlue);   // 2 wide: rows 99 and 100
    node->drawSegment(Vec2(150, 30), Vec2(190, 30), 5, kRed);
    node->drawDot(Vec2(220, 100), 6, kWhite);
    node->drawCircle(Vec2(200, 64), 15, 0, 48, false, kWhite);  // outline only
    drawFrame(node);
    const Frame f = readFrame();
    // Filled circle: centre and just inside the rim, not outside it.
    EXPECT_PIXEL(f, 64, 64, 0, 255, 0);
    EXPECT_PIXEL(f, 64 + 18, 64, 0, 255, 0);
    EXPECT_PIXEL(f, 64, 64 - 19, 0, 255, 0);
    EXPECT_PIXEL(f, 64 + 21, 64, 0, 0, 0);
    EXPECT_PIXEL(f, 64 + 15, 64 + 15, 0, 0, 0);  // corner of the bounding square
    // Line.
    EXPECT_PIXEL(f, 20, 99, 0, 0, 255);
    EXPECT_PIXEL(f, 20, 100, 0, 0, 255);
    EXPECT_PIXEL(f, 20, 98, 0, 0, 0);
    EXPECT_PIXEL(f, 20, 101, 0, 0, 0);
    EXPECT_PIXEL(f, 4, 100, 0, 0, 0);
    EXPECT_PIXEL(f, 40, 100, 0, 0, 0);
    // Segment with round ends reaching `radius` past its end points.
    EXPECT_PIXEL(f, 170, 34, 255, 0, 0);
    EXPECT_PIXEL(f, 170, 36, 0, 0, 0);
    EXPECT_PIXEL(f, 193, 30, 255, 0, 0);
    EXPECT_PIXEL(f, 146, 30, 255, 0, 0);
    EXPECT_PIXEL(f, 196, 30, 0, 0, 0);
    EXPECT_PIXEL(f, 193, 34, 0, 0, 0);  // the round end is not square
    // Dot.
    EXPECT_PIXEL(f, 220, 100, 255, 255, 255);
    EXPECT_PIXEL(f, 220, 108, 0, 0, 0);
    // Circle outline: lit on the rim, dark in the middle.
    EXPECT_PIXEL(f, 214, 64, 255, 255, 255);
    EXPECT_PIXEL(f, 200, 64, 0, 0, 0);
}

TEST(DrawNode, PolygonWithBorderFillsInsideAndBandsTheOutline) {
    DrawNode* node = DrawNode::create();
    RefPtr<DrawNode> hold(node);
    const Vec2 square[4] = {{40, 30}, {100, 30}, {100, 90}, {40, 90}};
    node->drawPolygon(square, 4, kBlue, 4, kRed);
    // A triangle with a border but no visible fill still fills (transparent), for stencils.
    const Vec2 tri[3] = {{150, 20}, {220, 20}, {185, 100}};
    node->drawPolygon(tri, 3, Color4F(0, 0, 0, 0), 0, kRed);
    drawFrame(node);
    const Frame f = readFrame();
    // The border reaches its width (4) to both sides of the outline at y = 30.
    EXPECT_PIXEL(f, 70, 60, 0, 0, 255);     // inside
    EXPECT_PIXEL(f, 70, 33, 255, 0, 0);     // border, inner side
    EXPECT_PIXEL(f, 70, 26, 255, 0, 0);     // border, outer side
    EXPECT_PIXEL(f, 70, 25, 0, 0, 0);       // past the border
    EXPECT_PIXEL(f, 37, 91, 255, 0, 0);     // near a corner
    EXPECT_PIXEL(f, 103, 93, 255, 0, 0);    // mitred corner reaches diagonally
    EXPECT_PIXEL(f, 70, 35, 0, 0, 255);
    EXPECT_PIXEL(f, 185, 50, 0, 0, 0);      // transparent fill shows nothing
    EXPECT_EQ(node->getVertices().size(), size_t(2 * 3 + 4 * 6 + 1 * 3));
}

TEST(DrawNode, RingSectorRedrawnEveryTickReusesItsStorage) {
    DrawNode* node = DrawNode::create(2.0f);
    RefPtr<DrawNode> hold(node);
    node->setPosition(128, 64);
    std::vector<Vec2> points;
    sectorPoints(points, Vec2(), 50, 90, -360, 100);
    node->drawPolygon(points.data(), points.size(), Color4F(0, 0, 0, 1), 0, Color4F(0, 0, 0, 1));
    const size_t capacity = node->getVertices().capacity();
    const TexturedVertex* storage = node->getVertices().data();

    // Half the ring: from the top, clockwise to the bottom, so the right half is covered.
    for (int tick = 0; tick < 250; ++tick) {
        node->clear();
        sectorPoints(points, Vec2(), 50, 90, -0.72f * float(tick + 1), 100);
        node->drawPolygon(points.data(), points.size(), kWhite, 0, kWhite);
    }
    EXPECT_EQ(node->getVertices().capacity(), capacity);
    EXPECT_EQ(node->getVertices().data(), storage);
    EXPECT_EQ(node->getVertices().size(), size_t(100 * 3));

    drawFrame(node);
    const Frame f = readFrame();
    EXPECT_PIXEL(f, 128 + 30, 64 + 10, 255, 255, 255);
    EXPECT_PIXEL(f, 128 + 30, 64 - 10, 255, 255, 255);
    EXPECT_PIXEL(f, 128 - 30, 64 + 10, 0, 0, 0);
    EXPECT_PIXEL(f, 128 - 30, 64 - 10, 0, 0, 0);
    EXPECT_PIXEL(f, 128 + 52, 64, 0, 0, 0);

    node->clear();
    drawFrame(node);
    EXPECT_TRUE(litBox(readFrame()).empty());
}

TEST(DrawNode, NodeColourAndOpacityTintTheShapes) {
    DrawNode* node = DrawNode::create();
    RefPtr<DrawNode> hold(node);
    node->drawSolidRect(Vec2(0, 0), Vec2(20, 20), kWhite);
    node->drawSolidRect(Vec2(30, 0), Vec2(50, 20), Color4F(1, 1, 1, 0.5f));
    node->setColor(Color3B(255, 0, 0));
    node->setOpacity(128);
    drawFrame(node);
    const Frame f = readFrame();
    const Color4B full = f.at(10, 10), half = f.at(40, 10);
    EXPECT_NEAR(full.r, 128, 1);
    EXPECT_EQ(full.g, 0);
    EXPECT_EQ(full.b, 0);
    EXPECT_NEAR(half.r, 64, 1);
    node->setOpacity(0);
    drawFrame(node);
    EXPECT_TRUE(litBox(readFrame()).empty());
}

TEST(DrawNode, MoreVerticesThanOneCommandHoldsStillAllDraw) {
    DrawNode* node = DrawNode::create();
    RefPtr<DrawNode> hold(node);
    // 11000 one-pixel squares: 66000 vertices, past the 16-bit index range.
    for (int i = 0; i < 11000; ++i) {
        const float x = float(i % 250), y = float(i / 250);
        node->drawSolidRect(Vec2(x, y), Vec2(x + 1, y + 1), kGreen);
    }
    EXPECT_EQ(node->getVertices().size(), 66000u);
    drawFrame(node);
    const Frame f = readFrame();
    EXPECT_PIXEL(f, 0, 0, 0, 255, 0);
    EXPECT_PIXEL(f, 10999 % 250, 10999 / 250, 0, 255, 0);
    EXPECT_EQ(litBox(f).count, 11000);
}

TEST(DrawNode, DegenerateShapesAddNothing) {
    DrawNode* node = DrawNode::create();
    RefPtr<DrawNode> hold(node);
    const Vec2 two[2] = {{0, 0}, {5, 5}};
    node->drawPolygon(two, 2, kRed, 1, kRed);
    node->drawPolygon(nullptr, 5, kRed, 1, kRed);
    node->drawSolidPoly(two, 2, kRed);
    node->drawSolidCircle(Vec2(), 10, 0, 2, kRed);
    node->drawLine(Vec2(3, 3), Vec2(3, 3), kRed);
    node->drawDot(Vec2(), 0, kRed);
    node->drawSegment(Vec2(), Vec2(9, 9), -1, kRed);
    EXPECT_TRUE(node->getVertices().empty());
    drawFrame(node);
    EXPECT_TRUE(litBox(readFrame()).empty());
}
