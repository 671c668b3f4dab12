/*
 * Feeds an interpolated float to the stored closure on each update, and does nothing when the
 * closure is empty.
 */
#include "engine/actions/ActionTween.h"

#include <utility>

namespace engine {

ActionFloat* ActionFloat::create(float duration, float from, float to, Callback callback) {
    return createWithInit<ActionFloat>(duration, from, to, std::move(callback));
}

bool ActionFloat::init(float duration, float from, float to, Callback callback) {
    from_ = from;
    to_ = to;
    callback_ = std::move(callback);
    return initWithDuration(duration);
}

void ActionFloat::update(float t) {
    if (!callback_) return;
    RefPtr<ActionFloat> self(this);  // the closure may stop this action
    // Passing to_ itself at the end avoids a rounding error; halfway from 2 to 6 the closure gets
    // 4.
    callback_(t == 1.0f ? to_ : from_ + (to_ - from_) * t);
}

ActionFloat* ActionFloat::clone() const { return create(duration_, from_, to_, callback_); }
ActionFloat* ActionFloat::reverse() const { return create(duration_, to_, from_, callback_); }

}  // namespace engine
