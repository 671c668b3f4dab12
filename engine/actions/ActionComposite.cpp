/*
 * Builds actions out of other actions. Sequence, Spawn and Repeat turn their own progress back
 * into a time, work out from it which children have ended, and hand each child a progress of its
 * own; RepeatForever and Speed take the frame delta in step() instead. A child is started, updated
 * and stopped by its composite, and flags for what is running keep a child from being stopped
 * twice. A child crossed within one frame still gets its start, a final update(1) and its stop, so
 * long frames skip no effects. In most of them reverse() is null when a child has no reverse.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {
namespace {

// How close a composite's time must come to a child's boundary to count as crossing it: the
// frame clock's tolerance plus what a float progress loses over the whole duration.
double timeTolerance(double duration) { return ActionInterval::kTimeEpsilon + duration * 2.5e-7; }

// The time a composite of the given duration has reached at progress t; t = 1 is the exact end.
double timeAt(float t, double duration) { return t == 1.0f ? duration : double(t) * duration; }

// A RepeatForever of a very short action under a huge delta: more runs than this in one step
// are dropped, keeping only the phase.
constexpr int kMaxRunsPerStep = 10000;

}  // namespace

// --- DelayTime -------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) { return createWithInit<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(duration_); }
// A wait is the same backwards; a null here would make every sequence with a delay irreversible.
DelayTime* DelayTime::reverse() const { return create(duration_); }

// --- Sequence --------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    // Summed in double, so that the start times of a long list don't pick up float rounding.
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        // Marks the first and last children that have a duration, the two that may follow a
        // progress outside 0 to 1. Durations 0, 2, 3, 0 give starts 0, 0, 2, 5, with first_ = 1
        // and last_ = 2.
        if (action->getDuration() > 0) {
            last_ = static_cast<int>(actions_.size());
            if (first_ < 0) first_ = last_;
        }
        actions_.emplace_back(action);
        starts_.push_back(total);
        total += action->getDuration();
    }
    if (actions_.empty()) return false;
    total_ = total;
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child has begun yet. Children start only when update() gets to them, so each reads the
    // node as the one before left it.
    current_ = -1;
    currentRunning_ = false;
    lastOpen_ = false;
}

void Sequence::startChild(size_t index) {
    current_ = static_cast<int>(index);
    currentRunning_ = true;
    actions_[index]->startWithTarget(target_);
}

// Stops the current child at most once. current_ keeps its value, because update() uses it to know
// how far the sequence has got.
void Sequence::stopCurrent() {
    if (!currentRunning_) return;
    currentRunning_ = false;
    actions_[static_cast<size_t>(current_)]->stop();
}

void Sequence::stop() {
    stopCurrent();
    // An open last child is no longer the current one, so stopCurrent() doesn't reach it.
    if (lastOpen_) {
        lastOpen_ = false;
        actions_[static_cast<size_t>(last_)]->stop();
    }
    ActionInterval::stop();
}

// Turns the sequence's time into a child's progress: a child starting at 2 with duration 3 is at
// 0.5 when the time is 3.5. There is no upper limit, so the last child follows an overshoot: time
// 5.75 gives 1.25.
float Sequence::childProgress(size_t index, double time, double tolerance) const {
    const double start = starts_[index], duration = actions_[index]->getDuration();
    if (duration <= 0) return 1.0f;
    double local = (time - start) / duration;
    if (local < 1 && time + tolerance >= start + duration) local = 1;  // within the tolerance of its end
    if (static_cast<int>(index) > first_) local = std::max(local, 0.0);  // overshoot below 0 is the first's
    return static_cast<float>(local);
}

void Sequence::update(float t) {
    const size_t count = actions_.size();
    const double tolerance = timeTolerance(total_);
    const double time = timeAt(t, total_);

    // The child whose slot holds the time. Children never run backwards: the target is never
    // before the current child, and overshoot below 0 stays with the first child that has a
    // duration (the instants at time 0 fire first).
    const size_t from = current_ < 0 ? 0 : static_cast<size_t>(current_);
    // With durations 0, 2, 3, 0, a first update at time 2.5 picks child 2. The loop below runs
    // children 0 and 1 to their ends, then child 2 starts at progress 0.5 / 3.
    const double probe = std::max(time, 0.0) + tolerance;
    size_t target = from;
    while (target + 1 < count && starts_[target + 1] <= probe) ++target;

    // The trailing instants are current by now, but an ease may still swing around the end, and
    // the last child with a duration has to follow it.
    if (lastOpen_) actions_[static_cast<size_t>(last_)]->update(childProgress(last_, time, tolerance));

    // Finish the child in progress and every child crossed on the way, in order.
    for (size_t k = from; k < target; ++k) {
        // A child other than the current one hasn't started yet. The current one, if no longer
        // running, has had its final update and must not get another.
        if (static_cast<int>(k) != current_)
            startChild(k);
        else if (!currentRunning_)
            continue;
        if (static_cast<int>(k) == last_) {
            // Only instants follow: keep it open for overshoot (it reaches 1 at the sequence's end).
            actions_[k]->update(childProgress(k, time, tolerance));
            // Hands the duty to stop this child over from stopCurrent() to stop().
            currentRunning_ = false;
            lastOpen_ = true;
            continue;
        }
        // Exactly 1, whatever the time, so the child's end value is in place before the next child
        // starts.
        actions_[k]->update(1.0f);
        stopCurrent();
    }
    if (static_cast<int>(target) != current_) startChild(target);
    if (!currentRunning_) return;  // an instant that has fired already, or the open last child

    FiniteTimeAction* action = actions_[target].get();
    action->update(childProgress(target, time, tolerance));
    // An instant fires once and is stopped here. A child with a duration runs on until the time
    // passes it or the sequence stops.
    if (action->getDuration() <= 0) stopCurrent();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // A part that can't be reversed makes the whole irreversible, rather than being left out.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn -----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createWithInit<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        actions_.push_back({action, false});
        // The spawn lasts as long as its longest child; with nothing but instants it lasts 0 and
        // they fire in the first update.
        longest = std::max(longest, action->getDuration());
    }
    if (actions_.empty()) return false;
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& c : actions_) {
        c.running = true;
        c.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& c : actions_)
        if (c.running) {
            c.running = false;
            c.action->stop();
        }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    // With children of 1 and 4 seconds, t = 0.125 is time 0.5 and gives them 0.5 and 0.125. At t =
    // 0.25 the short one gets its final update and is stopped.
    const double tolerance = timeTolerance(duration_);
    const double time = timeAt(t, duration_);
    for (Child& c : actions_) {
        // A child that has ended stays ended, even if an ease brings the time back before its end.
        if (!c.running) continue;
        const float d = c.action->getDuration();
        if (d > 0 && d >= duration_) {
            // The longest children follow the progress as it is (overshoot included); they stop
            // with the spawn.
            c.action->update(t);
        } else if (d <= 0 || time + tolerance >= d) {
            c.action->update(1.0f);
            c.running = false;
            c.action->stop();
        } else {
            c.action->update(static_cast<float>(time / d));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Child& c : actions_) copies.push_back(c.action->clone());
    return create(copies);
}

// The reversed children also start together, so a shorter one plays at the beginning of the
// reversed spawn.
Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Child& c : actions_) {
        FiniteTimeAction* r = c.action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat ----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, int times) { return createWithInit<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, int times) {
    if (!action) return false;
    inner_ = action;
    // A negative count becomes 0: the inner action is never started and the duration is 0.
    times_ = std::max(times, 0);
    return initWithDuration(static_cast<float>(double(action->getDuration()) * times_));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    // The first run starts along with the repeat; later runs are started by update().
    innerRunning_ = times_ > 0;
    if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (completed_ >= times_) return;
    const double runTime = inner_->getDuration();
    const double total = runTime * times_;
    const double time = timeAt(t, total);

    // Runs whose end the time has reached.
    int reached = times_;
    if (t < 1.0f && runTime > 0) {
        // With runs of 2 seconds, 3 times, t = 0.75 is time 4.5: two runs have ended and the third
        // is at 0.25.
        double runs = std::floor((time + timeTolerance(total)) / runTime);
        reached = static_cast<int>(std::clamp(runs, 0.0, double(times_)));
    }
    while (completed_ < reached) {
        // Each run starts afresh, so an inner action that adds to the node's values, such as
        // TintBy, adds again every time.
        if (!innerRunning_) inner_->startWithTarget(target_);
        inner_->update(1.0f);
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    // An inner action without a duration always leaves here, because all its runs count as
    // reached; so the division below never meets 0.
    if (completed_ >= times_) return;

    if (!innerRunning_) {
        innerRunning_ = true;
        inner_->startWithTarget(target_);
    }
    double local = time / runTime - completed_;
    // Only the first run may follow an overshoot below 0. Later ones hold at their start, as a
    // finished run is not reopened.
    if (completed_ > 0) local = std::max(local, 0.0);
    inner_->update(static_cast<float>(std::min(local, 1.0)));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// --- RepeatForever ---------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) { return createWithInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    phase_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // The same guard as in ActionInterval::step(), which this override doesn't call.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    elapsed_ += dt;
    const double runTime = inner_->getDuration();
    // Without a duration there is no phase to divide, so the inner action runs once per step.
    if (runTime <= 0) {
        inner_->update(1.0f);
        inner_->stop();
        inner_->startWithTarget(target_);
        return;
    }
    phase_ += dt;
    // With runs of 1 second, phase 0.75 and a delta of 0.5 make 1.25: one run ends, the next
    // starts and goes on at 0.25. Carrying the rest over keeps the rhythm from drifting.
    for (int runs = 0; phase_ + kTimeEpsilon >= runTime; ) {
        inner_->update(1.0f);
        inner_->stop();
        inner_->startWithTarget(target_);
        phase_ -= runTime;
        if (++runs >= kMaxRunsPerStep) {
            phase_ = std::fmod(phase_, runTime);
            break;
        }
    }
    // The tolerance can end a run slightly early, which leaves the phase a little below 0.
    phase_ = std::max(phase_, 0.0);
    inner_->update(static_cast<float>(phase_ / runTime));
}

void RepeatForever::update(float t) { inner_->update(t); }

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// --- Speed -----------------------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) { return createWithInit<Speed>(action, speed); }

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) return false;
    inner_ = action;
    // Speed has no clock of its own; elapsed time and the end are the inner action's.
    speed_ = speed;
    return true;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

// At speed 2 an inner action of 4 seconds is done after 2. ActionInterval::step() counts a
// negative delta as 0, so a negative speed holds such an action still.
void Speed::step(float dt) { inner_->step(dt * speed_); }
bool Speed::isDone() const { return inner_->isDone(); }
Speed* Speed::clone() const { return create(inner_->clone(), speed_); }

Speed* Speed::reverse() const {
    ActionInterval* r = inner_->reverse();
    return r ? create(r, speed_) : nullptr;
}

// --- TargetedAction --------------------------------------------------------------------------

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createWithInit<TargetedAction>(target, action);
}

TargetedAction::~TargetedAction() = default;

bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return false;
    forcedTarget_ = target;
    inner_ = action;
    return initWithDuration(action->getDuration());
}

void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    innerRunning_ = true;
    // The inner action works on the node fixed at creation; the node passed in becomes only this
    // action's own target.
    inner_->startWithTarget(forcedTarget_.get());
}

void TargetedAction::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (innerRunning_) inner_->update(t);
}

// The copy acts on the same node; only the inner action is cloned.
TargetedAction* TargetedAction::clone() const { return create(forcedTarget_.get(), inner_->clone()); }

TargetedAction* TargetedAction::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(forcedTarget_.get(), r) : nullptr;
}

}  // namespace engine
