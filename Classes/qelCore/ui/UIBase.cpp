/*
 * Gives a scene node the behaviour shared by UI elements: values from source data, lookup by name,
 * touch handling and form transitions. init() copies the source data onto the node once and
 * creates a touch listener if the data asks for one; setting a touch callback creates it as well.
 * A touch passes from the listener to the onListener methods, which check visibility, switches and
 * clipping, then call the overridable hooks and after them the user's callback. Refresh functions
 * registered with the UI manager are dropped on exit, or at the latest on destruction.
 */
#include "qelCore/ui/UIBase.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/ui/UIManager.h"

namespace cc {

UIBase::UIBase() : token_(std::make_shared<NullClass>()) {}

UIBase::UIBase(const std::string& layoutName, const std::string& controlName, UISourceControlDataPtr data)
    : layoutName_(layoutName), controlName_(controlName), data_(std::move(data)),
      token_(std::make_shared<NullClass>()) {}

UIBase::~UIBase() {
    // Elements may be destroyed after the UI manager at shutdown, so its existence is checked
    // first.
    if (refreshOwner_ && UIManager::isAlive()) UIManager::getInstance()->unregisterUIRefreshFunctions(this);
}

// Only stores the data; applyCommonData() carries it to the node, so call this before init().
void UIBase::setSourceData(const std::string& layoutName, const std::string& controlName, UISourceControlDataPtr data) {
    layoutName_ = layoutName;
    controlName_ = controlName;
    data_ = std::move(data);
}

bool UIBase::init() {
    if (!Node::init()) return false;
    applyCommonData();
    return true;
}

void UIBase::applyCommonData() {
    // A second call must not put the source values back over a position, size or colour changed at
    // run time.
    if (applied_) return;
    applied_ = true;
    setName(controlName_);
    setCascadeOpacityEnabled(true);
    // An element without source data still has its name and cascading opacity, and keeps the
    // node's defaults for the rest.
    if (!data_) return;
    const UISourceControlData& d = *data_;
    setContentSize(d.size);
    setAnchorPoint(d.anchor);
    setPosition(d.position);
    setScale(d.scale.x, d.scale.y);
    setRotation(d.rotation);
    setLocalZOrder(d.zOrder);
    // -1 stands for no tag in the data, so the node's tag is left as it is.
    if (d.tag != -1) setTag(d.tag);
    setVisible(d.visible);
    setOpacity(static_cast<uint8_t>(d.opacity));
    setColor(d.color);
    // Must precede ensureTouchListener(), which passes swallow_ to the listener it creates.
    swallow_ = d.swallowTouches;
    if (d.touchEnabled) ensureTouchListener();
}

// --- element tree ----------------------------------------------------------------------------

namespace {
// Depth-first search: a child is tested before its own descendants, and those before the next
// sibling, so the first match in that order wins. Plain nodes are searched through as well. The
// starting node itself is not tested.
UIBase* findIn(const engine::Node* node, const std::string& layout, const std::string& name) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* ui = dynamic_cast<UIBase*>(child); ui && ui->getControlName() == name && ui->getLayoutName() == layout)
            return ui;
        if (UIBase* found = findIn(child, layout, name)) return found;
    }
    return nullptr;
}
}  // namespace

UIBase* UIBase::findChildByName(const std::string& layoutName, const std::string& controlName) const {
    return findIn(this, layoutName, controlName);
}

void UIBase::addElement(UIBase* element) {
    if (element) addChild(element);
}

// --- touch -----------------------------------------------------------------------------------

void UIBase::ensureTouchListener() {
    // One listener serves all callbacks, so the setters may call this repeatedly without
    // registering a second one.
    if (listener_) return;
    auto* l = engine::EventListenerTouchOneByOne::create();
    l->setSwallowTouches(swallow_);
    l->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onListenerBegan(t); };
    l->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onListenerMoved(t); };
    l->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onListenerEnded(t, false); };
    l->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onListenerEnded(t, true); };
    listener_ = l;
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

void UIBase::setTouchEndCallback(TouchCallback callback) {
    touchEnd_ = std::move(callback);
    ensureTouchListener();
}

void UIBase::setTouchBeganCallback(TouchCallback callback) {
    touchBegan_ = std::move(callback);
    ensureTouchListener();
}

void UIBase::setTouchMovedCallback(TouchCallback callback) {
    touchMoved_ = std::move(callback);
    ensureTouchListener();
}

// Also blocks the elements below this one, since isTouchableNow() checks the flag on every UI
// ancestor.
void UIBase::setEnableUserTouch(bool enabled) { userTouch_ = enabled; }

void UIBase::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

// The element must be running, and it and all its ancestors must be visible. A single ancestor
// with user touch switched off is enough to refuse.
bool UIBase::isTouchableNow() const {
    if (!isRunning()) return false;
    for (const engine::Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        if (auto* ui = dynamic_cast<const UIBase*>(n); ui && !ui->userTouch_) return false;
    }
    return true;
}

engine::Rect UIBase::getWorldRect() const {
    const engine::Size s = getContentSize();
    // All four corners are needed because rotation can make any of them the outermost: a 100 x 50
    // element turned by 90 degrees covers a world rectangle of 50 x 100.
    const engine::Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        engine::Vec2 w = convertToWorldSpace(corners[i]);
        if (i == 0 || w.x < minX) minX = w.x;
        if (i == 0 || w.y < minY) minY = w.y;
        if (i == 0 || w.x > maxX) maxX = w.x;
        if (i == 0 || w.y > maxY) maxY = w.y;
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

bool UIBase::hitTest(const engine::Vec2& worldPoint) const {
    // Testing in the element's own space follows its rotation and scale exactly, which the
    // enclosing rectangle of getWorldRect() would not.
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Size s = getContentSize();
    if (!engine::Rect(0, 0, s.width, s.height).containsPoint(local)) return false;
    // A point on a part of the element that a clipping ancestor cuts off is no hit, so the point
    // must lie inside each such ancestor too.
    for (const engine::Node* n = getParent(); n; n = n->getParent()) {
        auto* ui = dynamic_cast<const UIBase*>(n);
        if (!ui || !ui->clipsContent()) continue;
        const engine::Vec2 p = ui->convertToNodeSpace(worldPoint);
        const engine::Size cs = ui->getContentSize();
        if (!engine::Rect(0, 0, cs.width, cs.height).containsPoint(p)) return false;
    }
    return true;
}

bool UIBase::anyAncestorDragging() const {
    for (const engine::Node* n = getParent(); n; n = n->getParent())
        if (auto* ui = dynamic_cast<const UIBase*>(n); ui && ui->isDraggingContent()) return true;
    return false;
}

bool UIBase::onListenerBegan(engine::Touch* touch) {
    if (!isTouchableNow() || !hitTest(touch->getLocation())) return false;
    // A hook or callback may remove this element from its parent; the reference keeps it alive
    // until the method returns.
    engine::RefPtr<UIBase> keep(this);
    pressed_ = true;
    onPressed();
    onTouchBeganAt(touch);
    if (touchBegan_) {
        // Calls a copy, since the callback may set a new touchBegan_ and so destroy the function
        // that is running.
        TouchCallback cb = touchBegan_;
        cb(this);
    }
    return true;
}

void UIBase::onListenerMoved(engine::Touch* touch) {
    engine::RefPtr<UIBase> keep(this);
    onTouchMovedAt(touch);
    if (touchMoved_) {
        TouchCallback cb = touchMoved_;
        cb(this);
    }
}

void UIBase::onListenerEnded(engine::Touch* touch, bool cancelled) {
    engine::RefPtr<UIBase> keep(this);
    const bool wasPressed = pressed_;
    // Reset before the hooks run, so they already see the element as released.
    pressed_ = false;
    if (wasPressed) onReleased();
    const bool inside = !cancelled && hitTest(touch->getLocation());
    // This hook runs for cancelled touches and those that ended outside too, with inside false, so
    // subclasses can finish a drag or a press.
    onTouchEndedAt(touch, inside);
    // The element may have been hidden or switched off by a touch handler meanwhile.
    if (!inside || !wasPressed || anyAncestorDragging() || !isTouchableNow()) return;
    // A tap needs a press that began here and a release inside, with no ancestor dragging its
    // content. The subclass hook goes before the user's callback.
    onTap();
    if (touchEnd_) {
        TouchCallback cb = touchEnd_;  // the callback may replace itself
        cb(this);
    }
}

// --- forms -----------------------------------------------------------------------------------

void UIBase::setFormActions(int inAction, int outAction) {
    // A negative id means no action for that direction.
    inAction_ = inAction;
    outAction_ = outAction;
}

void UIBase::runInAction() {
    if (inAction_ >= 0) LumenActionDataManager::getInstance()->runActionByNode(this, inAction_);
}

void UIBase::runOutAction() {
    // When the out action is reported as run, the form is not removed here. With no action set, or
    // one that did not run, it is removed at once.
    if (outAction_ >= 0 && LumenActionDataManager::getInstance()->runActionByNode(this, outAction_)) return;
    UIManager::getInstance()->removePopUpForm(this);
}

// Stretches this element over the gap between a and b along one axis. Mode 1 works vertically,
// from the top of b to the bottom of a; mode 0 works horizontally, from the right of a to the left
// of b. The other axis keeps its size and position.
void UIBase::alignWith(UIBase* a, UIBase* b, int mode) {
    if (!a || !b || (mode != 0 && mode != 1)) return;
    engine::Node* parent = getParent();
    // World rectangles make a and b comparable even when they have different parents; toParent
    // then brings the edges into the space that getPosition() uses.
    const engine::Rect ra = a->getWorldRect();
    const engine::Rect rb = b->getWorldRect();
    auto toParent = [parent](engine::Vec2 w) { return parent ? parent->convertToNodeSpace(w) : w; };
    engine::Size size = getContentSize();
    engine::Vec2 pos = getPosition();
    if (mode == 1) {
        float top = ra.minY(), bottom = rb.maxY();
        // If the two overlap, the edges come in reverse order; swapping them makes the element
        // span the overlap instead.
        if (top < bottom) std::swap(top, bottom);
        const float t = toParent({0, top}).y, bo = toParent({0, bottom}).y;
        // A scale of 0 would divide by zero below, so it is treated as 1.
        const float sy = getScaleY() != 0 ? getScaleY() : 1;
        size.height = std::max(0.0f, (t - bo) / sy);
        pos.y = bo + getAnchorPoint().y * size.height * sy;
    } else {
        // Say a ends at x 100 and b starts at 300, with no parent, scale 2 and anchor 0.5. The
        // width becomes (300 - 100) / 2 = 100 and the position 100 + 0.5 * 100 * 2 = 200, so the
        // scaled element covers 100 to 300.
        float left = ra.maxX(), right = rb.minX();
        if (right < left) std::swap(left, right);
        const float l = toParent({left, 0}).x, r = toParent({right, 0}).x;
        const float sx = getScaleX() != 0 ? getScaleX() : 1;
        size.width = std::max(0.0f, (r - l) / sx);
        pos.x = l + getAnchorPoint().x * size.width * sx;
    }
    setContentSize(size);
    setPosition(pos);
}

void UIBase::onExit() {
    Node::onExit();
    if (refreshOwner_) {
        // Cleared so that the destructor does not unregister a second time.
        refreshOwner_ = false;
        UIManager::getInstance()->unregisterUIRefreshFunctions(this);
    }
}

}  // namespace cc
