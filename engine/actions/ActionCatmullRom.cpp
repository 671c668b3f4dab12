/*
 * Evaluates a cardinal spline through a list of points and moves the node along it. pointAt() maps
 * the progress to a segment and a place within it, and cardinalAt() blends the four points around
 * that place. The To actions use the result as a position; the By actions use it as an offset from
 * the position recorded at the start. The Catmull-Rom actions differ only in their fixed tension,
 * so clone() and reverse() don't pass one on.
 */
#include "engine/actions/ActionCatmullRom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

// The cardinal spline segment from p1 to p2 at u in [0, 1], p0 and p3 being the neighbours.
Vec2 cardinalAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float u) {
    // Scales the tangents at both ends of the segment: tension 0.5 gives 0.25, and tension 1 gives
    // 0, which leaves only p1 and p2 in the blend.
    const float s = (1 - tension) / 2;
    const float u2 = u * u, u3 = u2 * u;
    // The four weights add up to 1 for every u. At u = 0 only b1 is left and at u = 1 only b2, so
    // the curve passes through the points and the segments join without a gap.
    const float b0 = s * (-u3 + 2 * u2 - u);
    const float b1 = (2 - s) * u3 + (s - 3) * u2 + 1;
    const float b2 = (s - 2) * u3 + (3 - 2 * s) * u2 + s * u;
    const float b3 = s * (u3 - u2);
    return p0 * b0 + p1 * b1 + p2 * b2 + p3 * b3;
}

std::vector<Vec2> reversed(const std::vector<Vec2>& points) { return {points.rbegin(), points.rend()}; }

}  // namespace

// --- CardinalSplineTo ------------------------------------------------------------------------

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
    return createWithInit<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, const std::vector<Vec2>& points, float tension) {
    // pointAt() reads the first and last points unchecked, so there must be at least one.
    if (points.empty()) return false;
    points_ = points;
    tension_ = tension;
    return initWithDuration(duration);
}

Vec2 CardinalSplineTo::pointAt(float t) const {
    const size_t n = points_.size();
    // The ends are returned exactly, and a progress that an ease pushes outside 0 to 1 holds
    // there.
    if (n == 1 || t <= 0) return points_.front();
    if (t >= 1) return points_.back();
    const size_t segments = n - 1;
    const double scaled = double(t) * segments;
    // With 5 points there are 4 segments: t = 0.625 scales to 2.5, which is segment 2 at u = 0.5.
    // The limit keeps p + 1 a valid index.
    const size_t p = std::min(static_cast<size_t>(scaled), segments - 1);
    const float u = static_cast<float>(scaled - double(p));
    const Vec2& p0 = points_[p == 0 ? 0 : p - 1];
    const Vec2& p3 = points_[std::min(p + 2, n - 1)];
    return cardinalAt(p0, points_[p], points_[p + 1], p3, tension_, u);
}

void CardinalSplineTo::update(float t) {
    if (target_) target_->setPosition(pointAt(t));
}

CardinalSplineTo* CardinalSplineTo::clone() const { return create(duration_, points_, tension_); }
CardinalSplineTo* CardinalSplineTo::reverse() const { return create(duration_, reversed(points_), tension_); }

// --- CardinalSplineBy ------------------------------------------------------------------------

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    return createWithInit<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    if (target) position_.begin(target->getPosition());
}

void CardinalSplineBy::update(float t) {
    if (target_) position_.apply(target_, pointAt(t));
}

CardinalSplineBy* CardinalSplineBy::clone() const { return create(duration_, points_, tension_); }

namespace {
// Offsets of the way back: seen from the end point, the points in the other order.
std::vector<Vec2> reversedOffsets(const std::vector<Vec2>& points) {
    // Offsets (0, 0), (10, 0), (10, 5) become (0, 0), (0, -5), (-10, -5).
    std::vector<Vec2> out = reversed(points);
    const Vec2 end = points.back();
    for (Vec2& p : out) p -= end;
    return out;
}
}  // namespace

CardinalSplineBy* CardinalSplineBy::reverse() const { return create(duration_, reversedOffsets(points_), tension_); }

// --- CatmullRomTo / CatmullRomBy -------------------------------------------------------------

CatmullRomTo* CatmullRomTo::create(float duration, const std::vector<Vec2>& points) {
    return createWithInit<CatmullRomTo>(duration, points);
}
CatmullRomTo* CatmullRomTo::clone() const { return create(duration_, points_); }
CatmullRomTo* CatmullRomTo::reverse() const { return create(duration_, reversed(points_)); }

CatmullRomBy* CatmullRomBy::create(float duration, const std::vector<Vec2>& points) {
    return createWithInit<CatmullRomBy>(duration, points);
}
CatmullRomBy* CatmullRomBy::clone() const { return create(duration_, points_); }
CatmullRomBy* CatmullRomBy::reverse() const { return create(duration_, reversedOffsets(points_)); }

}  // namespace engine
