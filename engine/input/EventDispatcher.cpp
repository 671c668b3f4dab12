/*
 * Keeps the registered listeners, decides who is asked first, and carries touches and custom
 * events to them. Raw touches go through toDesign, then the touches...At methods, which keep the
 * map of active touches, and end in dispatchTouches. Each dispatch works on a retained, sorted
 * snapshot from orderedListeners, so handlers may add or remove listeners while it runs. Removal
 * only clears registered_; sweepRemoved drops the entries once dispatching_ is back at 0, which
 * also covers dispatches nested inside a handler.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

// The touches are reset first because resetTouches still walks listeners_; after that each entry
// gives back the reference taken in registerListener.
EventDispatcher::~EventDispatcher() {
    resetTouches();
    for (EventListener* l : listeners_) l->release();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) return;
    registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    registerListener(listener, nullptr, priority);
}

void EventDispatcher::registerListener(EventListener* listener, Node* node, int fixedPriority) {
    // A listener can be registered once at a time. Adding it again before it is removed changes
    // nothing, not even its node or priority.
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    listener->node_ = node;
    listener->fixedPriority_ = fixedPriority;
    // Ties in priority or node are settled by this number, lower first. It is renewed on each
    // registration, so a listener that is removed and added again goes behind its equals, even
    // when its old place in the list is kept below.
    listener->order_ = nextOrder_++;
    // Removed during the dispatch under way, it is still in the list (and held): keep that entry.
    if (dispatching_ > 0 && std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
    // This reference belongs to the list and is given back by sweepRemoved or by the destructor.
    listener->retain();
    listeners_.push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(Event*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(callback));
    // Priority 1 puts the listener in the group asked after the node listeners. The list holds the
    // reference, so the returned pointer stays valid at least until the listener is removed.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Only pointers are compared, so a listener the list does not hold is neither read nor
    // changed.
    for (EventListener* l : listeners_)
        if (l == listener) l->registered_ = false;
    // Inside a dispatch the list keeps its entries; the outermost dispatch sweeps them when it
    // ends.
    if (dispatching_ == 0) sweepRemoved();
}

static void collectSubtree(Node* node, std::vector<Node*>& out) {
    // Parent before children. The result is a flat copy, so callers don't depend on the child
    // lists while they work through it.
    out.push_back(node);
    for (Node* child : node->getChildren()) collectSubtree(child, out);
}

// The node, and with `recursive` its whole subtree.
static std::vector<Node*> targetNodes(Node* node, bool recursive) {
    std::vector<Node*> nodes;
    if (recursive) {
        collectSubtree(node, nodes);
    } else {
        nodes.push_back(node);
    }
    return nodes;
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    for (Node* n : targetNodes(node, recursive)) {
        for (EventListener* l : listeners_)
            if (l->node_ == n) l->registered_ = false;
        // A node freed later may reuse this address: forget it entirely.
        pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), n), pausedNodes_.end());
    }
    // One sweep after the loop is enough, since entries already cleared count as removed
    // everywhere else.
    if (dispatching_ == 0) sweepRemoved();
}

void EventDispatcher::removeAllEventListeners() {
    // As with single removal, entries are only marked here, so a dispatch under way skips the rest
    // of its snapshot when it checks them again.
    for (EventListener* l : listeners_) l->registered_ = false;
    pausedNodes_.clear();
    if (dispatching_ == 0) sweepRemoved();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    // A node is listed at most once, so one resume undoes any number of pauses.
    for (Node* n : targetNodes(node, recursive))
        if (std::find(pausedNodes_.begin(), pausedNodes_.end(), n) == pausedNodes_.end()) pausedNodes_.push_back(n);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    for (Node* n : targetNodes(node, recursive)) pausedNodes_.erase(std::remove(pausedNodes_.begin(), pausedNodes_.end(), n), pausedNodes_.end());
}

size_t EventDispatcher::listenerCount() const {
    // Entries waiting for the sweep are not counted.
    return static_cast<size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](auto* l) { return l->registered_; }));
}

void EventDispatcher::sweepRemoved() {
    std::vector<EventListener*> dead;
    // The stable partition moves the removed entries to the end and keeps the others in their
    // order.
    auto it = std::stable_partition(listeners_.begin(), listeners_.end(), [](auto* l) { return l->registered_; });
    dead.assign(it, listeners_.end());
    // The list is shortened before anything is released. Releasing can destroy a listener together
    // with whatever its callbacks captured, and code run by that finds a list without the dead
    // entries.
    listeners_.erase(it, listeners_.end());
    for (EventListener* l : dead) {
        // Nodes are held as plain pointers, so a listener that outlives its registration must not
        // keep one.
        l->node_ = nullptr;
        l->release();
    }
}

bool EventDispatcher::isListenerActive(EventListener* l) const {
    // Asked when a snapshot is built and again before each call, because an earlier handler may
    // have removed, disabled or paused the listener in between.
    if (!l->registered_ || !l->enabled_) return false;
    Node* node = l->node_;
    // Fixed-priority listeners have no node and need no scene at all.
    if (!node) return true;
    if (!node->isRunning()) return false;
    // Only the node itself is looked up, not its parents: pausing a parent without `recursive`
    // leaves the listeners of its children active.
    if (std::find(pausedNodes_.begin(), pausedNodes_.end(), node) != pausedNodes_.end()) return false;
    // The node's root is the running scene (compared as nodes: no cast for every listener of
    // every touch).
    const Node* root = node;
    while (root->getParent()) root = root->getParent();
    const Node* running = Director::getInstance()->getRunningScene();
    return running && root == running;
}

// Walks the running scene in drawing order (children with z < 0, the node, the other children),
// counting every node, and gives the nodes listed in `order` their drawing index, so listeners
// can be asked top-drawn first. Only the listeners' nodes are kept: a dispatch costs a walk, not
// an entry for every node of the scene.
static void indexDrawOrder(Node* node, std::unordered_map<const Node*, size_t>& order, size_t& next) {
    // Sorting comes first because the loop below stops at the first child whose z is not negative.
    node->sortAllChildren();
    const auto& kids = node->getChildren();
    size_t i = 0;
    // Example: a node N with children A (z -1), B (z 0) and C (z 2) gives A 0, N 1, B 2, C 3, so
    // the listeners are asked in the order C, B, N, A.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) indexDrawOrder(kids[i], order, next);
    auto listed = order.find(node);
    if (listed != order.end()) listed->second = next;
    // Counted for unlisted nodes too, so the numbers have gaps, but their order is still the
    // drawing order.
    ++next;
    for (; i < kids.size(); ++i) indexDrawOrder(kids[i], order, next);
}

std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type) {
    // The three groups are joined in this order at the end: negative priorities, node listeners
    // from the top down, then priorities of 0 and above.
    std::vector<EventListener*> before, graph, after;
    for (EventListener* l : listeners_) {
        if (l->type_ != type || !isListenerActive(l)) continue;
        if (l->node_) {
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    // Lower priority first, then earlier registration. Priorities 5, 1, 1 registered in that order
    // are asked as the second, the third, then the first.
    auto byPriority = [](EventListener* a, EventListener* b) {
        return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_ : a->order_ < b->order_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    // The scene walk is only worth its cost when there are at least two node listeners to compare.
    if (graph.size() > 1) {
        std::unordered_map<const Node*, size_t> order;
        order.reserve(graph.size());
        // Several listeners on one node share a single entry. The walk fills in only nodes found
        // here, so each one has to be listed beforehand.
        for (EventListener* l : graph) order.emplace(l->node_, 0);
        size_t next = 0;
        if (Scene* scene = Director::getInstance()->getRunningScene()) indexDrawOrder(scene, order, next);
        std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
            // A higher index was drawn later and lies on top, so it goes first; on the same node
            // the earlier registration wins.
            size_t oa = order[a->node_], ob = order[b->node_];
            return oa != ob ? oa > ob : a->order_ < b->order_;
        });
    }
    std::vector<EventListener*> all;
    all.reserve(before.size() + graph.size() + after.size());
    all.insert(all.end(), before.begin(), before.end());
    all.insert(all.end(), graph.begin(), graph.end());
    all.insert(all.end(), after.begin(), after.end());
    // The caller must release every listener of the returned list once.
    for (EventListener* l : all) l->retain();  // alive through the dispatch even if removed
    return all;
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    if (!enabled_) return;
    // Raised before the snapshot is taken, so that removals made by handlers are put off until the
    // matching decrement.
    ++dispatching_;
    std::vector<EventListener*> ls = orderedListeners(EventListener::Type::Custom);
    Event event(Event::Kind::Custom);
    event.name_ = name;
    event.userData_ = userData;
    for (EventListener* l : ls) {
        auto* custom = static_cast<EventListenerCustom*>(l);
        // The snapshot holds custom listeners of all names; the name is compared here, along with
        // whether an earlier callback stopped the event or made this listener inactive.
        if (event.stopped_ || custom->customName_ != name || !isListenerActive(l) || !custom->callback) continue;
        event.currentTarget_ = l->node_;
        // The copy keeps the function alive while it runs, even if it replaces or clears the
        // listener's own callback.
        auto callback = custom->callback;
        callback(&event);
    }
    for (EventListener* l : ls) l->release();
    // Only the outermost dispatch reaches 0, so a nested one cannot sweep entries from under the
    // one around it.
    if (--dispatching_ == 0) sweepRemoved();
}

void EventDispatcher::dispatchTouches(Event::Kind kind, const std::vector<Touch*>& touches) {
    if (!enabled_ || touches.empty()) return;
    ++dispatching_;
    // Starts with all touches and loses each one that is swallowed. With touches 1 and 2, if a
    // swallowing listener claims 1, the all-at-once listeners get only 2.
    std::vector<Touch*> remaining = touches;

    std::vector<EventListener*> oneByOne = orderedListeners(EventListener::Type::TouchOneByOne);
    bool stopped = false;
    for (Touch* touch : touches) {
        for (EventListener* base : oneByOne) {
            // Once a handler has stopped propagation, the later touches of this call reach no
            // one-by-one listener either.
            if (stopped) break;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            bool active = isListenerActive(l);
            Event event(kind);
            event.currentTarget_ = l->node_;
            bool claimed = false;
            if (kind == Event::Kind::TouchBegan) {
                if (!active || !l->onTouchBegan) continue;
                auto began = l->onTouchBegan;
                claimed = began(touch, &event);
                // The claim is what later lets the moved, ended and cancelled events of this touch
                // through to this listener.
                if (claimed) l->claimed_.push_back(touch);
            } else {
                auto it = std::find(l->claimed_.begin(), l->claimed_.end(), touch);
                if (it == l->claimed_.end()) continue;
                claimed = true;
                // The claim is dropped before the handler runs, and also when the listener is
                // inactive, because the touch is over. The iterator is not used after this point,
                // so the handler may change the claims.
                if (kind == Event::Kind::TouchEnded || kind == Event::Kind::TouchCancelled) l->claimed_.erase(it);
                // A paused or disabled listener misses the call, but its claim still counts for
                // swallowing below.
                if (active) {
                    std::function<void(Touch*, Event*)> fn =
                        kind == Event::Kind::TouchMoved   ? l->onTouchMoved
                        : kind == Event::Kind::TouchEnded ? l->onTouchEnded
                                                          : l->onTouchCancelled;
                    if (fn) fn(touch, &event);
                }
            }
            if (event.stopped_) stopped = true;
            if (claimed && l->swallow_) {
                // A swallowed touch leaves the list for the all-at-once phase, and the break keeps
                // it from the one-by-one listeners further down.
                remaining.erase(std::remove(remaining.begin(), remaining.end(), touch), remaining.end());
                break;
            }
        }
    }
    for (EventListener* l : oneByOne) l->release();

    if (!remaining.empty() && !stopped) {
        // Taken only now, so listeners added or removed by the one-by-one handlers are already
        // taken into account.
        std::vector<EventListener*> allAtOnce = orderedListeners(EventListener::Type::TouchAllAtOnce);
        for (EventListener* base : allAtOnce) {
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            if (!isListenerActive(l)) continue;
            Event event(kind);
            event.currentTarget_ = l->node_;
            std::function<void(const std::vector<Touch*>&, Event*)> fn =
                kind == Event::Kind::TouchBegan   ? l->onTouchesBegan
                : kind == Event::Kind::TouchMoved ? l->onTouchesMoved
                : kind == Event::Kind::TouchEnded ? l->onTouchesEnded
                                                  : l->onTouchesCancelled;
            if (fn) fn(remaining, &event);
            if (event.stopped_) break;
        }
        for (EventListener* l : allAtOnce) l->release();
    }
    if (--dispatching_ == 0) sweepRemoved();
}

static std::vector<Vec2> toDesign(const std::vector<Vec2>& px) {
    std::vector<Vec2> out;
    out.reserve(px.size());
    // Without a GL view the points are passed on unchanged.
    GLView* view = Director::getInstance()->getOpenGLView();
    for (const Vec2& p : px) out.push_back(view ? view->frameToDesign(p) : p);
    return out;
}

void EventDispatcher::handleTouchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    touchesBeganAt(ids, toDesign(px));
}
void EventDispatcher::handleTouchesMove(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    touchesMovedAt(ids, toDesign(px));
}
void EventDispatcher::handleTouchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    touchesEndedAt(ids, toDesign(px));
}
void EventDispatcher::handleTouchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& px) {
    touchesCancelledAt(ids, toDesign(px));
}

void EventDispatcher::touchesBeganAt(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    std::vector<Touch*> touches;
    // Ids and points are paired by position; whatever the longer list has beyond the shorter one
    // is ignored.
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        if (activeTouches_.count(ids[i])) continue;  // a second "began" for a finger already down
        Touch* t = Touch::create(ids[i], points[i]);
        // This reference belongs to the active map. It is given back after the ended or cancelled
        // dispatch, or by resetTouches.
        t->retain();
        activeTouches_[ids[i]] = t;
        touches.push_back(t);
    }
    dispatchTouches(Event::Kind::TouchBegan, touches);
}

// Moves the active touches of ids to their new points; with `finish` they also stop being active
// (the caller releases them after the dispatch).
static std::vector<Touch*> updateActive(std::map<int, Touch*>& active, const std::vector<int>& ids,
                                        const std::vector<Vec2>& points, bool finish) {
    std::vector<Touch*> touches;
    for (size_t i = 0; i < ids.size() && i < points.size(); ++i) {
        auto it = active.find(ids[i]);
        // Ids that are not down are skipped. With `finish` this also covers an id listed twice,
        // since the first occurrence has already been erased.
        if (it == active.end()) continue;
        it->second->moveTo(points[i]);
        touches.push_back(it->second);
        if (finish) active.erase(it);
    }
    return touches;
}

void EventDispatcher::touchesMovedAt(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    dispatchTouches(Event::Kind::TouchMoved, updateActive(activeTouches_, ids, points, false));
}

void EventDispatcher::touchesEndedAt(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    // The touches leave the map before the dispatch, so handlers no longer see them as active and
    // a resetTouches called from one cannot release them a second time. The map's reference passes
    // to this method, which gives it back once the handlers are done.
    std::vector<Touch*> touches = updateActive(activeTouches_, ids, points, true);
    dispatchTouches(Event::Kind::TouchEnded, touches);
    for (Touch* t : touches) t->release();
}

void EventDispatcher::touchesCancelledAt(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    std::vector<Touch*> touches = updateActive(activeTouches_, ids, points, true);
    dispatchTouches(Event::Kind::TouchCancelled, touches);
    for (Touch* t : touches) t->release();
}

void EventDispatcher::resetTouches() {
    // No cancelled event is sent; the touches are simply let go.
    for (auto& [id, t] : activeTouches_) t->release();
    activeTouches_.clear();
    // Claims are plain pointers to these touches, so they have to go together with them.
    for (EventListener* l : listeners_)
        if (l->type_ == EventListener::Type::TouchOneByOne) static_cast<EventListenerTouchOneByOne*>(l)->claimed_.clear();
}

}  // namespace engine
