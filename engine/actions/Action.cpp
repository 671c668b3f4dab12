#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) { target_ = target; }

void Action::stop() { target_ = nullptr; }

void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    // Zero (and bad input: negative or NaN) means "done at the first step"; progress() never
    // divides by it.
    duration_ = duration > 0 ? duration : 0.0f;
    elapsed_ = 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

float ActionInterval::progress() const {
    if (duration_ <= 0) return 1.0f;
    if (elapsed_ + kTimeEpsilon >= duration_) return 1.0f;
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void ActionInterval::step(float dt) {
    // A NaN, infinite or negative delta would poison or rewind the clock for good: count nothing.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    elapsed_ += dt;
    update(progress());
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
