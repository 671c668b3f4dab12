#pragma once
// The scene-graph node.
//
// A node has children ordered by z, then by the order they were added; a tag and a name to find
// them; a position, anchor point, content size, scale, rotation (degrees, clockwise) and skew; a
// visibility flag; and a colour and opacity that can cascade to the children. Nodes are reference
// counted: a parent retains its children.
//
// Life cycle: when a node joins the running scene graph it gets onEnter(), which also resumes its
// actions, timers and touch listeners; when it leaves it gets onExit(), which pauses them through
// the virtual pause() (scenes that must save on leaving override pause()). removeChild with
// cleanup also stops the child's actions and timers for good.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

// Flags handed down during visit.
enum : uint32_t {
    kFlagTransformDirty = 1u << 0,
};

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    using SchedulerFn = void (Node::*)(float);

    static Node* create();
    virtual bool init();

    // --- tree --------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children by (z, order of arrival) if a change made that necessary.
    void sortAllChildren();

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // Depth-first search of the whole subtree (children before grandchildren of later children).
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is part of, or null.
    Scene* getScene() const;

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // --- geometry ----------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Position as a fraction of the parent's content size.
    void setNormalizedPosition(const Vec2& p);

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
    // When set, the node's position places its bottom-left corner, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; asking for one scale when x and y differ is the caller's business.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // The node's rectangle in its parent's space.
    Rect getBoundingBox() const;

    // --- colour ------------------------------------------------------------------------------
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Recompute the displayed colour/opacity from the parent's (called down the tree).
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);

    // --- transforms --------------------------------------------------------------------------
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const { return getNodeToParentTransform().inverseAffine(); }
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const { return getNodeToWorldTransform().inverseAffine(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- life cycle --------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers for good (removal with cleanup); recursive.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Pause and resume this node's actions, timers and touch listeners.
    virtual void pause();
    virtual void resume();

    // --- rendering ---------------------------------------------------------------------------
    // Draws the subtree: children with z < 0, the node itself, the other children.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Queues this node's own drawing commands. The base node draws nothing.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);

    // --- actions -----------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling --------------------------------------------------------------------------
    // update(dt) every frame.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Member-function timers (use kScheduleSelector(Class::method)).
    void schedule(SchedulerFn selector, float interval = 0, unsigned repeat = 0xffffffffu, float delay = 0);
    void scheduleOnce(SchedulerFn selector, float delay);
    void unschedule(SchedulerFn selector);
    bool isScheduled(SchedulerFn selector) const;
    // Keyed closure timers.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Public so factories can make nodes; a node is never on the stack (the destructor is
    // protected) and lives while something retains it.
    Node();

protected:
    ~Node() override;

    // Called whenever the displayed colour or opacity changed; drawing nodes refresh their vertex
    // colours here.
    virtual void updateColor() {}
    void markTransformDirty();
    // Depth-first walk used by visit; the renderer and clipping nodes override visit itself.
    void visitChildren(Renderer* renderer, const Mat4& transform, uint32_t flags, bool beforeSelf);
    uint32_t processParentFlags(const Mat4& parentTransform, uint32_t parentFlags);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    Mat4 modelViewTransform_;  // world transform of the last visit

private:
    static std::string selectorKey(SchedulerFn selector);
    void insertChild(Node* child, int localZOrder);
    // The child leaves the graph (onExit when running, cleanup if asked) and forgets its parent.
    void childLeaves(Node* child, bool cleanup);
    void detachChild(Node* child, size_t index, bool cleanup);

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    bool reorderDirty_ = false;
    bool running_ = false;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;

    mutable Mat4 transform_;
    mutable bool transformDirty_ = true;
    bool transformUpdated_ = true;  // changed since the last visit

    Color3B color_, displayedColor_;
    uint8_t opacity_ = 255, displayedOpacity_ = 255;
};

#define kScheduleSelector(fn) static_cast<::engine::Node::SchedulerFn>(&fn)

}  // namespace engine
