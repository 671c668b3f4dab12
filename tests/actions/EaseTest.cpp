/*
 * Checks the easing curves in two ways: as bare functions from progress to eased progress, and as
 * actions that bend the time of an inner action. Two tables drive the tests, one holding curves
 * with expected samples and one holding factories that wrap a given inner action, so a row added
 * there is picked up by the loops below. The curve tests call the functions directly. The action
 * tests either run an ease on the fixture's node with step() or call ease() without running it.
 * Ends are compared exactly, points in between with a tolerance.
 */
#include <functional>
#include <string>
#include <vector>

#include "ActionTestSupport.h"

using namespace engine;
using actiontest::ActionTest;

namespace {

struct CurveCase {
    const char* name;
    // std::function lets plain functions and lambdas share a column. The lambdas fix the rate of
    // the power curves, or call the elastic ones with one argument so that they use their default
    // period.
    std::function<float(float)> curve;
    // Outputs may leave the range 0 to 1: backIn gives 0.25 * 0.25 * (2.70158 * 0.25 - 1.70158) =
    // -0.0641 at a quarter, and backOut passes 1 at the middle.
    float at25, at50, at75;
};

// Values worked out from the closed forms (Penner's equations, back overshoot 1.70158, elastic
// period 0.3).
const std::vector<CurveCase>& curveCases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<CurveCase> cases = {
        {"linear", tween::linear, 0.25f, 0.5f, 0.75f},
        {"easeIn2", [](float t) { return tween::easeIn(t, 2); }, 0.0625f, 0.25f, 0.5625f},
        {"easeIn0.5", [](float t) { return tween::easeIn(t, 0.5f); }, 0.5f, 0.7071068f, 0.8660254f},
        {"easeOut3", [](float t) { return tween::easeOut(t, 3); }, 0.578125f, 0.875f, 0.984375f},
        {"easeInOut2", [](float t) { return tween::easeInOut(t, 2); }, 0.125f, 0.5f, 0.875f},
        {"quadIn", tween::quadIn, 0.0625f, 0.25f, 0.5625f},
        {"quadOut", tween::quadOut, 0.4375f, 0.75f, 0.9375f},
        {"quadInOut", tween::quadInOut, 0.125f, 0.5f, 0.875f},
        {"cubicIn", tween::cubicIn, 0.015625f, 0.125f, 0.421875f},
        {"cubicOut", tween::cubicOut, 0.578125f, 0.875f, 0.984375f},
        {"cubicInOut", tween::cubicInOut, 0.0625f, 0.5f, 0.9375f},
        {"quartIn", tween::quartIn, 0.00390625f, 0.0625f, 0.31640625f},
        {"quartOut", tween::quartOut, 0.68359375f, 0.9375f, 0.99609375f},
        {"quartInOut", tween::quartInOut, 0.03125f, 0.5f, 0.96875f},
        {"quintIn", tween::quintIn, 0.0009765625f, 0.03125f, 0.2373046875f},
        {"quintOut", tween::quintOut, 0.7626953125f, 0.96875f, 0.9990234375f},
        {"quintInOut", tween::quintInOut, 0.015625f, 0.5f, 0.984375f},
        {"sineIn", tween::sineIn, 0.0761205f, 0.2928932f, 0.6173166f},
        {"sineOut", tween::sineOut, 0.3826834f, 0.7071068f, 0.9238795f},
        {"sineInOut", tween::sineInOut, 0.1464466f, 0.5f, 0.8535534f},
        {"expoIn", tween::expoIn, 0.0055243f, 0.03125f, 0.1767767f},
        {"expoOut", tween::expoOut, 0.8232233f, 0.96875f, 0.9944757f},
        {"expoInOut", tween::expoInOut, 0.015625f, 0.5f, 0.984375f},
        {"circIn", tween::circIn, 0.0317542f, 0.1339746f, 0.3385622f},
        {"circOut", tween::circOut, 0.6614378f, 0.8660254f, 0.9682458f},
        {"circInOut", tween::circInOut, 0.0669873f, 0.5f, 0.9330127f},
        {"backIn", tween::backIn, -0.0641366f, -0.0876975f, 0.1825903f},
        {"backOut", tween::backOut, 0.8174097f, 1.0876975f, 1.0641366f},
        {"backInOut", tween::backInOut, -0.0996818f, 0.5f, 1.0996818f},
        {"elasticIn", [](float t) { return tween::elasticIn(t); }, -0.0055243f, -0.015625f, 0.0883883f},
        {"elasticOut", [](float t) { return tween::elasticOut(t); }, 0.9116117f, 1.015625f, 1.0055243f},
        {"elasticInOut", [](float t) { return tween::elasticInOut(t); }, -0.0078125f, 0.5f, 1.0078125f},
        {"bounceIn", tween::bounceIn, 0.0273438f, 0.234375f, 0.5273438f},
        {"bounceOut", tween::bounceOut, 0.4726562f, 0.765625f, 0.9726562f},
        {"bounceInOut", tween::bounceInOut, 0.1171875f, 0.5f, 0.8828125f},
    };
    return cases;
}

}  // namespace

TEST(TweenFunctions, CurvesMatchTheirFormulasAndPinTheEnds) {
    for (const CurveCase& c : curveCases()) {
        SCOPED_TRACE(c.name);
        // The table holds about seven decimals and floats near 1 are about 1e-7 apart, so 1e-6
        // leaves room for rounding but not for a wrong formula.
        EXPECT_NEAR(c.curve(0.25f), c.at25, 1e-6);
        EXPECT_NEAR(c.curve(0.5f), c.at50, 1e-6);
        EXPECT_NEAR(c.curve(0.75f), c.at75, 1e-6);
        // Exact, not near: the bare expoIn formula 2^(10(t - 1)) gives about 0.001 at t = 0, so a
        // curve has to pin its ends or an action would start with a small jump.
        EXPECT_EQ(c.curve(0.0f), 0.0f);
        EXPECT_EQ(c.curve(1.0f), 1.0f);
    }
}

TEST(TweenFunctions, BadRateOrPeriodFallsBackInsteadOfBreakingTheEnds) {
    // Used as they are, these rates would spoil the start: pow(0, 0) is 1, pow(0, -2) is infinite
    // and pow(0, NAN) is NaN. The expected fallback acts like rate 1.
    for (float rate : {0.0f, -2.0f, NAN}) {
        EXPECT_EQ(tween::easeIn(0, rate), 0.0f);
        EXPECT_EQ(tween::easeIn(1, rate), 1.0f);
        EXPECT_FLOAT_EQ(tween::easeIn(0.5f, rate), 0.5f);  // linear
    }
    // The period divides the angle inside the sine, so zero can't be used. Zero and negative
    // periods are expected to give the same result as the default one.
    EXPECT_FLOAT_EQ(tween::elasticOut(0.25f, 0), tween::elasticOut(0.25f));
    EXPECT_FLOAT_EQ(tween::elasticIn(0.75f, -1), tween::elasticIn(0.75f));
}

namespace {

struct EaseCase {
    const char* name;
    // Takes the inner action and returns the ease around it, or null when the inner action is
    // null. The common base type lets one loop drive the differing ease classes.
    std::function<ActionEase*(ActionInterval*)> make;
};

const std::vector<EaseCase>& easeCases() {
    static const std::vector<EaseCase> cases = {
        {"EaseIn", [](ActionInterval* a) -> ActionEase* { return EaseIn::create(a, 2.5f); }},
        {"EaseOut", [](ActionInterval* a) -> ActionEase* { return EaseOut::create(a, 2.5f); }},
        {"EaseInOut", [](ActionInterval* a) -> ActionEase* { return EaseInOut::create(a, 2.5f); }},
        {"EaseExponentialIn", [](ActionInterval* a) -> ActionEase* { return EaseExponentialIn::create(a); }},
        {"EaseExponentialOut", [](ActionInterval* a) -> ActionEase* { return EaseExponentialOut::create(a); }},
        {"EaseExponentialInOut", [](ActionInterval* a) -> ActionEase* { return EaseExponentialInOut::create(a); }},
        {"EaseSineIn", [](ActionInterval* a) -> ActionEase* { return EaseSineIn::create(a); }},
        {"EaseSineOut", [](ActionInterval* a) -> ActionEase* { return EaseSineOut::create(a); }},
        {"EaseSineInOut", [](ActionInterval* a) -> ActionEase* { return EaseSineInOut::create(a); }},
        {"EaseElasticIn", [](ActionInterval* a) -> ActionEase* { return EaseElasticIn::create(a); }},
        {"EaseElasticOut", [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a); }},
        {"EaseElasticInOut", [](ActionInterval* a) -> ActionEase* { return EaseElasticInOut::create(a); }},
        {"EaseBounceIn", [](ActionInterval* a) -> ActionEase* { return EaseBounceIn::create(a); }},
        {"EaseBounceOut", [](ActionInterval* a) -> ActionEase* { return EaseBounceOut::create(a); }},
        {"EaseBounceInOut", [](ActionInterval* a) -> ActionEase* { return EaseBounceInOut::create(a); }},
        {"EaseBackIn", [](ActionInterval* a) -> ActionEase* { return EaseBackIn::create(a); }},
        {"EaseBackOut", [](ActionInterval* a) -> ActionEase* { return EaseBackOut::create(a); }},
        {"EaseBackInOut", [](ActionInterval* a) -> ActionEase* { return EaseBackInOut::create(a); }},
        {"EaseCircleActionIn", [](ActionInterval* a) -> ActionEase* { return EaseCircleActionIn::create(a); }},
        {"EaseCircleActionOut", [](ActionInterval* a) -> ActionEase* { return EaseCircleActionOut::create(a); }},
        {"EaseCircleActionInOut", [](ActionInterval* a) -> ActionEase* { return EaseCircleActionInOut::create(a); }},
        {"EaseQuadraticActionIn", [](ActionInterval* a) -> ActionEase* { return EaseQuadraticActionIn::create(a); }},
        {"EaseQuadraticActionOut", [](ActionInterval* a) -> ActionEase* { return EaseQuadraticActionOut::create(a); }},
        {"EaseQuadraticActionInOut",
         [](ActionInterval* a) -> ActionEase* { return EaseQuadraticActionInOut::create(a); }},
        {"EaseCubicActionIn", [](ActionInterval* a) -> ActionEase* { return EaseCubicActionIn::create(a); }},
        {"EaseCubicActionOut", [](ActionInterval* a) -> ActionEase* { return EaseCubicActionOut::create(a); }},
        {"EaseCubicActionInOut", [](ActionInterval* a) -> ActionEase* { return EaseCubicActionInOut::create(a); }},
        {"EaseQuarticActionIn", [](ActionInterval* a) -> ActionEase* { return EaseQuarticActionIn::create(a); }},
        {"EaseQuarticActionOut", [](ActionInterval* a) -> ActionEase* { return EaseQuarticActionOut::create(a); }},
        {"EaseQuarticActionInOut", [](ActionInterval* a) -> ActionEase* { return EaseQuarticActionInOut::create(a); }},
        {"EaseQuinticActionIn", [](ActionInterval* a) -> ActionEase* { return EaseQuinticActionIn::create(a); }},
        {"EaseQuinticActionOut", [](ActionInterval* a) -> ActionEase* { return EaseQuinticActionOut::create(a); }},
        {"EaseQuinticActionInOut", [](ActionInterval* a) -> ActionEase* { return EaseQuinticActionInOut::create(a); }},
    };
    return cases;
}

}  // namespace

TEST_F(ActionTest, EveryEaseStartsAndLandsExactlyWhereItsInnerActionDoes) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        // The node is shared by the rows, so each row must first undo the move of the one before.
        node->setPosition(3, 7);
        // With such values start + (target - start) * 1 may round to a neighbouring float, so the
        // action has to land on the target itself.
        ActionEase* ease = c.make(MoveTo::create(0.7f, Vec2(101.3f, -40.9f)));
        ASSERT_NE(ease, nullptr);
        EXPECT_FLOAT_EQ(ease->getDuration(), 0.7f);
        node->runAction(ease);
        // A step of zero starts the action without moving time on, which shows the curve's value
        // at 0. Back and elastic curves must not displace the node here either.
        step(0);  // t = 0
        EXPECT_EQ(node->getPosition(), Vec2(3, 7));
        step(0.1f, 7);
        EXPECT_EQ(node->getPosition(), Vec2(101.3f, -40.9f));
        // The ease has to leave the node in the step that ends it, or it could still act while the
        // next row runs.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(c.make(nullptr), nullptr);
    }
}

TEST_F(ActionTest, EaseHandsTheEasedProgressToItsInnerAction) {
    std::vector<float> seen;
    auto* tween = ActionFloat::create(1.0f, 0, 100, [&](float v) { seen.push_back(v); });
    node->runAction(EaseSineIn::create(tween));
    // Four steps report four values: the first step already moves time to 0.25, and t = 0 is not
    // reported. There sineIn gives 1 - cos(pi / 8) = 0.0761205, hence 7.61205 on the scale of 0 to
    // 100.
    step(0.25f, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_NEAR(seen[0], 7.61205f, 1e-4);
    EXPECT_NEAR(seen[1], 29.28932f, 1e-4);
    EXPECT_NEAR(seen[2], 61.73166f, 1e-4);
    EXPECT_EQ(seen[3], 100.0f);
}

// Reversing changes both parts: the inner action goes back and the curve is mirrored. For
// EaseSineIn at 0.1 the reverse gives 1 - sineIn(0.9) = 0.156, a fast start where the forward ease
// was slow.
TEST_F(ActionTest, EaseReverseMirrorsTheCurveOnTheReversedAction) {
    for (const EaseCase& c : easeCases()) {
        SCOPED_TRACE(c.name);
        ActionEase* ease = c.make(MoveBy::create(1, Vec2(10, 0)));
        ActionEase* rev = ease->reverse();
        ASSERT_NE(rev, nullptr);
        auto* inner = dynamic_cast<MoveBy*>(rev->getInnerAction());
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->getDelta(), Vec2(-10, 0));
        // Played backwards, the ease retraces the forward motion: rev(t) = 1 - ease(1 - t).
        for (float t : {0.1f, 0.3f, 0.6f, 0.9f}) EXPECT_NEAR(rev->ease(t), 1 - ease->ease(1 - t), 2e-6) << t;
        EXPECT_NE(ease->clone(), nullptr);
        // An ease can't be reversed without its inner action, so the null is passed up through it.
        EXPECT_EQ(c.make(MoveTo::create(1, Vec2()))->reverse(), nullptr);  // MoveTo has no reverse
    }
}
