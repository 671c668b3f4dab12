/*
 * Turns a progress value t into a node's position, scale, rotation or skew. Each action follows
 * the same path: init stores the parameters, startWithTarget reads the node's present state, and
 * update computes the value for t from that snapshot and writes it to the node. So startWithTarget
 * has to run before the first update, and once more for each new run. ScaleBy and SkewBy only work
 * out an end value at the start and leave the updates to their base class, while the relative
 * position actions share StackedPosition.
 */
#include "engine/actions/ActionTransform.h"

#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

// Exact at both ends: a + (b - a) * 1 can miss b by a rounding step.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
// t is not clamped: an overshooting ease that passes 1.1 carries a move from 0 to 10 on to 11
// before it comes back.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// Offset of a jump at progress t: the straight move plus the hop of the current jump.
Vec2 jumpOffset(const Vec2& delta, float height, int jumps, float t) {
    // The straight part is linear in t and does not depend on the hops.
    Vec2 offset = delta * t;
    if (jumps > 0) {
        // Fraction of the current hop already done. With 2 jumps, t = 0.25 gives phase 0.5, the
        // top of the first hop. At t = 1 the product is a whole number, so phase is 0 and the
        // offset ends on delta.
        double phase = std::fmod(double(t) * jumps, 1.0);
        // 4p(1 - p) is 0 at both ends of a hop and 1 in its middle, so height is the peak; a phase
        // of 0.25 gives 0.75 of it.
        offset.y += static_cast<float>(height * 4 * phase * (1 - phase));
    }
    return offset;
}

// The cubic Bezier through p0, p1, p2, p3 at t (exactly p3 at t = 1).
Vec2 bezier(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t) {
    // The four weights sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8. At t = 1, u is exactly
    // 0 and only p3 is left.
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

void detail::StackedPosition::apply(Node* node, const Vec2& offset) {
    // The gap between the node's position and previous is what others moved it, and it shifts the
    // whole path. With start 0 and previous 5, a node found at 8 makes start 3, so an offset of 6
    // puts it at 9.
    start += node->getPosition() - previous;
    // previous must be the very value given to setPosition, or the next call would take this
    // action's own step for a move made by another.
    previous = start + offset;
    node->setPosition(previous);
}

// --- MoveBy / MoveTo -------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createWithInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Resets both start and previous, so a second run begins where the node is now and does not
    // count moves made between the runs.
    if (target) position_.begin(target->getPosition());
}

void MoveBy::update(float t) {
    // The offset is the total since the start, not a step per frame, so uneven frame times do not
    // change where the move ends.
    if (target_) position_.apply(target_, delta_ * t);
}

// Only the parameters are copied; the clone takes its own snapshot when it is started.
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createWithInit<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in init, because other actions may move the node between creation
    // and start.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // Sets an absolute position, so moves made by others since the last update are overwritten.
    if (target_) target_->setPosition(lerp(start_, end_, t));
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- ScaleTo / ScaleBy -----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // ScaleBy derives its end values from these two fields.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call comes first because it fills startX_ and startY_. A scale of 2 with a factor
    // of 1.5 gives an end of 3, which ScaleTo::update then interpolates to.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// Passes the factors, not endX_ and endY_, which hold results for one particular node.
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no inverse, so callers must be ready for a null result.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

// --- RotateTo / RotateBy ---------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) { return createWithInit<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // The turn is measured from this angle: from 350 to 10 the plain difference is -340, which
    // becomes a turn of 20.
    start_ = target->getRotation();
    // The difference brought into [-180, 180]: the shorter way round.
    turn_ = static_cast<float>(std::remainder(double(end_) - start_, 360.0));
}

void RotateTo::update(float t) {
    // The last step sets end_ itself, because the sum can be whole turns away: from 350 to 10 it
    // would reach 370.
    if (target_) target_->setRotation(t == 1.0f ? end_ : start_ + turn_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) { return createWithInit<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    angle_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is not reduced, so 720 makes two full turns and leaves the node's rotation 720
    // higher.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

// --- SkewTo / SkewBy -------------------------------------------------------------------------

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return createWithInit<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::init(float duration, float skewX, float skewY) {
    endX_ = skewX;
    endY_ = skewY;
    return initWithDuration(duration);
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // SkewBy adds its deltas to these values once this method returns.
    startX_ = target->getSkewX();
    startY_ = target->getSkewY();
}

void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(lerp(startX_, endX_, t));
    target_->setSkewY(lerp(startY_, endY_, t));
}

SkewTo* SkewTo::clone() const { return create(duration_, endX_, endY_); }

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return createWithInit<SkewBy>(duration, deltaX, deltaY);
}

bool SkewBy::init(float duration, float deltaX, float deltaY) {
    deltaX_ = deltaX;
    deltaY_ = deltaY;
    return initWithDuration(duration);
}

void SkewBy::startWithTarget(Node* target) {
    // As in ScaleBy, the base call must fill the start values first; here the change is added, so
    // a skew of 10 with a delta of 5 ends at 15.
    SkewTo::startWithTarget(target);
    endX_ = startX_ + deltaX_;
    endY_ = startY_ + deltaY_;
}

SkewBy* SkewBy::clone() const { return create(duration_, deltaX_, deltaY_); }
// Unlike a scale factor, a delta can be undone whatever its value, so this needs no null case.
SkewBy* SkewBy::reverse() const { return create(duration_, -deltaX_, -deltaY_); }

// --- JumpBy / JumpTo -------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createWithInit<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) position_.begin(target->getPosition());
}

void JumpBy::update(float t) {
    // The hop is part of the offset handed over, so StackedPosition does not mistake it for a move
    // by another action.
    if (target_) position_.apply(target_, jumpOffset(delta_, height_, jumps_, t));
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the travel is negated; the height keeps its sign, so the way back hops to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createWithInit<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    end_ = position;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void JumpTo::update(float t) {
    if (!target_) return;
    // The distance comes from the snapshot, not the node's current position. The last step uses
    // end_ directly, since start_ + (end_ - start_) can be off by a rounding step.
    target_->setPosition(t == 1.0f ? end_ : start_ + jumpOffset(end_ - start_, height_, jumps_, t));
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

// --- BezierBy / BezierTo ---------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createWithInit<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) position_.begin(target->getPosition());
}

void BezierBy::update(float t) {
    if (!target_) return;
    // The configured points are offsets, so the curve begins at a zero offset and the result can
    // be stacked like that of MoveBy.
    position_.apply(target_, bezier(Vec2(), config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

BezierBy* BezierBy::clone() const { return create(duration_, config_); }

BezierBy* BezierBy::reverse() const {
    // Seen from the end point, the curve runs through the control points in the other order.
    const Vec2& end = config_.endPosition;
    // Along one axis, control points 2 and 6 with end 10 become -4 and -8 with end -10; from 10
    // that passes the same points 6 and 2 back to 0.
    return create(duration_, {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createWithInit<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void BezierTo::update(float t) {
    if (!target_) return;
    // Needs no special case for t = 1, because bezier already returns its last point there.
    target_->setPosition(bezier(start_, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

BezierTo* BezierTo::clone() const { return create(duration_, config_); }

}  // namespace engine
