/*
 * Actions whose whole effect happens in a single update call, which ignores its progress argument.
 * Those that change the node do nothing without a target. Clones are built through create from the
 * stored settings, so they carry no running state.
 */
#include "engine/actions/ActionInstant.h"

#include <utility>

#include "engine/core/Node.h"

namespace engine {

Show* Show::create() { return createWithInit<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createWithInit<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createWithInit<ToggleVisibility>(); }
// Reads the visibility at the moment it fires, not at creation. That makes it its own reverse: a
// second toggle restores what the first one changed.
void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createWithInit<RemoveSelf>(cleanup); }
bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}
RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

Place* Place::create(const Vec2& position) { return createWithInit<Place>(position); }
bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}
void Place::update(float) {
    if (target_) target_->setPosition(position_);
}
Place* Place::clone() const { return create(position_); }

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createWithInit<CallFunc>(std::move(callback));
}
bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}
void CallFunc::update(float) {
    // Retained for the call: the closure may stop the action that owns this one.
    RefPtr<CallFunc> self(this);
    if (callback_) callback_();
}
// Copies the closure: state captured by value is duplicated, while anything captured by reference
// or pointer is shared with the original.
CallFunc* CallFunc::clone() const { return create(callback_); }
CallFunc* CallFunc::reverse() const { return clone(); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createWithInit<CallFuncN>(std::move(callback));
}
bool CallFuncN::init(std::function<void(Node*)> callback) {
    callback_ = std::move(callback);
    return true;
}
void CallFuncN::update(float) {
    // The closure is stored inside this action, so releasing the last reference during the call
    // would destroy it while it runs.
    RefPtr<CallFuncN> self(this);
    // Unlike the node actions above, this passes target_ on unchecked, so the closure receives
    // null when there is no target.
    if (callback_) callback_(target_);
}
CallFuncN* CallFuncN::clone() const { return create(callback_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }

}  // namespace engine
