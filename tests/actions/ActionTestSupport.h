#pragma once
// A running scene with one fresh node per test, and fixed frame steps through the action manager.
#include <gtest/gtest.h>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "support/RunningScene.h"

namespace actiontest {

constexpr float kFrame60 = 1.0f / 60.0f;

// A node that counts its destructions, to see when the manager lets go of it.
struct ProbeNode : engine::Node {
    static int destroyed;
    static ProbeNode* create() { return engine::createWithInit<ProbeNode>(); }
    ~ProbeNode() override { ++destroyed; }
};

class ActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = testing_support::runningScene();
        node = engine::Node::create();
        scene->addChild(node);
        ProbeNode::destroyed = 0;
    }

    void TearDown() override {
        manager()->removeAllActions();
        scene->removeAllChildren();
        engine::AutoreleasePool::instance().drain();
    }

    static engine::ActionManager* manager() { return engine::Director::getInstance()->getActionManager(); }
    static void step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) manager()->update(dt);
    }

    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

}  // namespace actiontest
