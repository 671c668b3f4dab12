#pragma once
// Actions over time on a node's geometry: position (straight, jumping, along a Bezier curve),
// scale, rotation and skew.
//
// "To" actions go from the node's state when they start to a fixed end and land on it exactly.
// "By" actions add an amount. The position "By" actions (MoveBy, JumpBy, BezierBy) stack: each
// update applies only its own progress and keeps whatever other actions moved the node since its
// last update, so two MoveBy on one node add up. Scale, rotation and skew actions set their value
// from the one they found at the start, so the last one to update wins.
#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

namespace detail {
// Keeps a position "By" action additive with other actions moving the same node.
struct StackedPosition {
    Vec2 start;
    Vec2 previous;
    void begin(const Vec2& position) { start = previous = position; }
    // Moves the node to start + offset, first taking in what others moved it since last time.
    void apply(Node* node, const Vec2& offset);
};
}  // namespace detail

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    const Vec2& getDelta() const { return delta_; }

private:
    Vec2 delta_;
    detail::StackedPosition position_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
};

// Scales to fixed x and y scales.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scales at the start by factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Divides by the factors; null when one is zero.
    ScaleBy* reverse() const override;

private:
    float factorX_ = 1, factorY_ = 1;
};

// Rotates to an angle in degrees (clockwise) the shorter way round, at most half a turn, and ends
// on that angle exactly. From a 3-vector of angles only z applies: nodes are flat, so the tilts
// about x and y have nothing to act on.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    static RotateTo* create(float duration, const Vec3& degrees) { return create(duration, degrees.z); }
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;  // signed, within [-180, 180]
};

// Rotates by an angle in degrees (clockwise); of a 3-vector only z applies, as for RotateTo.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    static RotateBy* create(float duration, const Vec3& degrees) { return create(duration, degrees.z); }
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float angle_ = 0;
    float start_ = 0;
};

class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;

protected:
    float startX_ = 0, startY_ = 0;
    float endX_ = 0, endY_ = 0;
};

class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    bool init(float duration, float deltaX, float deltaY);
    void startWithTarget(Node* target) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;

private:
    float deltaX_ = 0, deltaY_ = 0;
};

// Moves by an offset in a number of parabolic hops of a height (no hop when jumps <= 0).
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

private:
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 0;
    detail::StackedPosition position_;
};

class JumpTo : public ActionInterval {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
    float height_ = 0;
    int jumps_ = 0;
};

// A cubic Bezier curve: from the node's position through two control points to an end point.
struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

// The points are offsets from the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    // The same curve walked back to the start.
    BezierBy* reverse() const override;
    const BezierConfig& getConfig() const { return config_; }

private:
    BezierConfig config_;
    detail::StackedPosition position_;
};

// The points are positions in the parent's space.
class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

private:
    BezierConfig config_;
    Vec2 start_;
};

}  // namespace engine
