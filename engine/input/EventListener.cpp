/*
 * Creates and copies the three kinds of listener. Each create hands back an autoreleased object,
 * so whoever keeps it must retain it, as the dispatcher does on registration.
 */
#include "engine/input/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* l = new EventListenerTouchOneByOne();
    l->autorelease();
    return l;
}

EventListenerTouchOneByOne* EventListenerTouchOneByOne::clone() const {
    auto* l = create();
    // Only the behaviour is copied: the swallow flag and the handlers. Registration, node,
    // priority, enabled state and claimed touches start fresh, so the copy can be registered
    // separately.
    l->swallow_ = swallow_;
    l->onTouchBegan = onTouchBegan;
    l->onTouchMoved = onTouchMoved;
    l->onTouchEnded = onTouchEnded;
    l->onTouchCancelled = onTouchCancelled;
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* l = new EventListenerTouchAllAtOnce();
    l->autorelease();
    return l;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone() const {
    auto* l = create();
    l->onTouchesBegan = onTouchesBegan;
    l->onTouchesMoved = onTouchesMoved;
    l->onTouchesEnded = onTouchesEnded;
    l->onTouchesCancelled = onTouchesCancelled;
    return l;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(Event*)> callback) {
    auto* l = new EventListenerCustom();
    l->customName_ = name;
    l->callback = std::move(callback);
    l->autorelease();
    return l;
}

// The name and callback are all that is carried over; the copy starts unregistered and enabled.
EventListenerCustom* EventListenerCustom::clone() const { return create(customName_, callback); }

}  // namespace engine
