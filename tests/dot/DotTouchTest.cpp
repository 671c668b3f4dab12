// Touches on the dot picture through the engine's touch glue, as the host sends them: quick taps,
// the held press that paints, pans, pinches and their limits, the eraser, and the gesture state
// across fingers.
#include <gtest/gtest.h>

#include <vector>

#include "DotTestSupport.h"
#include "dot/GameDotScene.h"

using dottest::DotTest;
using engine::Vec2;
using qel::GameDotScene;

namespace {

class DotTouch : public DotTest {
protected:
    void SetUp() override {
        DotTest::SetUp();
        scene = open(0, 20);
        ASSERT_NE(scene, nullptr);
        scene->selectedColour = 6;
    }
    Vec2 at(int row, int column) const { return worldOf(scene, row, column); }
    int16_t cell(int row, int column) const { return scene->cells[size_t(row * 20 + column)]; }
    GameDotScene* scene = nullptr;
};

TEST_F(DotTouch, AQuickTapDrawsOneDotWhereTheFingerLifts) {
    down(0, at(3, 4));
    step();
    up(0, at(3, 4));
    EXPECT_EQ(cell(3, 4), 6);
    EXPECT_EQ(scene->history, (std::vector<int16_t>{3 * 20 + 4}));
    step(10);  // the press that was waiting is gone
    EXPECT_EQ(scene->history.size(), 1u);

    // A tap on a dot in draw mode changes nothing; with the eraser it removes the dot.
    scene->selectedColour = 9;
    down(0, at(3, 4));
    up(0, at(3, 4));
    EXPECT_EQ(cell(3, 4), 6);
    scene->eraser = true;
    down(0, at(3, 4));
    up(0, at(3, 4));
    EXPECT_EQ(cell(3, 4), -1);
    EXPECT_TRUE(scene->history.empty());
    scene->save();
    uint32_t id = 0;
    GameDotScene* reopened = open(1, 20, &id);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->cells[3 * 20 + 4], -1);
}

TEST_F(DotTouch, APressHeldForTheDelayDrawsAtOnceAndPaintsEveryCellDraggedOver) {
    down(0, at(2, 2));
    step(6);  // 0.1 s
    EXPECT_EQ(cell(2, 2), 6);
    for (int column = 3; column <= 5; ++column) moveTo(0, at(2, column));
    moveTo(0, at(3, 5));
    up(0, at(3, 5));
    EXPECT_EQ(scene->history, (std::vector<int16_t>{42, 43, 44, 45, 65}));
    EXPECT_FALSE(scene->painting);
}

TEST_F(DotTouch, ADragThatMovesBeforeTheDelayPansAndDrawsNothing) {
    scene->holder->setScale(1.0f);
    const Vec2 start = at(10, 10);
    down(0, start);
    moveTo(0, start + Vec2(30, 0));  // beyond 5 units: a pan
    moveTo(0, start + Vec2(70, 20));
    step(10);                         // the press's time comes and goes
    up(0, start + Vec2(70, 20));
    EXPECT_TRUE(scene->history.empty());
    EXPECT_EQ(scene->holder->getPosition(), Vec2(70, 20));

    // At the smallest zoom every pan brings the picture home.
    scene->holder->setScale(scene->minScale);
    down(0, start);
    moveTo(0, start + Vec2(40, 40));
    moveTo(0, start + Vec2(80, 80));
    up(0, start + Vec2(80, 80));
    EXPECT_EQ(scene->holder->getPosition(), Vec2(0, 0));
    EXPECT_TRUE(scene->history.empty());
}

TEST_F(DotTouch, APanStopsOnceThePictureNoLongerCoversHome) {
    scene->holder->setScale(1.0f);
    // The picture is 2560 units wide: its left edge reaches home (x 0) after a pan of 1280.
    const Vec2 start(360, 640);
    down(0, start);
    float x = start.x;
    for (int i = 0; i < 30; ++i) moveTo(0, Vec2(x += 100, start.y));
    up(0, Vec2(x, start.y));
    // The last step that began left of home overshoots by less than one step.
    EXPECT_GE(scene->holder->getPositionX(), 1280.0f);
    EXPECT_LT(scene->holder->getPositionX(), 1380.0f);
}

TEST_F(DotTouch, PinchZoomStaysBetweenTheSmallestZoomAndOne) {
    const Vec2 centre(360, 640);
    downTwo(centre - Vec2(20, 0), centre + Vec2(20, 0));
    // Wide apart: the zoom stops at 1.
    for (float d = 40; d <= 300; d += 20) moveTwo(centre - Vec2(d, 0), centre + Vec2(d, 0));
    EXPECT_FLOAT_EQ(scene->holder->getScale(), 1.0f);
    // Back together: the zoom stops at minScale, with the picture home.
    for (float d = 280; d >= 2; d -= 20) moveTwo(centre - Vec2(d, 0), centre + Vec2(d, 0));
    EXPECT_FLOAT_EQ(scene->holder->getScale(), scene->minScale);
    EXPECT_EQ(scene->holder->getPosition(), Vec2(0, 0));
    upTwo(centre - Vec2(2, 0), centre + Vec2(2, 0));
    EXPECT_TRUE(scene->history.empty());  // a pinch draws nothing
}

TEST_F(DotTouch, ZoomingOutDrawsThePictureHomeInProportion) {
    const float ms = scene->minScale;
    scene->holder->setScale(0.5f);
    scene->holder->setPosition(Vec2(100, 50));
    const Vec2 centre(360, 640);
    downTwo(centre - Vec2(100, 0), centre + Vec2(100, 0));
    moveTwo(centre - Vec2(80, 0), centre + Vec2(80, 0));  // ratio 0.8: scale 0.4
    const float keep = (0.4f - ms) / (0.5f - ms);
    EXPECT_NEAR(scene->holder->getScale(), 0.4f, 1e-5f);
    EXPECT_NEAR(scene->holder->getPositionX(), 100 * keep, 1e-3f);
    EXPECT_NEAR(scene->holder->getPositionY(), 50 * keep, 1e-3f);
    upTwo(centre - Vec2(80, 0), centre + Vec2(80, 0));
}

TEST_F(DotTouch, AfterAPinchAHeldPressWaitsForAOneFingerMoveButItsReleaseStillDraws) {
    const Vec2 centre(360, 640);
    downTwo(centre - Vec2(50, 0), centre + Vec2(50, 0));
    moveTwo(centre - Vec2(60, 0), centre + Vec2(60, 0));
    upTwo(centre - Vec2(60, 0), centre + Vec2(60, 0));
    ASSERT_EQ(scene->activeTouches, 0);

    down(0, at(5, 5));
    step(10);  // held past the delay: no painting, the last move had two fingers
    EXPECT_EQ(cell(5, 5), -1);
    EXPECT_FALSE(scene->painting);
    up(0, at(5, 5));
    EXPECT_EQ(cell(5, 5), 6);
    EXPECT_EQ(scene->history.size(), 1u);

    // One finger moved once: the next held press paints again.
    down(0, at(6, 6));
    moveTo(0, at(6, 6));
    up(0, at(6, 6));
    down(0, at(7, 7));
    step(10);
    EXPECT_EQ(cell(7, 7), 6);
    up(0, at(7, 7));
}

TEST_F(DotTouch, TouchesJustOutsideTheLowerLeftEdgeHitTheFirstCellsAndFurtherOutNothing) {
    const float unit = scene->minScale;  // world units per layer unit
    const Vec2 origin = scene->backgroundLayer->convertToWorldSpace(Vec2(0, 0));
    const Vec2 justLeft = origin + Vec2(-100 * unit, 64 * unit);    // layer (-100, 64): column 0, row 0
    const Vec2 justBelow = origin + Vec2(64 * unit, -100 * unit);
    const Vec2 farLeft = origin + Vec2(-140 * unit, 64 * unit);
    for (const Vec2& p : {justLeft, justBelow}) {
        down(0, p);
        up(0, p);
    }
    EXPECT_EQ(scene->history, (std::vector<int16_t>{0}));
    down(0, farLeft);
    up(0, farLeft);
    EXPECT_EQ(scene->history.size(), 1u);
}

TEST_F(DotTouch, TheReplayIgnoresTouchesAndAPauseForgetsTheFingers) {
    scene->clickTile_(1, 1, 2, true);
    scene->showProgressVideo();
    down(0, at(4, 4));
    up(0, at(4, 4));
    EXPECT_EQ(cell(4, 4), -1);
    step(3);  // 2 dots a tick: the replay is over
    EXPECT_FALSE(scene->isReplaying());

    // A finger down when the scene paused never ends here; the next touch starts afresh.
    down(0, at(8, 8));
    scene->pause();
    scene->resume();
    down(1, at(9, 9));
    up(1, at(9, 9));
    EXPECT_EQ(cell(9, 9), 6);
}

}  // namespace
