// Keys 0 to 42: composite, interval and eased actions built from the fixture data and run with
// real frame steps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "FactoryFixture.h"
#include "engine/actions/TweenFunctions.h"

using namespace facttest;
using engine::Vec2;

namespace {

// Both axes must lie strictly within 0.01 of the wanted point, so small float drift passes and a
// NaN coordinate fails.
struct Near {
    Vec2 want;
    bool operator()(Vec2 got) const { return std::fabs(got.x - want.x) < 0.01f && std::fabs(got.y - want.y) < 0.01f; }
};

}  // namespace

// The table is checked for order as well as size: entry i must hold key i, so a gap or a swapped
// pair shows up at its index. Key 60 is the first one past the end and must be unknown.
TEST_F(FactoryTest, TheCreaterRegistersSixtyKeysInOrder) {
    const auto& table = cc::LumenActionCreater::factoryTable();
    ASSERT_EQ(table.size(), 60u);
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].first, static_cast<int>(i));
    for (int key = 0; key < 60; ++key) EXPECT_TRUE(store->hasActionCreater(key)) << key;
    EXPECT_FALSE(store->hasActionCreater(60));

    // A later registration replaces a key; the next scene start puts the factories back.
    store->registActionCreaterFunc(22, [](const cc::ActionData&, const std::vector<engine::FiniteTimeAction*>&) {
        // The replacement ignores its record and children and returns a Show, a type that cannot
        // be mistaken for the DelayTime which key 22 normally builds. The two casts below tell by
        // type which factory answered.
        return static_cast<engine::FiniteTimeAction*>(engine::Show::create());
    });
    EXPECT_NE(dynamic_cast<engine::Show*>(store->createAction(22)), nullptr);
    cc::LumenActionCreater::getInstance()->init();
    EXPECT_NE(dynamic_cast<engine::DelayTime*>(store->createAction(22)), nullptr);
}

// One action per key, each ending in a state that only that action gives. Nodes start at (20, 20),
// scale 1, opacity 255, white.
TEST_F(FactoryTest, EachIntervalKeyBuildsItsActionAndEndsWhereItShould) {
    // With finishes false the action must still be running after its last checked frame, which is
    // how key 2, an endless repeat, is told from the finite ones.
    struct Case {
        int key;
        float seconds;  // how long to run
        std::function<bool(engine::Node*)> ends;
        bool finishes = true;
    };
    // The helpers return checks that capture their arguments by value, because the checks are
    // stored in the table and run long after the helper call has returned.
    auto at = [](Vec2 p) { return [p](engine::Node* n) { return Near{p}(n->getPosition()); }; };
    auto scale = [](float x, float y) {
        return [x, y](engine::Node* n) { return std::fabs(n->getScaleX() - x) < 1e-3f && std::fabs(n->getScaleY() - y) < 1e-3f; };
    };
    auto rotation = [](float r) { return [r](engine::Node* n) { return std::fabs(n->getRotation() - r) < 1e-3f; }; };
    auto skew = [](float x, float y) {
        return [x, y](engine::Node* n) { return std::fabs(n->getSkewX() - x) < 1e-3f && std::fabs(n->getSkewY() - y) < 1e-3f; };
    };
    auto opacity = [](int o) { return [o](engine::Node* n) { return n->getOpacity() == o; }; };
    auto color = [](int r, int g, int b) {
        return [=](engine::Node* n) { return n->getColor().r == r && n->getColor().g == g && n->getColor().b == b; };
    };
    // The start at (20, 20) separates absolute ends from relative ones. Keys 24 and 26 land on
    // (100, 100) whatever the start, while 25 and 27 land on 20 + 100 = 120. In the same way key
    // 20 takes 100 off the red of a white node, 255 - 100 = 155. Key 22 changes nothing, so the
    // frame on which it ends is its real test.
    const Case cases[] = {
        {0, 0.2f, at({10, 0})},
        {1, 0.2f, [](engine::Node* n) { return Near{{30, 20}}(n->getPosition()) && n->getOpacity() == 100; }},
        {2, 2.0f, rotation(360), false},
        {3, 0.3f, at({50, 20})},
        {4, 1.0f, at({100, 0})},
        {5, 1.0f, at({0, 50})},
        {6, 0.5f, scale(2, 3)},
        {7, 0.5f, scale(2, 0.5f)},
        {8, 0.5f, rotation(45)},
        {9, 0.5f, rotation(-30)},
        {10, 0.5f, skew(10, 20)},
        {11, 0.5f, skew(5, -5)},
        {12, 1.0f, at({50, 0})},
        {13, 1.0f, at({20, 70})},
        {14, 1.0f, at({100, 0})},
        {15, 1.0f, at({50, -20})},
        {16, 0.5f, opacity(255)},
        {17, 0.5f, opacity(0)},
        {18, 0.5f, opacity(128)},
        {19, 0.5f, color(255, 0, 0)},
        {20, 0.5f, color(155, 255, 255)},
        {21, 1.0f, [](engine::Node* n) { return n->isVisible(); }},
        {22, 0.75f, at({20, 20})},
        {23, 1.0f, scale(-1, 1)},  // turned half round about its vertical axis: its back shows
        {24, 1.0f, at({100, 100})},
        {25, 1.0f, at({120, 120})},
        {26, 1.0f, at({100, 100})},
        {27, 1.0f, at({120, 120})},
    };
    for (float dt : kFrameSteps) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.key << " dt " << dt);
            engine::Node* n = node();
            n->setPosition({20, 20});
            // A node starts at opacity 255, which is also where key 16 ends, so without this the
            // end check would hold even if the action did nothing.
            if (c.key == 16) n->setOpacity(0);
            ASSERT_TRUE(run(c.key, n));
            const int frames = framesFor(c.seconds, dt);
            // Stopping one frame short pins the length from both sides. A 0.5 s action at 1/60 s
            // must still be running after 29 frames and be gone after the 30th, so an action that
            // is too short or too long fails.
            step(frames - 1, dt);
            if (c.finishes) {
                EXPECT_EQ(n->getNumberOfRunningActions(), 1u) << "finished early";
            }
            step(1, dt);
            EXPECT_TRUE(c.ends(n));
            EXPECT_EQ(n->getNumberOfRunningActions(), c.finishes ? 0u : 1u);
            // Taking the node out of the scene also ends the endless action of key 2, so nothing
            // is carried into the next case.
            n->removeFromParent();
        }
    }
}

// At 1/60 s the move takes frames 1 to 60 and the hide falls on frame 90. The loop checks each
// frame in between, so an early landing, a pause in the move or a hide that is one frame off is
// reported at its exact frame.
TEST_F(FactoryTest, ASequenceOfMoveDelayAndHideRunsFrameByFrame) {
    const int id = store->getActionIdByName("moveDelayHide");  // move to (100, 0) in 1 s, wait 0.5 s, hide
    for (float dt : kFrameSteps) {
        SCOPED_TRACE(dt);
        engine::Node* n = node();
        ASSERT_TRUE(run(id, n));
        const int moveFrames = framesFor(1.0f, dt), hideFrames = framesFor(1.5f, dt);
        float lastX = 0;
        for (int frame = 1; frame <= hideFrames; ++frame) {
            step(1, dt);
            const float x = n->getPosition().x;
            // Before the landing frame x must grow strictly and stay below 100. From the landing
            // frame on, the position has to hold through the whole delay.
            if (frame < moveFrames) {
                EXPECT_GT(x, lastX);
                EXPECT_LT(x, 100.0f);
            } else {
                EXPECT_TRUE((Near{{100, 0}}(n->getPosition()))) << frame;
            }
            EXPECT_EQ(n->isVisible(), frame < hideFrames) << frame;
            lastX = x;
        }
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(FactoryTest, EasesFollowTheirCurveAndLandOnTheEnd) {
    using Curve = float (*)(float);
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // elastic curves need the lambdas, since they take a second argument, fixed here at 0.3f.
    const struct {
        int key;
        Curve curve;
    } eases[] = {
        {28, engine::tween::bounceIn},       {29, engine::tween::bounceOut},
        {30, engine::tween::bounceInOut},    {31, engine::tween::backIn},
        {32, engine::tween::backOut},        {33, engine::tween::backInOut},
        {34, [](float t) { return engine::tween::elasticIn(t, 0.3f); }},
        {35, [](float t) { return engine::tween::elasticOut(t, 0.3f); }},
        {36, [](float t) { return engine::tween::elasticInOut(t, 0.3f); }},
        {37, engine::tween::expoIn},         {38, engine::tween::expoOut},
        {39, engine::tween::expoInOut},      {40, engine::tween::sineIn},
        {41, engine::tween::sineOut},        {42, engine::tween::sineInOut},
    };
    for (const auto& e : eases) {
        SCOPED_TRACE(e.key);
        engine::Node* n = node();
        ASSERT_TRUE(run(e.key, n));  // the ease of a move to (100, 0) over 1 s
        // Fifteen frames are a quarter of the 60-frame move, and 30 more reach three quarters. The
        // samples are taken inside the move because an ease with the wrong curve would still start
        // at 0 and end at 100. The expected x is 100 times the curve's value at that time.
        step(15);
        EXPECT_NEAR(n->getPosition().x, 100.0f * e.curve(0.25f), 0.05f);
        step(30);
        EXPECT_NEAR(n->getPosition().x, 100.0f * e.curve(0.75f), 0.05f);
        step(15);
        EXPECT_TRUE((Near{{100, 0}}(n->getPosition())));
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

// An ease or repeat needs a child that takes time, so a missing child and an instant child both
// yield null rather than a wrapper around nothing. Callers of createAction and buildAction must
// therefore be ready for null.
TEST_F(FactoryTest, WrappersWithoutAnIntervalChildBuildNothing) {
    struct Case {
        int id;
        const char* what;
    };
    // These ids go through the loaded action data. The loop after them covers the same rule for 17
    // wrapping keys with records made in memory, so it does not depend on what the data holds.
    const Case cases[] = {
        {105, "ease without a child"},
        {106, "ease of an instant"},
        {107, "repeat without a child"},
        {108, "repeat forever of an instant"},
    };
    for (const Case& c : cases) EXPECT_EQ(store->createAction(c.id), nullptr) << c.what;
    // Every wrapping key, built straight from a record without children.
    for (int key : {2, 3, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42}) {
        cc::ActionData bare;
        bare.key = key;
        EXPECT_EQ(store->buildAction(bare), nullptr) << key;
        cc::ActionData ofInstant = bare;
        // Key 50 hides its target and is an instant. The child itself can be built, so the null
        // result comes from the wrapper turning it down.
        ofInstant.children.push_back(cc::ActionData{50, {}, {}});
        EXPECT_EQ(store->buildAction(ofInstant), nullptr) << key;
    }
    // A sequence or spawn with nothing built inside is nothing either.
    EXPECT_EQ(store->buildAction(cc::ActionData{0, {}, {}}), nullptr);
    EXPECT_EQ(store->buildAction(cc::ActionData{1, {}, {}}), nullptr);
}

TEST_F(FactoryTest, NegativeCountsAreZero) {
    // A repeat of -4 completes at once and moves nothing.
    engine::Node* n = node();
    // A negative count is not a reason to refuse the record: the action is built, and run()
    // reports success. It then ends on its first step.
    ASSERT_TRUE(run(109, n));
    step();
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    auto* repeat = dynamic_cast<engine::Repeat*>(store->createAction(109));
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->getTimes(), 0);

    // A jump by (0, 50) with -3 hops goes straight there; a blink of -2 never hides.
    engine::Node* jumper = node();
    // With no hops the height is a straight line, 50 times the elapsed share, for example 25 after
    // 30 of the 60 frames. A hop in either direction would leave that line by more than the
    // tolerance.
    ASSERT_TRUE(run(110, jumper));
    for (int i = 0; i < 60; ++i) {
        step();
        EXPECT_NEAR(jumper->getPosition().y, 50.0f * std::min(1.0f, (i + 1) / 60.0f), 0.01f);
    }
    engine::Node* blinker = node();
    ASSERT_TRUE(run(111, blinker));
    for (int i = 0; i < 61; ++i) {
        step();
        EXPECT_TRUE(blinker->isVisible());
    }
}

// Both actions have to be finished after two steps, although their counts could not be worked
// through in that time. The count is cut short and the action still reports itself done, so a
// caller cannot rely on a huge repeat running in full. The callback total proves that some passes
// ran and that they stayed within 100000.
TEST_F(FactoryTest, HugeRepeatCountsCannotStallAFrame) {
    // 2^31 - 1 passes of an instant, and a million repeats of a million zero-length delays: each
    // run is kept to a bounded amount of work.
    int calls = 0;
    cc::LumenActionCreater::getInstance()->actionCallback = [&](int) { ++calls; };
    engine::Node* n = node();
    ASSERT_TRUE(run(121, n));
    ASSERT_TRUE(run(122, n));
    step(2);
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 100000);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// One coordinate of -1 is enough to drop a point, as (-1, 5) and (3, -1) show. Ten slots less one
// leave nine points, and later points move up: with the second slot dropped, index 1 holds (20,
// 2). With the fifth dropped, index 1 is still (10, 1). When all ten are dropped no action is
// built.
TEST_F(FactoryTest, SplinesSkipEmptyPointSlots) {
    struct Case {
        int id;
        size_t points;  // 0: no action
        Vec2 second;    // the second point kept
    };
    const Case cases[] = {
        {112, 0, {}}, {113, 9, {20, 2}},  // cardinal spline to: all ten at (-1, -1); second at (-1, 5)
        {114, 0, {}}, {115, 9, {20, 2}},  // cardinal spline by
        {116, 0, {}}, {117, 9, {20, 2}},  // Catmull-Rom to
        {118, 0, {}}, {119, 9, {20, 2}},  // Catmull-Rom by
        {120, 9, {10, 1}},                // Catmull-Rom to with the fifth at (3, -1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::RefPtr<engine::FiniteTimeAction> a(store->createAction(c.id));
        if (c.points == 0) {
            EXPECT_FALSE(a);
            continue;
        }
        // The cast covers all the kept cases, so the Catmull-Rom and relative splines must also
        // derive from CardinalSplineTo for this check to work.
        auto* spline = dynamic_cast<engine::CardinalSplineTo*>(a.get());
        ASSERT_NE(spline, nullptr);
        ASSERT_EQ(spline->getPoints().size(), c.points);
        for (const Vec2& p : spline->getPoints()) EXPECT_TRUE(p.x != -1 && p.y != -1);
        EXPECT_EQ(spline->getPoints()[0], Vec2(0, 0));
        EXPECT_EQ(spline->getPoints()[1], c.second);
    }
    // The tension is the second parameter of the cardinal keys; Catmull-Rom is 0.5.
    engine::RefPtr<engine::FiniteTimeAction> cardinal(store->createAction(113));
    EXPECT_FLOAT_EQ(dynamic_cast<engine::CardinalSplineTo*>(cardinal.get())->getTension(), 0.5f);
}
