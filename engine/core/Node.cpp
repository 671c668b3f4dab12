/*
 * Keeps a tree of reference-counted nodes, hands colour, opacity and life-cycle calls down it, and
 * draws it in z order. Setters mostly record a value and raise dirty flags; the local matrix is
 * rebuilt when it is next asked for, and the child order and world matrix are brought up to date
 * during visit. A node's running state decides whether a new child enters at once and whether new
 * timers and actions start paused. Timers, actions and event listeners live in managers reached
 * through the Director and keyed by the node's address.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cstring>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace engine {
namespace {
// Shared by all nodes and only ever rising, so a later add or reorder always sorts after earlier
// ones of equal z.
uint64_t g_nextOrderOfArrival = 1;
}

Node* Node::create() { return createWithInit<Node>(); }

Node::Node() = default;

// Children may outlive this node if something else retains them, so their parent pointer is
// cleared before the release. Scheduled closures capture the raw node pointer, so its timers must
// be gone before its memory is.
Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

bool Node::init() { return true; }

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is ignored, not moved: it has to be removed from the old
    // parent first.
    if (!child || child->parent_ || child == this) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child->parent_ || child == this) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    // The check comes before the name is written, so a refused child keeps the name it had.
    if (!child || child->parent_ || child == this) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Takes the reference that detachChild, removeAllChildrenWithCleanup or the destructor later gives
// back. Links and inherited colours are set before the enter callbacks, so onEnter already sees
// the parent and the final displayed colour.
void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    child->parent_ = this;
    // The local matrix is still valid, but the world matrix depends on the new parent, so the next
    // visit has to rebuild it.
    child->transformUpdated_ = true;
    children_.push_back(child);
    reorderDirty_ = true;
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// The parent pointer is cleared last, so the exit and cleanup callbacks can still reach the
// parent. The caller keeps the reference and must release it afterwards.
void Node::childLeaves(Node* child, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    childLeaves(child, cleanup);
    // onExit may have changed the list: find the child again.
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find(children_.begin(), children_.end(), child);
        // If the entry is gone, a nested removal has already given up the list's reference;
        // releasing here would drop one too many.
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// The list is emptied before any callback runs, so changes made in onExit cannot disturb the loop.
// A child added by such a callback lands in the new list and stays.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> old;
    old.swap(children_);
    for (Node* child : old) {
        childLeaves(child, cleanup);
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = localZOrder;
    // A fresh number puts the child after its siblings of equal z, even when z is unchanged. With
    // A (arrival 1) and B (arrival 2) both at z 0, reordering A to 0 gives it arrival 3, so it is
    // drawn after B.
    child->orderOfArrival_ = g_nextOrderOfArrival++;
    reorderDirty_ = true;
}

// Without a parent the value is just stored; addChild(child) uses it later as the z to insert
// with.
void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

// Sorting is put off until the next visit, so many adds and reorders cost one sort. Until then
// children_ keeps its previous order with new children at the end.
void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

// Looks at direct children only and returns the first match in the current list order, which a
// sort can change when tags are duplicated.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

// Each child's subtree is searched before the next sibling, so a match under the first child wins
// over a second child of the same name.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
        if (Node* found = child->findDescendantByName(name)) return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

// --- geometry --------------------------------------------------------------------------------

void Node::markTransformDirty() {
    // Two flags, because they are cleared at different times: getNodeToParentTransform clears the
    // first and a visit clears the second. With one flag, a getBoundingBox call between frames
    // would hide the move from the next visit.
    transformDirty_ = true;
    transformUpdated_ = true;
}

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    markTransformDirty();
}

// The fraction is turned into points once, here; a later resize of the parent does not move the
// node. Without a parent the result is (0, 0).
void Node::setNormalizedPosition(const Vec2& p) {
    Size parentSize = parent_ ? parent_->getContentSize() : Size();
    setPosition(Vec2(p.x * parentSize.width, p.y * parentSize.height));
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchor_ == ignore) return;
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    if (scaleX_ == sx) return;
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    if (scaleY_ == sy) return;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (skewX_ == degrees) return;
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (skewY_ == degrees) return;
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // A hidden node skips its visits and so misses its parents' movements; the flag makes the
    // first visit after showing rebuild the world matrices of the subtree.
    transformUpdated_ = true;
}

// Takes the smallest upright rectangle around the four transformed corners. A 100 x 50 node at the
// origin with anchor (0, 0), turned 90 degrees, has corners near (0, -100) and (50, 0), giving the
// box (0, -100, 50, 100).
Rect Node::getBoundingBox() const {
    const Mat4& t = getNodeToParentTransform();
    Vec2 corners[4] = {t.transformPoint(Vec2(0, 0)), t.transformPoint(Vec2(contentSize_.width, 0)),
                       t.transformPoint(Vec2(0, contentSize_.height)),
                       t.transformPoint(Vec2(contentSize_.width, contentSize_.height))};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

const Mat4& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // T(position) * R(clockwise) * Skew * S * T(-anchor); with the anchor ignored the position
    // places the bottom-left corner and the node still turns around its anchor.
    Vec2 anchorPts = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += anchorPts;
    // The matrix below turns counter-clockwise for positive angles, so the clockwise rotation is
    // negated.
    float r = -degToRad(rotation_);
    float c = std::cos(r), s = std::sin(r);
    float kx = std::tan(degToRad(skewX_)), ky = std::tan(degToRad(skewY_));
    // Linear part L = R * K * S, K = [1 kx; ky 1].
    float a = (c * 1 + -s * ky) * scaleX_;
    float b = (s * 1 + c * ky) * scaleX_;
    float cc = (c * kx + -s * 1) * scaleY_;
    float d = (s * kx + c * 1) * scaleY_;
    Mat4& t = transform_;
    t.setIdentity();
    t.m[0] = a;
    t.m[1] = b;
    t.m[4] = cc;
    t.m[5] = d;
    // The translation is chosen so that the anchor lands exactly on pos. With scale 2, anchor
    // points (50, 25) and pos (100, 100) it is (0, 50), and the anchor maps to 2 * 50 + 0 = 100
    // and 2 * 25 + 50 = 100.
    t.m[12] = pos.x - (a * anchorPts.x + cc * anchorPts.y);
    t.m[13] = pos.y - (b * anchorPts.x + d * anchorPts.y);
    transformDirty_ = false;
    return transform_;
}

// Multiplies each ancestor's matrix on the left up to the root. The result reflects the current
// setters, whereas modelViewTransform_ holds what the last visit computed; the cost grows with
// depth on each call.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- colour ----------------------------------------------------------------------------------

void Node::setColor(const Color3B& color) {
    color_ = color;
    // A parent that does not cascade counts as white, which leaves this node's own colour
    // unchanged.
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Products are taken in int and rounded down: 200 under a parent value of 128 gives 25600 /
    // 255 = 100, and a parent value of 255 changes nothing.
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * parentColor.r / 255),
                              static_cast<uint8_t>(color_.g * parentColor.g / 255),
                              static_cast<uint8_t>(color_.b * parentColor.b / 255));
    updateColor();
    if (cascadeColor_)
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    updateColor();
    if (cascadeOpacity_)
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    Color3B own = displayedColor_;
    // Switching off hands the children white, so they return to their own colours; this node's
    // displayed colour stays as it was.
    for (Node* child : children_) child->updateDisplayedColor(enabled ? own : Color3B::white());
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

// --- life cycle ------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are entered, so a child added by one of their callbacks enters at
    // once through insertChild.
    running_ = true;
    // Copy: a child's onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids)
        if (child->parent_ == this && !child->running_) child->onEnter();
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids)
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    // Cleared before the children exit, so a child added by their callbacks is not entered into a
    // graph that is being left.
    running_ = false;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& child : kids)
        if (child->parent_ == this && child->running_) child->onExit();
}

// Event listeners are not touched here; the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children_) child->cleanup();
}

// Covers this node alone. Children are paused and resumed by their own onExit and onEnter.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
    d->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
    d->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- rendering -------------------------------------------------------------------------------

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    if (transformUpdated_) flags |= kFlagTransformDirty;
    // Rebuilt if this node or an ancestor changed; otherwise the matrix of the last visit is kept.
    // The returned flags carry the change to the children, whose world matrices depend on this
    // one.
    if (flags & kFlagTransformDirty) modelViewTransform_ = parentTransform * getNodeToParentTransform();
    transformUpdated_ = false;
    return flags;
}

void Node::visitChildren(Renderer* renderer, const Mat4& transform, uint32_t flags, bool beforeSelf) {
    for (Node* child : children_) {
        bool negative = child->localZOrder_ < 0;
        if (negative == beforeSelf) child->visit(renderer, transform, flags);
    }
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Hides the whole subtree, and leaves transformUpdated_ set for the visit that shows it again.
    if (!visible_) return;
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // Must come before the children are walked, since both passes draw in list order. With z
    // values -1, 0 and 2 the first is drawn behind this node and the other two in front.
    sortAllChildren();
    visitChildren(renderer, modelViewTransform_, flags, true);
    draw(renderer, modelViewTransform_, flags);
    visitChildren(renderer, modelViewTransform_, flags, false);
}

void Node::draw(Renderer*, const Mat4&, uint32_t) {}

// --- actions ---------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and the resume in onEnter starts
    // it.
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

// Builds a timer key from the raw bytes of the member pointer, so scheduling and unscheduling the
// same method meet at the same key. The prefix keeps these keys apart from ordinary text keys.
std::string Node::selectorKey(SchedulerFn selector) {
    std::string key("\x01sel:");
    char bytes[sizeof(SchedulerFn)];
    std::memcpy(bytes, &selector, sizeof(bytes));
    // The length is given because the bytes can contain zeros, which would otherwise end the
    // string early.
    key.append(bytes, sizeof(bytes));
    return key;
}

void Node::schedule(SchedulerFn selector, float interval, unsigned repeat, float delay) {
    // The closure keeps a bare pointer to this node and does not retain it; the destructor's
    // unscheduleAllForTarget ends that use.
    getScheduler()->schedule(this, selectorKey(selector), interval, repeat, delay, !running_,
                             [this, selector](float dt) { (this->*selector)(dt); });
}

// Interval 0 with repeat 0 leaves one call, after the delay.
void Node::scheduleOnce(SchedulerFn selector, float delay) { schedule(selector, 0, 0, delay); }

void Node::unschedule(SchedulerFn selector) { getScheduler()->unschedule(this, selectorKey(selector)); }

bool Node::isScheduled(SchedulerFn selector) const {
    return getScheduler()->isScheduled(const_cast<Node*>(this), selectorKey(selector));
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    // As with actions, a timer made before the node runs waits for onEnter.
    getScheduler()->schedule(this, key, interval, repeat, delay, !running_, std::move(callback));
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return getScheduler()->isScheduled(const_cast<Node*>(this), key);
}

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

}  // namespace engine
