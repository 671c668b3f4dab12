#pragma once
// Dispatches touches and custom events to listeners (see EventListener.h for the order).
//
// Raw touches arrive from the platform in frame pixels (top-left origin) through handleTouches*;
// the dispatcher converts them to design units with the director's GL view and keeps the Touch
// objects alive from began to ended/cancelled.
#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(Event*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    size_t listenerCount() const;

    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Platform input in frame pixels, top-left origin.
    void handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    void handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& framePixels);
    // The same in design units (bottom-left origin); tests and the framework use these directly.
    void touchesBeganAt(const std::vector<int>& ids, const std::vector<Vec2>& designPoints);
    void touchesMovedAt(const std::vector<int>& ids, const std::vector<Vec2>& designPoints);
    void touchesEndedAt(const std::vector<int>& ids, const std::vector<Vec2>& designPoints);
    void touchesCancelledAt(const std::vector<int>& ids, const std::vector<Vec2>& designPoints);
    // Touches currently down.
    size_t activeTouchCount() const { return activeTouches_.size(); }
    // Forgets every active touch (scene changes, shut-down).
    void resetTouches();

private:
    void registerListener(EventListener* listener, Node* node, int fixedPriority);
    void dispatchTouches(Event::Kind kind, const std::vector<Touch*>& touches);
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    bool isListenerActive(EventListener* listener) const;
    void sweepRemoved();

    std::vector<EventListener*> listeners_;
    std::vector<Node*> pausedNodes_;
    std::map<int, Touch*> activeTouches_;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
