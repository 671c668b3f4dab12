#pragma once
// Moves along a smooth curve through a list of points: a cardinal spline of a tension (0 gives
// the loosest curve, 1 straight lines between the points); Catmull-Rom is the tension 0.5.
//
// The progress is shared evenly between the segments, whatever their length. At the first and
// last points the missing neighbour is the point itself. An empty list builds no action (null).
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Math.h"

namespace engine {

// The points are positions in the parent's space; the node starts on the first one.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    bool init(float duration, const std::vector<Vec2>& points, float tension);
    void update(float t) override;
    CardinalSplineTo* clone() const override;
    // The same curve walked from the last point to the first.
    CardinalSplineTo* reverse() const override;

    const std::vector<Vec2>& getPoints() const { return points_; }
    float getTension() const { return tension_; }

protected:
    // The point of the curve at progress t (clamped to [0, 1]).
    Vec2 pointAt(float t) const;

    std::vector<Vec2> points_;
    float tension_ = 0;
};

// The points are offsets from the start position; the move stacks with other moves like MoveBy.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    CardinalSplineBy* clone() const override;
    // Back along the same curve to the start.
    CardinalSplineBy* reverse() const override;

protected:
    detail::StackedPosition position_;
};

class CatmullRomTo : public CardinalSplineTo {
public:
    static constexpr float kTension = 0.5f;
    static CatmullRomTo* create(float duration, const std::vector<Vec2>& points);
    bool init(float duration, const std::vector<Vec2>& points) { return CardinalSplineTo::init(duration, points, kTension); }
    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static constexpr float kTension = 0.5f;
    static CatmullRomBy* create(float duration, const std::vector<Vec2>& points);
    bool init(float duration, const std::vector<Vec2>& points) { return CardinalSplineTo::init(duration, points, kTension); }
    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

}  // namespace engine
