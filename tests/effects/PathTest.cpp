// Motion paths: the editor's eases, one pass of a path as engine actions, running a path in its
// four modes, path events and the points' text form.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>
#include <typeinfo>

#include "EffectTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "qelCore/component/editorData/ParticleNode.h"

using cc::ExtendParticleDataManager;
using cc::PathData;
using cc::PathPointData;
using engine::Vec2;

namespace {

// Tag that a run started by runPathToNode carries. The tests use it to look the run up and to stop
// it.
constexpr int kPathTag = ExtendParticleDataManager::kPathActionTag;
constexpr int kProbeEvent = 9;  // an event type of the tests' own

// A point of kind 0 that moves by dx along x. The other fields keep their defaults, so a test sets
// just the spread, ease or events it is about.
PathPointData straight(float dx, float duration) {
    PathPointData p;
    p.kind = 0;
    p.duration = duration;
    p.end = {dx, 0, 0};
    return p;
}

// Builds an event of the tests' own type. The name is optional, and a test that counts events
// leaves it empty.
cc::EventData probe(const std::string& name = "") {
    cc::EventData e;
    e.type = kProbeEvent;
    e.name = name;
    return e;
}

// The text form of one point: 48 fields, the given ones set, the others "0" (events empty).
std::string pointText(const std::map<int, std::string>& fields) {
    // Each of the first 47 fields is followed by its "&" and the last one has none, so the text
    // always holds 47 separators, even when the events field is empty.
    std::string text;
    for (int i = 0; i < 47; ++i) {
        auto it = fields.find(i);
        text += (it == fields.end() ? "0" : it->second) + "&";
    }
    auto events = fields.find(47);
    return text + (events == fields.end() ? "" : events->second);
}

// One call of an event handler as the fixture saw it. The node pointers are not retained, so they
// may be compared only while the nodes still live in the scene.
struct Heard {
    engine::Node* source;
    engine::Node* root;
    Vec2 at;
    Vec2 sourcePosition;  // where the source was when the event fired
    std::string name;
};

}  // namespace

// Fixture with one effect node in a scene and a manager whose handlers write each event down
// instead of acting on it. Tests store a path with add, start it, advance frames with step and
// then look at the node and at heard. The numbers show that step() is one frame of 1/60 s: 45
// frames cover one and a half passes of half a second.
class EffectPath : public effecttest::SceneTest {
protected:
    void SetUp() override {
        // The base class goes first because the lines below already use its scene.
        SceneTest::SetUp();
        node = cc::ParticleNode::create();
        // Paths start from this origin plus their start offset, not from where the node happens to
        // stand. It is the 10 and the 20 in the position checks below.
        node->origin = {10, 20, 0};
        scene->addChild(node);
        for (int type : {0, 1, kProbeEvent}) {
            m.eventHandlers[type] = [this](int, const std::string& name, int, float, const std::string&,
                                           engine::Node* source, engine::Node* root, float x, float y) {
                // The source's position is copied now, because the node has moved on by the time a
                // test looks at it. A null source is recorded as standing at (0, 0).
                heard.push_back({source, root, Vec2(x, y), source ? source->getPosition() : Vec2(), name});
            };
        }
    }

    PathData& add(PathData path) {
        // The name is copied first because the move on the next line may leave path.name empty.
        // The reference returned is to the stored path, so changes made through it reach later
        // runs.
        const std::string name = path.name;
        m.addPathData(std::move(path));
        return m.paths.at(name);
    }

    ExtendParticleDataManager m;
    cc::ParticleNode* node = nullptr;
    // Events in the order they fired. A test that checks several runs clears it between them.
    std::vector<Heard> heard;
};

TEST_F(EffectPath, EaseNumbersWrapTheEnginesEases) {
    using namespace engine;
    ActionInterval* move = MoveBy::create(1, Vec2(1, 0));
    // Ease 0 means no ease: the very same action comes back, not a wrapper around it.
    EXPECT_EQ(m.createEaseAction(0, move), move);
    // The order is the numbering itself: ease n is entry n - 1, in families of In, InOut and Out.
    // Ease 5, for example, is entry 4, EaseBounceInOut.
    const std::type_info* kinds[] = {
        &typeid(EaseBackIn),           &typeid(EaseBackInOut),          &typeid(EaseBackOut),
        &typeid(EaseBounceIn),         &typeid(EaseBounceInOut),        &typeid(EaseBounceOut),
        &typeid(EaseCircleActionIn),   &typeid(EaseCircleActionInOut),  &typeid(EaseCircleActionOut),
        &typeid(EaseCubicActionIn),    &typeid(EaseCubicActionInOut),   &typeid(EaseCubicActionOut),
        &typeid(EaseElasticIn),        &typeid(EaseElasticInOut),       &typeid(EaseElasticOut),
        &typeid(EaseExponentialIn),    &typeid(EaseExponentialInOut),   &typeid(EaseExponentialOut),
        &typeid(EaseQuadraticActionIn), &typeid(EaseQuadraticActionInOut), &typeid(EaseQuadraticActionOut),
        &typeid(EaseQuarticActionIn),  &typeid(EaseQuarticActionInOut), &typeid(EaseQuarticActionOut),
        &typeid(EaseQuinticActionIn),  &typeid(EaseQuinticActionInOut), &typeid(EaseQuinticActionOut),
        &typeid(EaseSineIn),           &typeid(EaseSineInOut),          &typeid(EaseSineOut),
    };
    for (int type = 1; type <= 30; ++type) {
        ActionInterval* eased = m.createEaseAction(type, move);
        ASSERT_NE(eased, nullptr) << type;
        // typeid on the dereferenced pointer gives the exact dynamic type, so a class merely
        // derived from the expected one, or a neighbour in the same family, does not pass.
        EXPECT_EQ(typeid(*eased), *kinds[type - 1]) << type;
        EXPECT_EQ(static_cast<ActionEase*>(eased)->getInnerAction(), move) << type;
    }
    // The elastic eases, 13 to 15, also take a period, which the type check above can't see.
    EXPECT_FLOAT_EQ(static_cast<EaseElasticIn*>(m.createEaseAction(13, move))->getPeriod(), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<EaseElasticInOut*>(m.createEaseAction(14, move))->getPeriod(), 0.3f);
    EXPECT_FLOAT_EQ(static_cast<EaseElasticOut*>(m.createEaseAction(15, move))->getPeriod(), 0.3f);
    // Numbers outside 0 to 30 give no action at all instead of falling back to the plain move. A
    // segment with such an ease therefore loses that step, as the stepless path further down
    // shows.
    for (int unknown : {31, -1, 255, INT_MIN}) EXPECT_EQ(m.createEaseAction(unknown, move), nullptr) << unknown;
    EXPECT_EQ(m.createEaseAction(5, nullptr), nullptr);
}

TEST_F(EffectPath, APassDrawsItsValuesInTheEditorsOrder) {
    // Segment time, move x y z, rotation x y z, scale x y z, skew x y: 12 draws for a straight
    // segment with all three, 7 for a Bezier one, 1 for one without a move; the start 3 more.
    PathData path;
    path.name = "order";
    // This point makes every kind of draw: 1 for the time, 3 for the move, 3 for the rotation, 3
    // for the scale and 2 for the skew, 12 in all. A spread of zero still costs its draw, or the
    // count would depend on the data.
    PathPointData full = straight(100, 1);
    full.endSpread = {10, 10, 10};
    full.rotateEnabled = full.scaleEnabled = full.skewEnabled = true;
    PathPointData curve;
    curve.kind = 1;
    curve.duration = 1;
    PathPointData still;
    still.kind = 7;
    still.duration = 1;
    path.points = {full, curve, still};
    add(path);
    // A second generator with the same seed stands beside the engine's. Once it has skipped the
    // expected number of outputs, both must give the same next value; one draw too many or too few
    // puts them out of step.
    std::mt19937 reference(77);
    engine::seedRandom(77);
    ASSERT_NE(m.getPathAction("order", node), nullptr);
    reference.discard(12 + 7 + 1);
    EXPECT_EQ(engine::randomU32(), reference());
    // Running the path builds its pass again and draws the start as well, hence the 3 in front.
    // The reference goes on from the output it has just given, without a new seed.
    m.runPathToNode("order", node);
    reference.discard(3 + 12 + 7 + 1);
    EXPECT_EQ(engine::randomU32(), reference());

    // a ± s from one output u: a + 2·s·u/2^32 - s.
    PathData plain;
    plain.name = "plain";
    plain.points = {straight(100, 1)};
    plain.points[0].endSpread = {10, 0, 0};
    add(plain);
    engine::seedRandom(5);
    std::mt19937 draws(5);
    draws.discard(1);  // the segment time
    const double u = draws();
    auto* pass = dynamic_cast<engine::Sequence*>(m.getPathAction("plain", node));
    ASSERT_NE(pass, nullptr);
    auto* move = dynamic_cast<engine::MoveBy*>(pass->getAction(0));
    ASSERT_NE(move, nullptr);
    // Worked through: u = 0 gives 100 - 10 = 90, u = 2^31 gives exactly 100, and the largest u
    // stays just below 110. The y move has no spread, so its draw changes nothing and the value is
    // exactly 0.
    EXPECT_FLOAT_EQ(move->getDelta().x, static_cast<float>(100 + 2.0 * 10 * u / 4294967296.0 - 10));
    EXPECT_EQ(move->getDelta().y, 0.0f);
}

TEST_F(EffectPath, ASegmentTimeIsNeverNegative) {
    PathData path;
    path.name = "short";
    path.points = {straight(10, 0.2f)};
    // The drawn time lies between -0.3 and 0.7 s. The negative part has to be clamped to 0, since
    // an action can't run for a negative time.
    path.points[0].durationSpread = 0.5f;
    add(path);
    int zero = 0;
    for (int i = 0; i < 200; ++i) {
        engine::ActionInterval* pass = m.getPathAction("short", node);
        ASSERT_NE(pass, nullptr);
        EXPECT_GE(pass->getDuration(), 0.0f);
        EXPECT_LE(pass->getDuration(), 0.7f);
        // The comparison adds 1 for each pass clamped to exactly 0. About 60 of the 200 are
        // expected, so the limit of 20 below leaves plenty of room for chance.
        zero += pass->getDuration() == 0.0f;
    }
    EXPECT_GT(zero, 20);  // 0.2 ± 0.5 falls below 0 three times in ten
}

TEST_F(EffectPath, ACountedPathRepeatsItsPassFromWhereTheLastEnded) {
    PathData path;
    path.name = "steps";
    // The offset is applied once, before the first pass. If each pass applied it again, the node
    // would end 10 further on than the 315 checked below.
    path.startOffset = {5, 0, 0};
    path.repeatCount = 3;
    path.points = {straight(100, 0.5f)};
    add(path);
    m.runPathToNode("steps", node);
    EXPECT_EQ(node->getPosition(), Vec2(15, 20));  // origin + start offset at once
    ASSERT_NE(node->getActionByTag(kPathTag), nullptr);
    // 45 frames are 0.75 s: one full pass of 100 and half of the next.
    step(45);  // half-way through the second pass
    EXPECT_NEAR(node->getPositionX(), 15 + 150, 0.01);
    // The total is now 1.75 s against a run of 1.5 s, so the node must have stopped at three moves
    // and the run must have removed itself.
    step(60);
    EXPECT_NEAR(node->getPositionX(), 15 + 300, 0.01);
    EXPECT_EQ(node->getPositionY(), 20.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectPath, ALoopingPathDriftsByItsMovesWhileARandomizedOneRestartsEachPass) {
    PathData drift;
    drift.name = "drift";
    // The path isn't randomized, so one pass is built and repeated. Its moves are relative, and
    // each repetition therefore starts where the previous one stopped.
    drift.loopForever = true;
    drift.points = {straight(100, 0.5f)};
    add(drift);
    m.runPathToNode("drift", node);
    step(120);  // four passes
    EXPECT_NEAR(node->getPositionX(), 10 + 400, 0.05);
    // A looping path never ends by itself. It is stopped here so that the second path starts on a
    // node with no other run.
    node->stopAllActionsByTag(kPathTag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    PathData fresh;
    fresh.name = "fresh";
    fresh.loopForever = true;
    fresh.randomizeEachPass = true;
    // The start is drawn again for each pass: x between -40 and 60 and y between -30 and 70,
    // around the origin (10, 20).
    fresh.startSpread = {50, 50, 0};
    fresh.points = {straight(100, 0.25f)};
    fresh.points[0].events = {probe()};
    add(fresh);
    m.runPathToNode("fresh", node);
    // 100 frames are about 1.67 s, enough for six complete passes of a quarter second, and each
    // pass fires its event once.
    step(100);
    ASSERT_GE(heard.size(), 6u);
    for (const Heard& h : heard) {
        // Every pass starts within the spread of the origin: nothing accumulates.
        EXPECT_LE(std::fabs(h.sourcePosition.x - 10), 50.0f);
        EXPECT_LE(std::fabs(h.sourcePosition.y - 20), 50.0f);
    }
    EXPECT_NE(heard[0].sourcePosition, heard[1].sourcePosition);  // a fresh draw each pass
    EXPECT_NE(heard[1].sourcePosition, heard[2].sourcePosition);
    // After all these restarts the run must still be found under its tag, or it could no longer be
    // stopped.
    ASSERT_NE(node->getActionByTag(kPathTag), nullptr);
}

TEST_F(EffectPath, ACountedRandomizedPathDrawsEveryPassAnew) {
    PathData path;
    path.name = "hops";
    path.repeatCount = 4;
    path.randomizeEachPass = true;
    path.easeType = static_cast<int>(cc::EaseType::None);
    path.points = {straight(100, 0.25f)};
    path.points[0].endSpread = {20, 0, 0};
    path.points[0].events = {probe()};
    add(path);
    m.runPathToNode("hops", node);
    // Four passes take 1 s, and 90 frames are 1.5 s. A fifth pass would therefore have had time to
    // show up as a fifth event.
    step(90);
    ASSERT_EQ(heard.size(), 4u);
    std::set<float> steps;
    // Unlike the looping path, a counted one doesn't go back to its start, so the distance between
    // two events is about one pass's move, 100 ± 20. The set drops equal values: three distances
    // left from four events mean that no two were the same.
    for (size_t i = 1; i < heard.size(); ++i) steps.insert(heard[i].sourcePosition.x - heard[i - 1].sourcePosition.x);
    EXPECT_EQ(steps.size(), 3u);
    for (float s : steps) {
        EXPECT_GE(s, 79.9f);
        EXPECT_LE(s, 120.1f);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // No passes below 1, randomized or not; the node still goes to its start.
    for (bool randomized : {true, false}) {
        PathData none;
        none.name = randomized ? "none-r" : "none";
        none.repeatCount = 0;
        none.randomizeEachPass = randomized;
        none.startOffset = {1, 1, 0};
        none.points = {straight(100, 0.25f)};
        add(none);
        // The node is moved away first, so that standing at (11, 21) proves the run placed it
        // there: origin (10, 20) plus offset (1, 1). The 30 frames are twice the length of a pass,
        // so a pass that ran by mistake would show as 100 in x.
        node->setPosition(0, 0);
        m.runPathToNode(none.name, node);
        step(30);
        EXPECT_EQ(node->getPosition(), Vec2(11, 21)) << randomized;
    }
}

TEST_F(EffectPath, PassesOfNoDurationRunOncePerUpdate) {
    // All four combinations are tried, because looping and randomizing each change how the next
    // pass is started, and each way has to handle a pass that takes no time.
    struct Mode {
        bool loop, randomized;
    } modes[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(std::to_string(mode.loop) + std::to_string(mode.randomized));
        PathData path;
        path.name = "instant" + std::to_string(mode.loop) + std::to_string(mode.randomized);
        path.loopForever = mode.loop;
        path.randomizeEachPass = mode.randomized;
        // Set for the looping modes too, where it must be ignored: they still fire at frames 6 to
        // 8.
        path.repeatCount = 5;
        path.points = {straight(0, 0)};
        path.points[0].events = {probe()};
        add(path);
        heard.clear();
        m.runPathToNode(path.name, node);
        for (size_t frame = 1; frame <= 8; ++frame) {
            step();
            // A pass of no length is over as soon as it starts, so repeating it until the frame's
            // time is used up would never end. One pass per update gives 1, 2, 3 and so on; the
            // counted modes stay at 5 from the fifth frame.
            EXPECT_EQ(heard.size(), mode.loop ? frame : std::min<size_t>(frame, 5)) << frame;
        }
        // The next mode starts on the same node, and a loop left running would add its events to
        // that count.
        node->stopAllActionsByTag(kPathTag);
    }
}

TEST_F(EffectPath, RepeatCountsAreCapped) {
    PathData path;
    path.name = "forever-ish";
    path.repeatCount = INT_MAX;
    path.points = {straight(1, 1)};
    add(path);
    m.runPathToNode("forever-ish", node);
    auto* run = dynamic_cast<engine::FiniteTimeAction*>(node->getActionByTag(kPathTag));
    ASSERT_NE(run, nullptr);
    // Each pass lasts one second, so the run's duration in seconds is also its number of passes,
    // and the cap can be read from it.
    EXPECT_FLOAT_EQ(run->getDuration(), ExtendParticleDataManager::kMaxPathPasses);
    step(1, 1e9f);  // one enormous frame ends it rather than running for ever
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Each pass moves by 1, so the distance shows that the passes were carried out and not just
    // skipped when the long frame ended the run.
    EXPECT_NEAR(node->getPositionX(), 10 + ExtendParticleDataManager::kMaxPathPasses, 0.5);

    // The same struct is stored under a second name. It keeps the repeat count of INT_MAX, so the
    // limit found below comes from the segments.
    path.name = "many-drawn";
    path.randomizeEachPass = true;
    // Fifty segments per pass make the segment limit count instead of the pass limit. At one
    // second each, the duration is again the number of segments.
    path.points.assign(50, straight(1, 1));
    add(path);
    m.runPathToNode("many-drawn", node);
    run = dynamic_cast<engine::FiniteTimeAction*>(node->getActionByTag(kPathTag));
    ASSERT_NE(run, nullptr);
    // Drawn passes stop at kMaxPathSegmentsPerRun segments in all.
    EXPECT_FLOAT_EQ(run->getDuration(), ExtendParticleDataManager::kMaxPathSegmentsPerRun);
}

TEST_F(EffectPath, SegmentsMoveRotateScaleAndSkewTheNode) {
    PathData path;
    path.name = "shape";
    path.repeatCount = 1;
    PathPointData p;
    p.kind = 1;
    p.duration = 0.5f;
    p.control1 = {0, 80, 0};
    p.control2 = {100, 80, 0};
    // The end is relative to the start of the segment: (10, 20) plus (100, 50) gives the (110, 70)
    // below. The z of 9 has no effect on the position.
    p.end = {100, 50, 9};
    p.rotateEnabled = p.rotateRelative = true;
    p.rotation = {30, 40, 90};  // only the turn about z applies to a flat node
    p.scaleEnabled = true;
    p.scale = {2, 3, 9};
    p.skewEnabled = true;
    p.skew = {30, 0};
    path.points = {p};
    add(path);
    // Values other than the defaults tell relative from absolute: the rotation adds 90 to this 10
    // and ends at 100, while the skew drops its 5 and 3 and ends at 30 and 0.
    node->setRotation(10);
    node->setSkewX(5);
    node->setSkewY(3);
    m.runPathToNode("shape", node);
    // 40 frames are about 0.67 s, past the end of the half-second segment, so the final values are
    // checked.
    step(40);
    EXPECT_NEAR(node->getPositionX(), 110, 0.01);
    EXPECT_NEAR(node->getPositionY(), 70, 0.01);
    EXPECT_NEAR(node->getRotation(), 100, 0.01);
    EXPECT_NEAR(node->getScaleX(), 2, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 3, 1e-4);
    EXPECT_NEAR(node->getSkewX(), 30, 1e-4);  // skewed to 30, whatever it was
    EXPECT_NEAR(node->getSkewY(), 0, 1e-4);
}

TEST_F(EffectPath, PathEventsFireWhenTheirSegmentStarts) {
    // A segment whose only extra is a sound is still a parallel group.
    PathData path;
    path.name = "ring";
    path.repeatCount = 1;
    path.points = {straight(10, 0.5f), straight(10, 0.5f)};
    cc::EventData sound;
    sound.type = 0;
    sound.text = "effects/pop.wav";
    path.points[1].events = {sound};
    cc::EventData spawn;
    spawn.type = 1;
    spawn.name = "burst";
    path.points[0].events = {spawn};
    add(path);
    auto* pass = dynamic_cast<engine::Sequence*>(m.getPathAction("ring", node));
    ASSERT_NE(pass, nullptr);
    // Action 1 is the second segment. Its move and its sound have to start together, which a plain
    // move in the sequence could not do.
    EXPECT_NE(dynamic_cast<engine::Spawn*>(pass->getAction(1)), nullptr);

    cc::ParticleNode* root = cc::ParticleNode::create();
    root->setPosition(10, 10);
    scene->addChild(root);
    // The scene may hold the last reference to the node. Without this retain, removing the node
    // could destroy it before the new parent takes its own reference; the release afterwards gives
    // the extra one back.
    node->retain();
    node->removeFromParent();
    root->addChild(node);
    node->release();
    node->rootNode = root;
    node->origin = {100, 50, 0};
    m.runPathToNode("ring", node);
    step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "burst");
    EXPECT_EQ(heard[0].source, node);
    EXPECT_EQ(heard[0].root, root);
    // The node's origin point in the space of the root's parent, where the node stood when its
    // segment started (the move took its first step just before the call).
    EXPECT_NEAR(heard[0].at.x, 10 + heard[0].sourcePosition.x, 1e-3);
    EXPECT_NEAR(heard[0].at.y, 10 + heard[0].sourcePosition.y, 1e-3);
    // One frame covers 1/60 s of a half-second move of 10, which is 10/30 of a unit past the
    // origin's x of 100.
    EXPECT_NEAR(heard[0].sourcePosition.x, 100 + 10.0f / 30, 1e-3);
    // 31 frames in all are just over the half second of the first segment, so the second has
    // started and fired its sound.
    step(30);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].root, nullptr);      // type 0: no root and (0, 0)
    EXPECT_EQ(heard[1].at, Vec2(0, 0));

    // On a node that is no effect node, every event gets (0, 0) and no root.
    heard.clear();
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    plain->setPosition(300, 300);
    // The action is run directly, so nothing moves the node to a path start first. The event is
    // again "burst", of the type that was given a root and a point on the effect node above.
    plain->runAction(m.getPathAction("ring", plain));
    step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].root, nullptr);
    EXPECT_EQ(heard[0].at, Vec2(0, 0));
}

TEST_F(EffectPath, MissingPathsNodesAndPointsRunNothing) {
    EXPECT_EQ(m.getPathAction("missing", node), nullptr);
    m.runPathToNode("missing", node);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    PathData empty;
    empty.name = "empty";
    empty.startOffset = {3, 4, 5};
    add(empty);
    EXPECT_EQ(m.getPathAction("empty", node), nullptr);
    // There is nothing to compare here: returning without touching the null node is the check.
    m.runPathToNode("empty", nullptr);
    for (bool loop : {false, true}) {
        for (bool randomized : {false, true}) {
            // The stored path is changed in place, so the next run sees the new mode without
            // another add.
            PathData& stored = m.paths.at("empty");
            stored.loopForever = loop;
            stored.randomizeEachPass = randomized;
            stored.repeatCount = 3;
            node->setPosition(0, 0);
            m.runPathToNode("empty", node);
            // Origin (10, 20) plus offset (3, 4); the offset's z of 5 plays no part in a flat
            // position.
            EXPECT_EQ(node->getPosition(), Vec2(13, 24));  // moved to its start all the same
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        }
    }
    PathData none;
    none.name = "no-node";
    none.points = {straight(1, 1)};
    add(none);
    EXPECT_EQ(m.getPathAction("no-node", nullptr), nullptr);
    // Points that give no step at all (no move kind, an unknown ease) give no pass.
    PathData stepless;
    stepless.name = "stepless";
    stepless.points = {straight(1, 1)};
    // createEaseAction gives nullptr for 99, so the move is left out, and with no other step the
    // point adds nothing to the pass, although its duration is one second.
    stepless.points[0].moveEase = 99;
    add(stepless);
    EXPECT_EQ(m.getPathAction("stepless", node), nullptr);
}

TEST_F(EffectPath, ErasingOrReparsingARunningPathIsSafe) {
    PathData loop;
    loop.name = "loop";
    loop.loopForever = true;
    loop.randomizeEachPass = true;
    loop.points = {straight(10, 0.25f)};
    loop.points[0].events = {probe("copied")};
    add(loop);
    m.runPathToNode("loop", node);
    // 20 frames are a third of a second, so the second quarter-second pass is under way when the
    // path is erased.
    step(20);
    const size_t before = heard.size();
    ASSERT_GE(before, 2u);
    m.paths.erase("loop");  // the running pass keeps its copies; the restart finds no path
    step(60);
    // At most one more event may come from a pass already built. After that the restart looks the
    // name up, finds nothing and ends the run, which the check of running actions confirms.
    EXPECT_LE(heard.size(), before + 1);
    for (const Heard& h : heard) EXPECT_EQ(h.name, "copied");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    PathData counted;
    counted.name = "counted";
    counted.repeatCount = 2;
    counted.points = {straight(50, 0.25f)};
    PathData& stored = add(counted);
    node->setPosition(0, 0);
    m.runPathToNode("counted", node);
    step(5);
    // Parsing an empty text clears the points while the first pass is running. Both passes must
    // still cover their 50 each, which they can only do if the action keeps nothing that points
    // into the stored path.
    stored.parseStringToPathPointData("");
    EXPECT_TRUE(stored.points.empty());
    step(60);
    EXPECT_NEAR(node->getPositionX(), 10 + 100, 0.01);
}

TEST(EffectPathText, PiecesOfFortyEightFieldsBecomePoints) {
    PathData path;
    path.points = {PathPointData{}, PathPointData{}};
    // Field 1 is the duration and field 4 the x of the end. The two default points set before must
    // be gone after parsing, not added to.
    const std::string good = pointText({{1, "1"}, {4, "100"}});
    path.parseStringToPathPointData(good);
    ASSERT_EQ(path.points.size(), 1u);  // replaced
    const PathPointData& p = path.points[0];
    EXPECT_EQ(p.kind, 0);
    EXPECT_EQ(p.duration, 1.0f);
    EXPECT_EQ(p.end.x, 100.0f);
    EXPECT_EQ(p.end.y, 0.0f);
    EXPECT_TRUE(p.events.empty());
    EXPECT_FALSE(p.rotateEnabled);

    // 47 fields, a trailing separator and an empty text are skipped.
    std::string short47 = good.substr(0, good.rfind('&'));
    // The good text ends in "&" because its events field is empty. Cutting at the last "&" removes
    // that field together with its separator, which leaves exactly 47 fields.
    path.parseStringToPathPointData(short47 + "|" + good + "|");
    EXPECT_EQ(path.points.size(), 1u);
    path.parseStringToPathPointData("");
    EXPECT_TRUE(path.points.empty());

    // Every field lands in its member, in the record's order.
    std::map<int, std::string> all;
    // Each field holds its index plus 2, so a value read into the wrong member shows at once: the
    // end's x is field 4 and must be 6. Starting at 2 also keeps these values apart from the
    // flags' "1" and the default 0.
    for (int i = 0; i < 47; ++i) all[i] = std::to_string(i + 2);
    all[22] = all[23] = all[31] = all[32] = all[40] = all[41] = "1";
    // Ten parts split by "#" make two events of five: type, name, param, value and text. The two
    // "#" in a row are the first event's empty text, which still counts as a part; dropping it
    // would shift the second event.
    all[47] = "1#g#2#0.5##3#h#-4#1e2#pop.wav";
    path.parseStringToPathPointData(all.empty() ? "" : pointText(all));
    ASSERT_EQ(path.points.size(), 1u);
    const PathPointData& q = path.points[0];
    EXPECT_EQ(q.kind, 2);
    EXPECT_EQ(q.duration, 3.0f);
    EXPECT_EQ(q.durationSpread, 4.0f);
    EXPECT_EQ(q.moveEase, 5);
    EXPECT_EQ(q.end.x, 6.0f);
    EXPECT_EQ(q.end.z, 8.0f);
    EXPECT_EQ(q.endSpread.x, 9.0f);
    EXPECT_EQ(q.control1.x, 12.0f);
    EXPECT_EQ(q.control1Spread.z, 17.0f);
    EXPECT_EQ(q.control2.x, 18.0f);
    EXPECT_EQ(q.control2Spread.z, 23.0f);
    EXPECT_TRUE(q.rotateRelative && q.rotateEnabled);
    EXPECT_EQ(q.rotateEase, 26);
    EXPECT_EQ(q.rotation.x, 27.0f);
    EXPECT_EQ(q.rotationSpread.z, 32.0f);
    EXPECT_TRUE(q.scaleRelative && q.scaleEnabled);
    EXPECT_EQ(q.scaleEase, 35);
    EXPECT_EQ(q.scale.x, 36.0f);
    EXPECT_EQ(q.scaleSpread.z, 41.0f);
    EXPECT_TRUE(q.skewRelative && q.skewEnabled);
    EXPECT_EQ(q.skewEase, 44);
    EXPECT_EQ(q.skew.x, 45.0f);
    EXPECT_EQ(q.skew.y, 46.0f);
    EXPECT_EQ(q.skewSpread.x, 47.0f);
    EXPECT_EQ(q.skewSpread.y, 48.0f);
    ASSERT_EQ(q.events.size(), 2u);
    EXPECT_EQ(q.events[0].type, 1.0f);
    EXPECT_EQ(q.events[0].name, "g");
    EXPECT_EQ(q.events[0].param, 2);
    EXPECT_EQ(q.events[0].value, 0.5f);
    EXPECT_EQ(q.events[0].text, "");
    // The time is not one of the five parts, so it keeps its default.
    EXPECT_EQ(q.events[0].time, 0.0f);
    EXPECT_EQ(q.events[1].param, -4);
    EXPECT_EQ(q.events[1].value, 100.0f);
    EXPECT_EQ(q.events[1].text, "pop.wav");

    // Flags are true only for the integer 1; events come in fives or not at all.
    path.parseStringToPathPointData(pointText({{22, "2"}, {23, "1"}, {32, "0"}, {47, "1#g#2#0.5"}}));
    ASSERT_EQ(path.points.size(), 1u);
    EXPECT_FALSE(path.points[0].rotateRelative);
    EXPECT_TRUE(path.points[0].rotateEnabled);
    EXPECT_FALSE(path.points[0].scaleEnabled);
    EXPECT_TRUE(path.points[0].events.empty());
}

TEST_F(EffectPath, ATextFormPointRunsAsAStraightSecond) {
    PathData path;
    path.name = "text";
    path.repeatCount = 1;
    path.parseStringToPathPointData(pointText({{1, "1"}, {4, "100"}}));
    add(path);
    m.runPathToNode("text", node);
    // 30 frames are half of the one-second segment. The 31 frames after it go one frame past the
    // end, so the run must have finished and removed itself.
    step(30);
    EXPECT_NEAR(node->getPositionX(), 10 + 50, 0.01);
    step(31);
    EXPECT_NEAR(node->getPositionX(), 10 + 100, 0.01);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
