#pragma once
// Instant actions: each does its work once, in the step that reaches it (in a sequence: the step
// whose time crosses its place).
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Math.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;  // itself
};

// Removes the target from its parent (with clean-up by default: its actions and timers stop).
// The action manager keeps the target alive until the end of the step, so whatever runs after
// this in the same step still finds it.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool cleanup_ = true;
};

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

// Calls a closure. An empty closure does nothing.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // the same call

private:
    std::function<void()> callback_;
};

// Calls a closure with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;  // the same call

private:
    std::function<void(Node*)> callback_;
};

}  // namespace engine
