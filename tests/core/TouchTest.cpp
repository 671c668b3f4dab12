/*
 * Drives the director's event dispatcher with made-up touches and custom events and records which
 * callbacks run and in what order. The fixture restarts the shared director for each test and puts
 * a fresh scene on it, and listeners are tied to nodes of that scene or given a fixed priority. A
 * touch is known by its id from began to ended or cancelled, so the tests finish each touch before
 * they reuse its id. Most callbacks write to locals of the test through captured references.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/EventDispatcher.h"

using namespace engine;

namespace {

struct TouchTest : ::testing::Test {
    Scene* scene = nullptr;
    // Fetched while the fixture is constructed, before SetUp calls end(), so the tests count on
    // the same dispatcher object serving after the restart.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    void SetUp() override {
        Director* d = Director::getInstance();
        // The director is a singleton: ending it first drops whatever an earlier test left, before
        // the new scene is run and taken through one frame.
        d->end();
        d->startAnimation();
        scene = Scene::create();
        d->runWithScene(scene);
        d->mainLoop(1 / 60.0f);
    }
    void TearDown() override { Director::getInstance()->end(); }

    Node* addNode(int z) {
        Node* n = Node::create();
        scene->addChild(n, z);
        return n;
    }
};

}  // namespace

TEST_F(TouchTest, TopDrawnListenerFirstAndSwallowingStopsTheRest) {
    std::vector<std::string> calls;
    Node* below = addNode(0);
    Node* above = addNode(5);
    auto* top = EventListenerTouchOneByOne::create();
    top->setSwallowTouches(true);
    top->onTouchBegan = [&](Touch* t, Event*) {
        calls.push_back("top-began");
        // The return value decides the claim: x = 50 is taken and, with swallowing on, goes no
        // further, while x = 500 is passed on.
        return t->getLocation().x < 100;  // claims only the left side
    };
    top->onTouchEnded = [&](Touch*, Event*) { calls.push_back("top-ended"); };
    auto* bottom = EventListenerTouchOneByOne::create();
    bottom->onTouchBegan = [&](Touch*, Event*) {
        calls.push_back("bottom-began");
        return true;
    };
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { calls.push_back("all-" + std::to_string(ts.size())); };
    // The lower listener is registered first on purpose, so the expected order can come only from
    // the nodes' z (5 above 0), not from registration.
    dispatcher->addEventListenerWithSceneGraphPriority(bottom, below);
    dispatcher->addEventListenerWithSceneGraphPriority(top, above);
    dispatcher->addEventListenerWithSceneGraphPriority(all, below);

    dispatcher->touchesBeganAt({1}, {Vec2(50, 50)});
    EXPECT_EQ(calls, (std::vector<std::string>{"top-began"}));
    calls.clear();
    dispatcher->touchesEndedAt({1}, {Vec2(50, 50)});
    EXPECT_EQ(calls, (std::vector<std::string>{"top-ended"}));
    calls.clear();

    // Not claimed by the top listener: reaches the bottom one and the all-at-once listener.
    dispatcher->touchesBeganAt({2}, {Vec2(500, 50)});
    EXPECT_EQ(calls, (std::vector<std::string>{"top-began", "bottom-began", "all-1"}));
    calls.clear();

    // Swallowing can be switched off at any time.
    dispatcher->touchesEndedAt({2}, {Vec2(500, 50)});
    // The top listener still claims the touch at x = 50, but the claim no longer keeps it from the
    // others.
    top->setSwallowTouches(false);
    dispatcher->touchesBeganAt({3}, {Vec2(50, 50)});
    EXPECT_EQ(calls, (std::vector<std::string>{"top-began", "bottom-began", "all-1"}));
    dispatcher->touchesEndedAt({3}, {Vec2(50, 50)});
}

TEST_F(TouchTest, PausedOrDetachedNodesGetNothingAndRemovalDuringDispatchIsSafe) {
    Node* n = addNode(0);
    int calls = 0;
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { ++calls; };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    // The listener belongs to the node, so pausing the node silences it without unregistering it.
    n->pause();
    dispatcher->touchesBeganAt({1}, {Vec2(1, 1)});
    dispatcher->touchesEndedAt({1}, {Vec2(1, 1)});
    EXPECT_EQ(calls, 0);
    n->resume();
    dispatcher->touchesBeganAt({1}, {Vec2(1, 1)});
    dispatcher->touchesEndedAt({1}, {Vec2(1, 1)});
    EXPECT_EQ(calls, 1);

    // A listener whose node removes itself while handling the touch.
    Node* self = addNode(1);
    auto* remover = EventListenerTouchAllAtOnce::create();
    remover->onTouchesBegan = [self](const std::vector<Touch*>&, Event*) { self->removeFromParent(); };
    dispatcher->addEventListenerWithSceneGraphPriority(remover, self);
    // The remover's node has the higher z and goes first. The listener on n must still get this
    // touch after the removal, which takes calls from 1 to 2.
    dispatcher->touchesBeganAt({2}, {Vec2(1, 1)});
    dispatcher->touchesEndedAt({2}, {Vec2(1, 1)});
    AutoreleasePool::instance().drain();
    EXPECT_EQ(calls, 2);
}

TEST_F(TouchTest, TouchesCarryStartPreviousAndLocation) {
    Node* n = addNode(0);
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchAllAtOnce::create();
    l->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) {
        // After the second move the start is still (10, 10), and the previous location is that of
        // the first move, (20, 10), not the start.
        seen = {ts[0]->getStartLocation(), ts[0]->getPreviousLocation(), ts[0]->getLocation()};
    };
    dispatcher->addEventListenerWithSceneGraphPriority(l, n);
    dispatcher->touchesBeganAt({4}, {Vec2(10, 10)});
    dispatcher->touchesMovedAt({4}, {Vec2(20, 10)});
    dispatcher->touchesMovedAt({4}, {Vec2(30, 15)});
    EXPECT_EQ(seen, (std::vector<Vec2>{Vec2(10, 10), Vec2(20, 10), Vec2(30, 15)}));
    EXPECT_EQ(dispatcher->activeTouchCount(), 1u);
    dispatcher->touchesCancelledAt({4}, {Vec2(30, 15)});
    EXPECT_EQ(dispatcher->activeTouchCount(), 0u);
}

TEST_F(TouchTest, ListenerRemovedAndAddedAgainDuringDispatchIsHeldOnce) {
    int bCalls = 0;
    // Declared ahead of a because a's callback captures it by reference. It is filled in below and
    // must be set before the first dispatch.
    EventListenerCustom* b = nullptr;
    bool readd = true;
    EventListenerCustom* a = dispatcher->addCustomEventListener("ping", [&](Event*) {
        if (!readd) return;
        // Cleared before the swap so that later dispatches leave b alone.
        readd = false;
        dispatcher->removeEventListener(b);
        dispatcher->addEventListenerWithFixedPriority(b, 2);
    });
    b = dispatcher->addCustomEventListener("ping", [&](Event*) { ++bCalls; });
    size_t before = dispatcher->listenerCount();

    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(bCalls, 1);
    EXPECT_EQ(dispatcher->listenerCount(), before);
    dispatcher->dispatchCustomEvent("ping");
    // If the dispatcher held b twice after the swap, this second dispatch would bring the count to
    // 3.
    EXPECT_EQ(bCalls, 2);

    dispatcher->removeEventListener(b);
    EXPECT_FALSE(b->isRegistered());
    EXPECT_EQ(dispatcher->listenerCount(), before - 1);
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(bCalls, 2);
    // The callback refers to locals of this test, so it leaves the shared dispatcher before they
    // go out of scope.
    dispatcher->removeEventListener(a);
}
