#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Node.h"

namespace engine {

struct ActionManager::Element {
    RefPtr<Node> target;
    std::vector<RefPtr<Action>> actions;  // null slots are removed actions, swept after the walk
    size_t firstFresh = SIZE_MAX;         // actions from here on were added during the walk
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    for (auto& e : elements_)
        if (e->target.get() == target) return e.get();
    return nullptr;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* e = find(target);
    if (!e) {
        elements_.push_back(std::make_unique<Element>());
        e = elements_.back().get();
        e->target = target;
        e->paused = paused;
    }
    // Added during the walk (an action starting another one): it first steps next frame, whatever
    // the order of the elements.
    if (walking_ && e->firstFresh == SIZE_MAX) e->firstFresh = e->actions.size();
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_)
        for (auto& a : e->actions)
            if (a.get() == action) {
                a.reset();
                if (!walking_) removeEmptyElements();
                return;
            }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) {
            a.reset();
            break;
        }
    if (!walking_) removeEmptyElements();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) a.reset();
    if (!walking_) removeEmptyElements();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* e = find(target);
    if (!e) return;
    for (auto& a : e->actions) a.reset();
    if (!walking_) removeEmptyElements();
}

void ActionManager::removeAllActions() {
    for (auto& e : elements_)
        for (auto& a : e->actions) a.reset();
    if (!walking_) removeEmptyElements();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* e = find(target);
    if (!e) return nullptr;
    for (auto& a : e->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(), [](auto& a) { return bool(a); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* e = find(target);
    return e && e->paused;
}

void ActionManager::removeEmptyElements() {
    // Releasing a target may destroy it, and its destructor may call back into the manager:
    // move the dead elements out first, then let them go.
    std::vector<std::unique_ptr<Element>> dead;
    for (auto& e : elements_) {
        e->firstFresh = SIZE_MAX;
        e->actions.erase(std::remove_if(e->actions.begin(), e->actions.end(), [](auto& a) { return !a; }),
                         e->actions.end());
        if (e->actions.empty()) dead.push_back(std::move(e));
    }
    elements_.erase(std::remove(elements_.begin(), elements_.end(), nullptr), elements_.end());
    dead.clear();
}

void ActionManager::update(float dt) {
    walking_ = true;
    // Elements added during the walk (actions started by actions) first step next frame.
    for (size_t i = 0, count = elements_.size(); i < count; ++i) {
        Element* e = elements_[i].get();
        if (e->paused) continue;
        RefPtr<Node> keepTarget = e->target;  // survives removal from inside the step
        for (size_t j = 0; j < e->actions.size() && j < e->firstFresh; ++j) {
            RefPtr<Action> action = e->actions[j];
            if (!action) continue;
            action->step(dt);
            if (action->isDone()) {
                // The step may have removed or replaced this slot already.
                if (j < e->actions.size() && e->actions[j] == action.get()) {
                    action->stop();
                    e->actions[j].reset();
                }
            }
            if (e->paused) break;
        }
    }
    walking_ = false;
    removeEmptyElements();
}

}  // namespace engine
