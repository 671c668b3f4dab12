#pragma once
// Timed actions run per frame on nodes.
//
// An action is started on a target node (startWithTarget), then stepped with each frame's delta
// until isDone(). Interval actions turn their elapsed time into a progress t in [0, 1] and apply it
// in update(t); instant actions do their work once, in update(1). The first step after starting
// counts that frame's whole delta, so an action of duration d run at frame steps of dt is done
// after the step at which n * dt reaches d (times are compared with a small tolerance).
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh copy, not started, with the same parameters.
    virtual Action* clone() const = 0;
    // The opposite action, or null when it has none.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    virtual void stop();
    virtual void step(float dt);
    virtual void update(float t);
    virtual bool isDone() const { return true; }

    Node* getTarget() const { return target_; }
    void setTarget(Node* target) { target_ = target; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float duration) { duration_ = duration; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
};

// An action over time: steps accumulate elapsed time and call update(elapsed / duration).
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-6;

    bool initWithDuration(float duration);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    float getElapsed() const { return static_cast<float>(elapsed_); }
    // Progress 0..1 of the time elapsed so far.
    float progress() const;

protected:
    double elapsed_ = 0;
};

// An action that completes in one step.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    bool done_ = false;
};

}  // namespace engine
