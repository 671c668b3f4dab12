// A node removed, stopped or released from inside its own action's step must stay valid until the
// step ends and be freed after it (run under AddressSanitizer to catch any use after free).
#include <vector>

#include "ActionTestSupport.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::kFrame60;
using actiontest::ProbeNode;

namespace {

// A probe owned by the scene only (its creation reference drained).
ProbeNode* sceneOwnedProbe(Scene* scene) {
    ProbeNode* probe = ProbeNode::create();
    scene->addChild(probe);
    AutoreleasePool::instance().drain();
    return probe;
}

}  // namespace

TEST_F(ActionTest, CallFuncRemovingItsNodeFinishesTheStepThenFreesIt) {
    ProbeNode* probe = sceneOwnedProbe(scene);
    bool laterRan = false;
    probe->runAction(Sequence::create({CallFunc::create([probe] { probe->removeFromParent(); }),
                                       CallFuncN::create([&](Node* n) {
                                           n->setPosition(1, 1);  // still alive within the step
                                           laterRan = true;
                                       }),
                                       MoveBy::create(1, Vec2(10, 0))}));
    probe->runAction(MoveBy::create(1, Vec2(0, 10)));  // stopped by the clean-up before its turn
    step(kFrame60);
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(ProbeNode::destroyed, 1);
    EXPECT_EQ(manager()->getNumberOfRunningActionsInTarget(probe), 0u);  // pointer compared only
    step(kFrame60, 5);
}

TEST_F(ActionTest, RemoveSelfInASequence) {
    ProbeNode* probe = sceneOwnedProbe(scene);
    probe->runAction(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create()));
    step(kFrame60, 2);
    EXPECT_EQ(probe->getParent(), scene);
    step(kFrame60);
    EXPECT_EQ(ProbeNode::destroyed, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the fixture's node

    // Without clean-up the node keeps its other actions, paused while it is out of the scene.
    ProbeNode* kept = sceneOwnedProbe(scene);
    kept->retain();
    kept->runAction(RemoveSelf::create(false));
    kept->runAction(MoveBy::create(2 * kFrame60, Vec2(4, 0)));
    step(kFrame60);
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    step(kFrame60, 3);
    EXPECT_EQ(kept->getPosition(), Vec2(0, 0));
    scene->addChild(kept);
    kept->release();
    step(kFrame60, 2);
    EXPECT_EQ(kept->getPosition(), Vec2(4, 0));
}

TEST_F(ActionTest, CallFuncStoppingAllActionsOfItsNode) {
    node->runAction(MoveBy::create(1, Vec2(0, 60)));
    node->runAction(Sequence::create(CallFunc::create([this] { node->stopAllActions(); }), MoveBy::create(1, Vec2(60, 0))));
    node->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    step(kFrame60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 at = node->getPosition();
    step(kFrame60, 10);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(ActionTest, CallFuncReleasingTheLastReference) {
    ProbeNode* orphan = ProbeNode::create();
    orphan->retain();
    AutoreleasePool::instance().drain();  // only our reference left
    orphan->onEnter();                    // running without a parent
    orphan->runAction(Sequence::create({CallFunc::create([orphan] { orphan->release(); }),
                                        CallFuncN::create([](Node* n) { n->setScale(2); }),
                                        DelayTime::create(0.1f), Hide::create()}));
    step(kFrame60);
    EXPECT_EQ(ProbeNode::destroyed, 0);  // the manager still holds it for the rest of its actions
    EXPECT_EQ(orphan->getScale(), 2);
    step(kFrame60, 6);
    EXPECT_EQ(ProbeNode::destroyed, 1);  // freed with its last action
}

TEST_F(ActionTest, ActionRemovingOtherNodesThatHaveActions) {
    ProbeNode* before = sceneOwnedProbe(scene);
    ProbeNode* after = sceneOwnedProbe(scene);
    // Entries are walked in the order the nodes got their first action: one victim before the
    // remover, one after it.
    before->runAction(RepeatForever::create(MoveBy::create(1, Vec2(60, 0))));
    node->runAction(CallFunc::create([before, after] {
        before->removeFromParent();
        after->removeFromParent();
    }));
    after->runAction(RepeatForever::create(MoveBy::create(1, Vec2(60, 0))));
    bool afterMoved = false;
    after->runAction(CallFuncN::create([&](Node* n) { afterMoved = n->getPositionX() != 0; }));
    step(kFrame60);
    EXPECT_EQ(ProbeNode::destroyed, 2);
    EXPECT_FALSE(afterMoved);
    step(kFrame60, 3);
}

TEST_F(ActionTest, TargetedActionKeepsItsOtherNodeAlive) {
    ProbeNode* other = sceneOwnedProbe(scene);
    node->runAction(TargetedAction::create(other, Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                                                   MoveBy::create(0.1f, Vec2(5, 0)))));
    step(kFrame60);
    EXPECT_EQ(ProbeNode::destroyed, 0);
    step(kFrame60, 6);
    EXPECT_EQ(other->getPosition(), Vec2(5, 0));
    AutoreleasePool::instance().drain();
    EXPECT_EQ(ProbeNode::destroyed, 1);  // released with the action
}

TEST_F(ActionTest, SceneTornDownWhileActionsRun) {
    Node* parent = Node::create();
    scene->addChild(parent);
    for (int i = 0; i < 5; ++i) {
        ProbeNode* child = ProbeNode::create();
        parent->addChild(child);
        child->runAction(Sequence::create(MoveBy::create(1, Vec2(1, 1)), RemoveSelf::create()));
        // The first child's callback tears the whole branch down mid-walk.
        if (i == 0) child->runAction(CallFunc::create([parent] { parent->removeFromParent(); }));
    }
    AutoreleasePool::instance().drain();
    step(kFrame60);
    EXPECT_EQ(ProbeNode::destroyed, 5);
}
