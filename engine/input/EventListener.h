#pragma once
// Touch listeners.
//
// A one-by-one listener sees each touch alone: onTouchBegan returns true to claim the touch, and
// only a claimed touch reaches its moved/ended/cancelled handlers. With swallowing on, a claimed
// touch reaches no listener below it. An all-at-once listener sees every touch of an event that no
// one-by-one listener swallowed, as a list.
//
// Listeners tied to a node (scene-graph priority) are asked in the order the nodes are drawn, top
// first, and only while the node is in the running scene and not paused. Listeners with a fixed
// priority are asked by priority (lower first; negative values before the scene graph, positive
// after).
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Event;
class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Custom };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }
    virtual EventListener* clone() const = 0;

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    friend class EventListenerCustom;
    Type type_;
    bool enabled_ = true;
    // Set while the dispatcher holds the listener; a removed one stays in its list, cleared,
    // until the dispatch under way is over.
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
    std::string customName_;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne* clone() const override;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
    std::vector<Touch*> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    EventListenerTouchAllAtOnce* clone() const override;

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

// A named event with an opaque payload (for game-level notifications).
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name, std::function<void(Event*)> callback);
    EventListenerCustom* clone() const override;
    std::function<void(Event*)> callback;

private:
    EventListenerCustom() : EventListener(Type::Custom) {}
};

class Event {
public:
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, Custom };
    explicit Event(Kind kind) : kind_(kind) {}
    Kind getKind() const { return kind_; }
    // Stops the event from reaching the listeners after the current one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    const std::string& getName() const { return name_; }
    void* getUserData() const { return userData_; }

private:
    friend class EventDispatcher;
    Kind kind_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
    std::string name_;
    void* userData_ = nullptr;
};

}  // namespace engine
