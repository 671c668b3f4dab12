#pragma once
// Actions made of actions: one after the other, side by side, repeated, delayed, sped up, or run
// on another node.
//
// Composites drive their children with update(t) and take care of starting and stopping them.
// Time is split exactly: a child's slot is entered when the composite's time reaches it (with the
// same small tolerance as ActionInterval), so an instant child fires on the very frame its time
// is crossed, and one big delta that crosses several children runs all of them in order, each
// finishing with update(1). Progress outside [0, 1] (from back or elastic eases) reaches the
// first or last child that has a duration as it is, so overshoot still shows; a sequence never
// runs a child again once it went past it, so instants fire exactly once.
//
// When a child stops its own node's actions (or removes the node with clean-up) the composite
// still finishes the step it is in, like any action; it is dropped afterwards.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

namespace engine {

// Waits.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;  // another delay
};

// Runs its actions one after the other. Null entries are skipped; no action at all gives null.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create(one, two); }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    // The reversed actions in the opposite order; null when one of them has no reverse.
    Sequence* reverse() const override;

    size_t getActionCount() const { return actions_.size(); }
    FiniteTimeAction* getAction(size_t index) const { return index < actions_.size() ? actions_[index].get() : nullptr; }

private:
    void startChild(size_t index);
    void stopCurrent();
    // The child's own progress at the sequence's time.
    float childProgress(size_t index, double time, double tolerance) const;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // start time of each child
    double total_ = 0;            // sum of the children's durations
    int first_ = -1;              // the first child with a duration (-1: only instants)
    int last_ = -1;               // the last child with a duration
    int current_ = -1;            // child entered last
    bool currentRunning_ = false;  // started and not yet stopped
    // The last child with a duration, kept running after instants behind it fired, so that an
    // ease swinging past the end (elastic, back) still moves it; it stops with the sequence.
    bool lastOpen_ = false;
};

// Runs its actions side by side; the duration is the longest one's, the shorter ones finish
// (with update(1)) when their own time is up. Null entries are skipped; none at all gives null.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* one, FiniteTimeAction* two) { return create(one, two); }
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    size_t getActionCount() const { return actions_.size(); }
    FiniteTimeAction* getAction(size_t index) const { return index < actions_.size() ? actions_[index].action.get() : nullptr; }

private:
    struct Child {
        RefPtr<FiniteTimeAction> action;
        bool running = false;
    };
    std::vector<Child> actions_;
};

// Runs an action a number of times; each run ends with update(1) before the next starts. A count
// of zero or less completes at once and does nothing.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, int times);
    bool init(FiniteTimeAction* action, int times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }
    int getTimes() const { return times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    int times_ = 0;
    int completed_ = 0;
    bool innerRunning_ = false;
};

// Runs an action again and again; never done. Time left over at the end of a run carries into
// the next, so the runs keep their rhythm whatever the frame rate. An action of no duration runs
// once per step.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Driven from outside (inside a sequence, say), it runs its action once.
    void update(float t) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    double phase_ = 0;  // time into the current run
};

// Runs an action faster (speed > 1) or slower by scaling the frame delta.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    bool init(ActionInterval* action, float speed);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    ActionInterval* getInnerAction() const { return inner_.get(); }

private:
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

// Runs an action on another node (retained while this action lives) instead of the node that
// runs this one.
class TargetedAction : public ActionInterval {
public:
    static TargetedAction* create(Node* target, FiniteTimeAction* action);
    bool init(Node* target, FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    TargetedAction* clone() const override;
    TargetedAction* reverse() const override;

    Node* getForcedTarget() const { return forcedTarget_.get(); }
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    ~TargetedAction() override;

private:
    RefPtr<Node> forcedTarget_;
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

}  // namespace engine
