#pragma once
// Runs the actions of every node, one step per frame.
//
// The manager retains each target and each action while they run, so a node that is removed or
// released from inside its own action's step stays valid until the step ends, and is freed once
// its last action is gone. An action added while the manager is stepping (one action starting
// another) takes its first step at the next update, so it never sees the delta of the frame in
// which it was started.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Element;
    Element* find(const Node* target) const;
    void removeEmptyElements();

    std::vector<std::unique_ptr<Element>> elements_;
    bool walking_ = false;
};

}  // namespace engine
