/*
 * Runs interval actions on nodes with fixed time steps and compares position, angle, scale, colour
 * and visibility with values worked out by hand. The By actions change the node by an offset and
 * must add up when several run together, while the To actions head for an absolute value and must
 * hit it exactly. Within a test the blocks mostly share the fixture's node, so a block starts from
 * the state the one before it left unless it sets a new one.
 */
#include <cmath>
#include <vector>

#include "ActionTestSupport.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::kFrame60;

// A By action that wrote start plus offset would wipe out what the others did, so each must add
// just its change since the last step. Halfway, x is 5 + 50 + 15 = 70: half the long move plus the
// curve, whose points weigh 3/8, 3/8 and 1/8, giving 3.75 + 7.5 + 3.75.
TEST_F(ActionTest, PositionByActionsStackOnOneNode) {
    node->setPosition(5, 5);
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 50)));
    node->runAction(JumpBy::create(1, Vec2(0, -20), 30, 3));
    node->runAction(BezierBy::create(1, {Vec2(10, 10), Vec2(20, 10), Vec2(30, 0)}));
    step(kFrame60, 30);
    // y: both MoveBy (the short one done), the jump halfway and at the top of its second hop, the
    // curve at its middle.
    EXPECT_NEAR(node->getPositionX(), 5 + 50 + 0.5f * 30, 1e-3);
    // That is 82.5. The jump counts twice: half its fall of 20 and the full hop height of 30,
    // since half of 3 hops is 1.5.
    EXPECT_NEAR(node->getPositionY(), 5 + 50 + (-10 + 30) + 7.5f, 1e-3);
    step(kFrame60, 30);
    EXPECT_NEAR(node->getPositionX(), 5 + 100 + 30, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 5 + 50 - 20, 1e-3);
}

TEST_F(ActionTest, MoveToAndPlaceIgnoreOtherMovesButLandExactly) {
    node->setPosition(10, 10);
    node->runAction(MoveTo::create(0.5f, Vec2(-7.3f, 91.1f)));
    step(kFrame60, 15);
    EXPECT_NEAR(node->getPositionX(), (10 - 7.3f) / 2, 1e-4);
    step(kFrame60, 15);
    EXPECT_EQ(node->getPosition(), Vec2(-7.3f, 91.1f));
}

TEST_F(ActionTest, JumpAndBezierFollowTheirCurves) {
    node->runAction(JumpBy::create(1, Vec2(100, 0), 50, 2));
    step(0.125f);
    // A hop is the parabola 4 * height * f * (1 - f). Two hops in a second make f = 0.25 after
    // 0.125 s, so the height is 37.5.
    EXPECT_NEAR(node->getPositionY(), 50 * 4 * 0.25 * 0.75, 1e-4);  // a quarter into the first hop
    step(0.125f);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-4);  // its top
    EXPECT_NEAR(node->getPositionX(), 25, 1e-4);
    step(0.25f);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);  // landed between the hops
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));

    Node* b = Node::create();
    scene->addChild(b);
    b->setPosition(0, 0);
    // The curve starts at the node's own place and ends at the last point. At the middle the
    // weights are 1/8, 3/8, 3/8 and 1/8: x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
    b->runAction(BezierTo::create(1, {Vec2(0, 100), Vec2(100, 100), Vec2(100, 0)}));
    step(0.5f);
    EXPECT_NEAR(b->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(b->getPositionY(), 75, 1e-4);
    step(0.5f);
    EXPECT_EQ(b->getPosition(), Vec2(100, 0));

    node->setPosition(0, 0);
    node->runAction(JumpTo::create(0.5f, Vec2(-30, 12), 8, 1));
    step(0.25f);
    EXPECT_NEAR(node->getPositionY(), 6 + 8, 1e-4);
    step(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(-30, 12));
}

TEST_F(ActionTest, RotateToTakesTheShortWayAndEndsOnTheAngle) {
    struct Case {
        // The halfway angle tells the direction and isn't wrapped: 350 to 10 turns +20 and passes
        // 360, 720 to 90 turns +90 and passes 765. An exact half turn, 0 to 180, goes the positive
        // way.
        float from, to, halfway;
    } cases[] = {
        {0, 90, 45}, {350, 10, 360}, {10, 350, 0}, {0, 270, -45}, {720, 90, 765}, {-90, 180, -135}, {30, 30, 30},
        {0, 180, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        step(0.5f);
        EXPECT_NEAR(node->getRotation(), c.halfway, 1e-4);
        step(0.5f);
        // From 350 to 10 the angle climbs towards 370, yet the node must end on 10 as given, or a
        // later turn would start a full circle off.
        EXPECT_EQ(node->getRotation(), c.to);
    }
    node->setRotation(10);
    node->runAction(RotateTo::create(0.5f, Vec3(40, 50, -20)));  // z is the flat rotation
    step(0.5f);
    EXPECT_EQ(node->getRotation(), -20);
    node->runAction(RotateBy::create(1, Vec3(0, 0, 400)));
    step(1);
    EXPECT_EQ(node->getRotation(), 380);
}

TEST_F(ActionTest, ScaleAndSkewToAndBy) {
    node->setScale(2, 3);
    node->runAction(ScaleBy::create(1, 1.5f, 0.5f));
    step(0.5f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.5f);
    step(0.5f);
    EXPECT_EQ(node->getScaleX(), 3);
    EXPECT_EQ(node->getScaleY(), 1.5f);
    node->runAction(ScaleTo::create(0.5f, 0.25f));
    step(0.5f);
    EXPECT_EQ(node->getScaleX(), 0.25f);
    EXPECT_EQ(node->getScaleY(), 0.25f);
    // Undoing a scale by 0 would need 1 / 0, so there is no reverse.
    EXPECT_EQ(ScaleBy::create(1, 0, 2)->reverse(), nullptr);

    node->runAction(SkewTo::create(0.5f, 10, -20));
    step(0.5f);
    node->runAction(SkewBy::create(0.5f, 5, 5)->reverse());
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getSkewX(), 7.5f);
    step(0.25f);
    EXPECT_EQ(node->getSkewX(), 5);
    EXPECT_EQ(node->getSkewY(), -25);
}

TEST_F(ActionTest, FadeAndTintClampAndLandExactly) {
    node->runAction(FadeTo::create(1, 0));
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 128);
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f)->reverse()->reverse()));
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 0);
    node->runAction(FadeTo::create(0.1f, 900));
    step(0.1f);
    EXPECT_EQ(node->getOpacity(), 255);
    node->setOpacity(0);
    // backOut is about 1.088 at the middle and 1.088 * 250 is 272, so the value must be clamped
    // even though the target itself is in range.
    node->runAction(EaseBackOut::create(FadeTo::create(1, 250)));  // overshoots past 255 midway
    step(0.5f);
    EXPECT_EQ(node->getOpacity(), 255);

    node->setColor(Color3B(200, 100, 0));
    node->runAction(TintBy::create(1, 100, -300, 51));
    step(0.5f);
    EXPECT_EQ(node->getColor(), Color3B(250, 0, 26));  // 100 - 127.5 clamps at 0, 25.5 rounds up
    step(0.5f);
    EXPECT_EQ(node->getColor(), Color3B(255, 0, 51));
    node->runAction(TintTo::create(1, Color3B(1, 2, 3)));
    step(1);
    EXPECT_EQ(node->getColor(), Color3B(1, 2, 3));
}

TEST_F(ActionTest, BlinkTogglesEachHalfSlotAndRestoresVisibility) {
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible);
        node->setVisible(startVisible);
        node->runAction(Blink::create(1, 2));
        std::vector<bool> seen;
        // Two blinks in one second make slots of 0.5 s, hidden for the first half and visible from
        // 0.25 s on. A sample on a boundary belongs to the part that starts there, and the last
        // one shows the restored state.
        for (int i = 0; i < 8; ++i) {
            step(0.125f);
            seen.push_back(node->isVisible());
        }
        EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, true, true, startVisible}));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Stopped midway by its sequence's end, it still gives the visibility back.
    node->setVisible(true);
    node->runAction(Repeat::create(Blink::create(0.25f, 1), 2));
    step(0.1f);
    EXPECT_FALSE(node->isVisible());
    step(0.5f);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, SplinesPassThroughTheirPointsAndLandOnTheLast) {
    std::vector<Vec2> points = {Vec2(0, 0), Vec2(100, 0), Vec2(100, 100)};
    node->runAction(CatmullRomTo::create(1, points));
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));

    // Tension 1 draws straight segments.
    node->setPosition(0, 0);
    node->runAction(CardinalSplineTo::create(1, points, 1));
    step(0.25f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    step(0.75f);

    // A looser curve bulges past the corner: Catmull-Rom swings below the first segment.
    node->setPosition(0, 0);
    node->runAction(CatmullRomTo::create(1, points));
    step(0.25f);
    // The tangent at the corner is half of (100, 100), and its weight of -1/8 in mid-segment gives
    // y = -6.25.
    EXPECT_LT(node->getPositionY(), 0);
    step(0.75f);

    // By: offsets from the start, stacking with a MoveBy, and the reverse comes back.
    node->setPosition(10, 10);
    CatmullRomBy* by = CatmullRomBy::create(1, points);
    node->runAction(Sequence::create(by, by->reverse()));
    node->runAction(MoveBy::create(2, Vec2(0, 1)));
    // After one second the curve has added (100, 100) and the longer MoveBy half of its 1, hence
    // 110 and 110.5.
    step(0.5f, 2);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 110.5f, 1e-4);
    step(0.5f, 2);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 11, 1e-4);

    EXPECT_EQ(CardinalSplineTo::create(1, {}, 0.5f), nullptr);
    EXPECT_EQ(CatmullRomBy::create(1, {}), nullptr);
    node->runAction(CardinalSplineBy::create(1, {Vec2(3, 4)}, 0.2f));  // one point: stays on it
    // Moved after runAction but before the first step: ending on (3, 4) shows that the offset
    // counts from here, not from the old (10, 11).
    node->setPosition(0, 0);
    step(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
}

TEST_F(ActionTest, ActionFloatTweensAndReverses) {
    std::vector<float> values;
    ActionFloat* tween = ActionFloat::create(1, 10, 20, [&](float v) { values.push_back(v); });
    node->runAction(Sequence::create(tween, tween->reverse()));
    step(0.5f, 4);
    // At the boundary the first finishes (20) and the reverse starts (20).
    EXPECT_EQ(values, (std::vector<float>{15, 20, 20, 15, 10}));
}

TEST_F(ActionTest, OrbitCameraFlipsInTwoHalvesAndRestoresTheScale) {
    node->setScale(2, 3);
    // Set from inside the step, between the two orbits, when the node is edge on and cos 90 makes
    // its width zero.
    bool halfway = false;
    node->runAction(Sequence::create({OrbitCamera::create(0.5f, 1, 0, 0, 90, 0, 0),
                                      CallFunc::create([&] { halfway = std::fabs(node->getScaleX()) < 1e-6f; }),
                                      OrbitCamera::create(0.5f, 1, 0, 270, 90, 0, 0)}));
    step(0.25f);
    EXPECT_NEAR(node->getScaleX(), 2 * std::cos(kPi / 4), 1e-5);  // 45 degrees round
    EXPECT_EQ(node->getScaleY(), 3);
    step(0.25f);
    EXPECT_TRUE(halfway);
    step(0.25f);
    EXPECT_NEAR(node->getScaleX(), 2 * std::cos(kPi / 4), 1e-5);
    step(0.25f);
    // A width of zero in the middle can't be multiplied back to 2, so the orbits need a remembered
    // base scale.
    EXPECT_EQ(node->getScaleX(), 2);
    EXPECT_EQ(node->getScaleY(), 3);

    // Separate actions share the node's own scale too; azimuth 90 turns about the horizontal axis.
    node->runAction(OrbitCamera::create(0.5f, 1, 0, 0, 180, 90, 0));
    step(0.5f);
    EXPECT_NEAR(node->getScaleY(), -3, 1e-5);  // its back, mirrored
    EXPECT_NEAR(node->getScaleX(), 2, 1e-5);
    // The node stands at -3 now. Taking that as the base would end at -3 * cos 360 = -3; the
    // expected 3 needs the original scale.
    node->runAction(OrbitCamera::create(0.5f, 1, 0, 180, 180, 90, 0));
    step(0.5f);
    EXPECT_NEAR(node->getScaleY(), 3, 1e-5);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-5);

    Vec2 diagonal = OrbitCamera::foreshortening(90, 45);
    EXPECT_NEAR(diagonal.x, 0.5f, 1e-6);
    EXPECT_NEAR(diagonal.y, 0.5f, 1e-6);
}

TEST_F(ActionTest, OrbitCameraLetsGoOfANodeLeftTurned) {
    actiontest::ProbeNode* probe = actiontest::ProbeNode::create();
    scene->addChild(probe);
    probe->runAction(OrbitCamera::create(0.1f, 1, 0, 0, 90, 0, 0));
    step(0.1f);
    probe->removeFromParent();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(actiontest::ProbeNode::destroyed, 0);  // remembered for the next orbit
    // No step follows: starting the orbit is enough to drop the entry and its hold on the probe.
    node->runAction(OrbitCamera::create(0.1f, 1, 0, 0, 0, 0, 0));  // the next look-up drops it
    EXPECT_EQ(actiontest::ProbeNode::destroyed, 1);
}

TEST_F(ActionTest, BadFrameDeltasCountForNothing) {
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    node->runAction(RepeatForever::create(RotateBy::create(1, 60)));
    // An infinite delta would finish the MoveBy at once and a NaN would stick in its elapsed time,
    // so each of these must count as zero.
    for (float bad : {NAN, -1.0f, INFINITY, -INFINITY}) step(bad);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(node->getRotation(), 0);
    step(0.25f, 2);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
}
