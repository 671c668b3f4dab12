// Motion paths turned into the engine's timed actions (ExtendParticleDataManager.h).
#include <algorithm>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleNode.h"

namespace cc {

namespace {

constexpr float kElasticPeriod = 0.3f;
// A segment time beyond this (only absurd spreads reach it) is cut to it, so that the sums and
// progress of the engine's composites stay finite.
constexpr float kMaxSegmentSeconds = 1e9f;

// a ± s: one 32-bit output u of the engine's shared Mersenne Twister gives a + 2·s·u/2^32 - s.
// Every varied value takes a draw, a spread of 0 too, so the sequence of draws is the editor's.
float vary(float a, float s) {
    // u runs from 0 to 2^32 - 1, so with a = 10 and s = 2 the lowest draw gives 8, u = 2^31 gives
    // 10 and the highest falls just short of 12 before rounding to float. The sum is done in
    // double because a float can't hold all 32 bits of u.
    const double u = static_cast<double>(engine::randomEngine()());
    return static_cast<float>(a + 2.0 * s * u / 4294967296.0 - s);
}

engine::Vec2 vary(const engine::Vec2& a, const engine::Vec2& s) {
    const float x = vary(a.x, s.x);
    return {x, vary(a.y, s.y)};
}

engine::Vec3 vary(const engine::Vec3& a, const engine::Vec3& s) {
    const float x = vary(a.x, s.x);
    const float y = vary(a.y, s.y);
    return {x, y, vary(a.z, s.z)};
}

// Passes of no duration repeated, one per step: the engine's repetition would run all of them in
// the update that starts it (a burst of thousands of sounds or spawned groups in one frame).
class PassPerStep : public engine::ActionInterval {
public:
    static PassPerStep* create(std::vector<engine::FiniteTimeAction*> passes, int times) {
        auto* action = new PassPerStep();
        action->passes_.assign(passes.begin(), passes.end());
        action->times_ = std::max(times, 0);
        action->initWithDuration(0);
        action->autorelease();
        return action;
    }

    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        done_ = 0;
    }
    void step(float) override { runNext(); }
    // Driven from outside, it completes at the end.
    void update(float t) override {
        // Below 1 nothing runs; at 1 the passes left over run in one go, so with 5 wanted and 2
        // done it runs 3.
        if (t >= 1.0f) {
            while (done_ < times_) runNext();
        }
    }
    bool isDone() const override { return done_ >= times_; }
    PassPerStep* clone() const override {
        std::vector<engine::FiniteTimeAction*> copies;
        // Each pass is cloned too, because a started action carries the state of its target and
        // must not be shared by two runs. The copy begins at pass 0.
        for (const auto& pass : passes_) copies.push_back(pass->clone());
        return create(copies, times_);
    }

private:
    void runNext() {
        if (done_ >= times_ || passes_.empty()) {
            // With no passes the count jumps to the end; otherwise the loop in update would never
            // finish.
            done_ = times_;
            return;
        }
        // The index wraps: one pass with a count of 4 is used four times, while three separately
        // drawn passes with a count of 3 are used once each.
        engine::FiniteTimeAction* pass = passes_[static_cast<size_t>(done_) % passes_.size()].get();
        ++done_;
        pass->startWithTarget(target_);
        pass->update(1.0f);
        pass->stop();
    }

    std::vector<engine::RefPtr<engine::FiniteTimeAction>> passes_;
    int times_ = 0;
    int done_ = 0;
};

}  // namespace

// Callers drop a null result, so a number outside 0 to 30 removes what it was meant to ease: as a
// segment's move ease it loses only the move, as the path's ease it loses the whole pass.
engine::ActionInterval* ExtendParticleDataManager::createEaseAction(int type, engine::ActionInterval* action) const {
    using namespace engine;
    if (!action) return nullptr;
    switch (static_cast<EaseType>(type)) {
        case EaseType::None: return action;
        case EaseType::BackIn: return EaseBackIn::create(action);
        case EaseType::BackInOut: return EaseBackInOut::create(action);
        case EaseType::BackOut: return EaseBackOut::create(action);
        case EaseType::BounceIn: return EaseBounceIn::create(action);
        case EaseType::BounceInOut: return EaseBounceInOut::create(action);
        case EaseType::BounceOut: return EaseBounceOut::create(action);
        case EaseType::CircleIn: return EaseCircleActionIn::create(action);
        case EaseType::CircleInOut: return EaseCircleActionInOut::create(action);
        case EaseType::CircleOut: return EaseCircleActionOut::create(action);
        case EaseType::CubicIn: return EaseCubicActionIn::create(action);
        case EaseType::CubicInOut: return EaseCubicActionInOut::create(action);
        case EaseType::CubicOut: return EaseCubicActionOut::create(action);
        case EaseType::ElasticIn: return EaseElasticIn::create(action, kElasticPeriod);
        case EaseType::ElasticInOut: return EaseElasticInOut::create(action, kElasticPeriod);
        case EaseType::ElasticOut: return EaseElasticOut::create(action, kElasticPeriod);
        case EaseType::ExponentialIn: return EaseExponentialIn::create(action);
        case EaseType::ExponentialInOut: return EaseExponentialInOut::create(action);
        case EaseType::ExponentialOut: return EaseExponentialOut::create(action);
        case EaseType::QuadraticIn: return EaseQuadraticActionIn::create(action);
        case EaseType::QuadraticInOut: return EaseQuadraticActionInOut::create(action);
        case EaseType::QuadraticOut: return EaseQuadraticActionOut::create(action);
        case EaseType::QuarticIn: return EaseQuarticActionIn::create(action);
        case EaseType::QuarticInOut: return EaseQuarticActionInOut::create(action);
        case EaseType::QuarticOut: return EaseQuarticActionOut::create(action);
        case EaseType::QuinticIn: return EaseQuinticActionIn::create(action);
        case EaseType::QuinticInOut: return EaseQuinticActionInOut::create(action);
        case EaseType::QuinticOut: return EaseQuinticActionOut::create(action);
        case EaseType::SineIn: return EaseSineIn::create(action);
        case EaseType::SineInOut: return EaseSineInOut::create(action);
        case EaseType::SineOut: return EaseSineOut::create(action);
    }
    return nullptr;
}

// Hands back one unstarted pass for the caller to run, without the start position, the repeats or
// the tag that runPathToNode adds. The node is only tested for null.
engine::ActionInterval* ExtendParticleDataManager::getPathAction(const std::string& name, engine::Node* node) {
    const PathData* path = getPathData(name);
    if (!node || !path || path->points.empty()) return nullptr;
    return buildPass(*path);
}

// Draws the values of the points anew on each call, so two calls give different passes when there
// are spreads. A point that yields no action is left out and takes no time: its duration is no
// pause.
engine::ActionInterval* ExtendParticleDataManager::buildPass(const PathData& path) {
    std::vector<engine::FiniteTimeAction*> segments;
    for (const PathPointData& point : path.points) {
        if (engine::ActionInterval* segment = buildSegment(point)) segments.push_back(segment);
    }
    if (segments.empty()) return nullptr;
    return createEaseAction(path.easeType, engine::Sequence::create(segments));
}

// The draws come in a fixed order: duration, move, rotation, scale, skew. A part that is switched
// off takes none. The timed parts share the one drawn duration d and run side by side.
engine::ActionInterval* ExtendParticleDataManager::buildSegment(const PathPointData& point) {
    using namespace engine;
    float d = vary(point.duration, point.durationSpread);
    // Written as a negated test because an ordered comparison with NaN is false, so d <= 0 would
    // let NaN through. A duration of 1 with a spread of 2 ranges from -1 to 3, and the negative
    // quarter ends here as 0.
    if (!(d > 0.0f)) d = 0.0f;  // never negative (nor NaN)
    d = std::min(d, kMaxSegmentSeconds);

    ActionInterval* move = nullptr;
    if (point.kind == 0) {
        const Vec3 by = vary(point.end, point.endSpread);  // z is drawn, never applied
        move = MoveBy::create(d, Vec2(by.x, by.y));
    } else if (point.kind == 1) {
        BezierConfig curve;
        // Only x and y are drawn for a curve, six draws in all, against three for a straight move.
        curve.controlPoint1 = vary(Vec2(point.control1.x, point.control1.y), Vec2(point.control1Spread.x, point.control1Spread.y));
        curve.controlPoint2 = vary(Vec2(point.control2.x, point.control2.y), Vec2(point.control2Spread.x, point.control2Spread.y));
        curve.endPosition = vary(Vec2(point.end.x, point.end.y), Vec2(point.endSpread.x, point.endSpread.y));
        move = BezierBy::create(d, curve);
    }
    move = createEaseAction(point.moveEase, move);

    const bool parallel = !point.events.empty() || point.rotateEnabled || point.scaleEnabled || point.skewEnabled;
    if (!parallel) return move;

    std::vector<FiniteTimeAction*> steps;
    if (move) steps.push_back(move);
    if (point.rotateEnabled) {
        const Vec3 r = vary(point.rotation, point.rotationSpread);  // only z turns a flat node
        ActionInterval* rotate = point.rotateRelative ? static_cast<ActionInterval*>(RotateBy::create(d, r))
                                                      : RotateTo::create(d, r);
        if (ActionInterval* eased = createEaseAction(point.rotateEase, rotate)) steps.push_back(eased);
    }
    if (point.scaleEnabled) {
        const Vec3 s = vary(point.scale, point.scaleSpread);  // z is drawn, never applied
        ActionInterval* scale = point.scaleRelative ? ScaleBy::create(d, s.x, s.y) : ScaleTo::create(d, s.x, s.y);
        if (ActionInterval* eased = createEaseAction(point.scaleEase, scale)) steps.push_back(eased);
    }
    if (point.skewEnabled) {
        const Vec2 k = vary(point.skew, point.skewSpread);
        ActionInterval* skew = point.skewRelative ? SkewBy::create(d, k.x, k.y) : SkewTo::create(d, k.x, k.y);
        if (ActionInterval* eased = createEaseAction(point.skewEase, skew)) steps.push_back(eased);
    }
    // The callbacks take no time and do not get d, so in a segment with events alone nothing lasts
    // for d. Each holds its own copy of the event, but only a pointer to this manager, which must
    // outlive the run.
    for (const EventData& event : point.events) {
        steps.push_back(CallFuncN::create([this, event](Node* node) { firePathEvent(event, node); }));
    }
    // The list is empty when the enabled parts had unknown eases and there is neither a move nor
    // an event.
    return steps.empty() ? nullptr : Spawn::create(steps);
}

// Only a ParticleNode with a root that has a parent gets a position: the node's own origin,
// converted by way of world space into the coordinates of the root's parent. Otherwise, and for
// type 0, the event fires with a null root.
void ExtendParticleDataManager::firePathEvent(const EventData& event, engine::Node* node) {
    engine::Node* root = nullptr;
    engine::Vec2 at;
    auto* particleNode = dynamic_cast<ParticleNode*>(node);
    if (particleNode && event.type != 0 && particleNode->rootNode && particleNode->rootNode->getParent()) {
        root = particleNode->rootNode;
        at = root->getParent()->convertToNodeSpace(node->convertToWorldSpace(engine::Vec2(0, 0)));
    }
    fireEvent(event, node, root, at.x, at.y);
}

// Places the node, even for a path without points, then picks the run by the two flags: chained
// passes, one pass repeated forever, a list of separately drawn passes, or one pass repeated a set
// number of times.
void ExtendParticleDataManager::runPathToNode(const std::string& name, ParticleNode* node) {
    using namespace engine;
    const PathData* path = getPathData(name);
    if (!node || !path) return;
    const Vec3 start = vary(path->startOffset, path->startSpread);  // z is drawn, never applied
    node->setPosition(node->origin.x + start.x, node->origin.y + start.y);
    if (path->points.empty()) return;
    const int passes = std::min(path->repeatCount, kMaxPathPasses);

    Action* run = nullptr;
    if (path->loopForever && path->randomizeEachPass) {
        // Each pass ends by starting the path again: a fresh start position and fresh values. The
        // new run takes its first step at the next update, so even a pass of no duration runs
        // once a frame.
        if (ActionInterval* pass = buildPass(*path)) {
            // A path removed meanwhile ends the chain, as the lookup by name then fails. The cast
            // holds because this sequence is started on a ParticleNode below.
            run = Sequence::create(pass, CallFuncN::create([this, name](Node* target) {
                runPathToNode(name, static_cast<ParticleNode*>(target));
            }));
        }
    } else if (path->loopForever) {
        // The same drawn values repeat and the node is not put back to the start, so relative
        // moves add up: a pass that moves 10 to the right has moved it 30 after three.
        if (ActionInterval* pass = buildPass(*path)) run = RepeatForever::create(pass);
    } else if (path->randomizeEachPass) {
        const int segmentsPerPass = static_cast<int>(path->points.size());
        // The passes are built up front, so the number of segments is bounded: with 300 points, a
        // limit of 1000 would allow 3 passes. The max keeps one pass for a path longer than the
        // limit. The division can't be by zero, as a path without points has returned above.
        const int count = std::min(passes, std::max(1, kMaxPathSegmentsPerRun / segmentsPerPass));
        std::vector<FiniteTimeAction*> drawn;
        double total = 0;
        for (int i = 0; i < count; ++i) {
            if (ActionInterval* pass = buildPass(*path)) {
                drawn.push_back(pass);
                total += pass->getDuration();
            }
        }
        if (!drawn.empty()) {
            // The ease can't come back null here: a number it doesn't know would already have made
            // each pass null and left the list empty.
            run = total > 0 ? static_cast<Action*>(createEaseAction(path->easeType, Sequence::create(drawn)))
                            : PassPerStep::create(drawn, static_cast<int>(drawn.size()));
        }
    } else if (ActionInterval* pass = buildPass(*path)) {
        run = pass->getDuration() > 0 || passes < 1 ? static_cast<Action*>(Repeat::create(pass, passes))
                                                    : PassPerStep::create({pass}, passes);
    }
    if (!run) return;
    run->setTag(kPathActionTag);
    node->runAction(run);
}

}  // namespace cc
