/*
 * Drives composite actions through the running scene's action manager with fixed time steps and
 * checks on which frame each child starts, ends or fires. Most cases put a CallFunc or a move
 * inside a sequence, repeat, spawn or ease, run it on the fixture's node, and compare a log, a
 * counter or the node's state with values worked out from the step size. Small steps check exact
 * frames, and single large steps check that crossed children still run in order. The callbacks
 * capture locals by reference, so those locals must outlive the running action.
 */
#include <string>
#include <vector>

#include "ActionTestSupport.h"

using namespace engine;
using actiontest::ActionTest;
using actiontest::kFrame60;

namespace {

// Steps until the flag is set; the frame on which it was (1-based), or 0 if it never was.
int framesUntil(const bool& flag, float dt, int limit = 1000) {
    // The update comes before the test of the flag, so a callback that fires in the first update
    // gives 1. The limit keeps a callback that does not fire from hanging the test.
    for (int frame = 1; frame <= limit; ++frame) {
        Director::getInstance()->getActionManager()->update(dt);
        if (flag) return frame;
    }
    return 0;
}

}  // namespace

// The frame is the delay divided by the step, rounded up: 0.09 s at 1/60 s is 5.4 steps, so 6, and
// 0.3 s at 0.25 s is 1.2, so 2. Exact multiples must not slip to the next frame, and a zero delay
// still needs one update before the call.
TEST_F(ActionTest, DelayThenCallFiresOnTheFrameThatCrossesTheDelay) {
    struct Case {
        float dt, delay;
        int frame;
    } cases[] = {
        {kFrame60, 0.09f, 6}, {0.016f, 0.09f, 6}, {0.016f, 0.032f, 2}, {kFrame60, 0.5f, 30},
        {kFrame60, kFrame60, 1}, {0.016f, 0.016f, 1}, {kFrame60, 0.0f, 1},
        {0.1f, 0.3f, 3},  // 3 * 0.1f falls a hair short of 0.3f: the tolerance takes it
        {kFrame60, 1.0f, 60}, {0.25f, 0.3f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " delay " << c.delay);
        bool fired = false;
        node->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { fired = true; })));
        EXPECT_EQ(framesUntil(fired, c.dt), c.frame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, NestedAndRepeatedDelaysKeepExactFrames) {
    std::vector<int> firedAt;
    int frame = 0;
    // The callback reads frame by reference, which is why the loop below counts with this same
    // variable instead of declaring its own.
    auto mark = [&] { firedAt.push_back(frame); };
    node->runAction(Sequence::create(DelayTime::create(0.05f),
                                     Sequence::create(DelayTime::create(0.04f), CallFunc::create(mark))));
    // Each pass lasts 0.1 s, or six frames, giving 6, 12 and 18. The nested delays add up to 0.09
    // s, which is 5.4 frames, so that call also lands on frame 6.
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create(mark)), 3));
    for (frame = 1; frame <= 30; ++frame) step(kFrame60);
    EXPECT_EQ(firedAt, (std::vector<int>{6, 6, 12, 18}));
}

TEST_F(ActionTest, MoveDelayHideFrameByFrame) {
    node->runAction(Sequence::create(MoveTo::create(1, Vec2(100, 0)), DelayTime::create(0.5f), Hide::create()));
    // After 59 of 60 frames x is about 98.3, so the bounds catch a move that lands a frame early.
    // The next frame must give exactly 100, with no rounding left over.
    step(kFrame60, 59);
    EXPECT_LT(node->getPositionX(), 100);
    EXPECT_GT(node->getPositionX(), 98);
    step(kFrame60);  // 60
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_TRUE(node->isVisible());
    step(kFrame60, 29);  // 89
    EXPECT_TRUE(node->isVisible());
    step(kFrame60);  // 90
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, OneBigStepRunsEveryCrossedChildInOrderEachFinishingAtOne) {
    std::vector<std::string> log;
    // The log is captured by reference and the name by value, since the parameter is gone by the
    // time the action runs. Each update adds the name and its current value, so skipped or doubled
    // updates show up in the log.
    auto record = [&](const char* name) {
        return ActionFloat::create(0.3f, 0, 1, [&log, name](float v) { log.push_back(name + std::to_string(v)); });
    };
    node->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("a"); }),
        record("x"),
        MoveBy::create(0.5f, Vec2(10, 0)),
        CallFunc::create([&] { log.push_back("b@" + std::to_string(int(node->getPositionX()))); }),
        record("y"),
        DelayTime::create(0.2f),
        CallFunc::create([&] { log.push_back("c"); }),
    }));
    // The first step fires "a" and takes "x" a third of the way, 0.1 of 0.3 s. The second step is
    // longer than all that is left: "x" gets its final 1, the move ends before "b" reads 10, and
    // "y" is updated once, straight at 1.
    step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "x" + std::to_string(1.0f / 3)}));
    log.clear();
    step(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"x" + std::to_string(1.0f), "b@10", "y" + std::to_string(1.0f), "c"}));
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

TEST_F(ActionTest, SequenceOfInstantsRunsAllAtTheFirstStep) {
    std::vector<int> order;
    node->runAction(Sequence::create({CallFunc::create([&] { order.push_back(1); }), Hide::create(),
                                      CallFuncN::create([&](Node* n) { order.push_back(n->isVisible() ? -2 : 2); }),
                                      Place::create(Vec2(4, 5))}));
    step(kFrame60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getPosition(), Vec2(4, 5));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceAndSpawnSkipNullsAndRefuseEmptyLists) {
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{}), nullptr);
    // A list holding nothing but nulls counts as empty and gives null. Where real actions remain,
    // a null adds neither to the count nor to the duration, so 1 s and 2 s make 3 s.
    EXPECT_EQ(Sequence::create(std::vector<FiniteTimeAction*>{nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(std::vector<FiniteTimeAction*>{}), nullptr);
    Sequence* seq = Sequence::create({DelayTime::create(1), nullptr, DelayTime::create(2)});
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(seq->getActionCount(), 2u);
    EXPECT_FLOAT_EQ(seq->getDuration(), 3);
}

TEST_F(ActionTest, RepeatRunsTheCountAndEachRunFinishes) {
    for (int times : {-1, 0, 1, 3, 7}) {
        SCOPED_TRACE(times);
        int runs = 0;
        // A negative count acts as zero, both in the duration and in the number of runs.
        Repeat* repeat = Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++runs; })), times);
        EXPECT_FLOAT_EQ(repeat->getDuration(), 0.1f * std::max(times, 0));
        node->runAction(repeat);
        step(kFrame60);
        if (times <= 0) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u);  // done at once, nothing ran
        }
        // Seven runs of 0.1 s need 42 frames. The frames beyond that would expose a run too many.
        step(kFrame60, 100);
        EXPECT_EQ(runs, std::max(times, 0));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RepeatLandsOnEachRunsEndAndOneBigStepRunsThemAll) {
    node->runAction(Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4));
    // Each pass takes 15 frames and starts from where the last one ended, so the relative move
    // adds up to 4 * 10 = 40.
    step(kFrame60, 15);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    step(kFrame60, 45);
    EXPECT_EQ(node->getPosition(), Vec2(40, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 4));
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { calls += 10; })), 5));
    // One step covers both repeats: four calls add 1 each and five add 10 each, which makes 54.
    step(10.0f);
    EXPECT_EQ(calls, 54);
}

TEST_F(ActionTest, RepeatForeverKeepsItsRhythmAndNeverEnds) {
    int runs = 0;
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++runs; }))));
    // After 59 frames about 0.983 s have passed, so nine whole passes are done, and frame 60
    // completes the tenth. The 0.35 s step then brings the total to 1.35 s, or 13 passes with 0.05
    // s left over. That rest plus the next 0.05 s makes pass 14, which would be missed if the rest
    // were dropped.
    step(kFrame60, 59);
    EXPECT_EQ(runs, 9);
    step(kFrame60);
    EXPECT_EQ(runs, 10);
    step(0.35f);  // three more runs in one step, the rest carries over
    EXPECT_EQ(runs, 13);
    step(0.05f);
    EXPECT_EQ(runs, 14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1e30f);  // an absurd delta ends in bounded work
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpawnRunsSideBySideForTheLongestDuration) {
    bool called = false;
    Spawn* spawn = Spawn::create(MoveTo::create(1, Vec2(100, 0)), FadeTo::create(0.5f, 0),
                                 CallFunc::create([&] { called = true; }));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node->runAction(spawn);
    step(kFrame60);
    // An instant in a spawn fires on the first frame and does not wait for the longer children.
    EXPECT_TRUE(called);
    step(kFrame60, 29);
    // At 0.5 s the fade is complete while the move is halfway, at 50. The faded child must keep
    // its end state until the spawn finishes at 1 s.
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    step(kFrame60, 30);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SpeedScalesTime) {
    node->runAction(Speed::create(MoveBy::create(1, Vec2(60, 0)), 2));
    // At double speed the 1 s move takes 30 frames, so it must still be running after 29.
    step(kFrame60, 29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(kFrame60);
    EXPECT_EQ(node->getPosition(), Vec2(60, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TargetedActionMovesTheOtherNode) {
    Node* other = Node::create();
    scene->addChild(other);
    // The action is owned and stepped through node, but its effect goes to other. Without a target
    // no action is created.
    node->runAction(TargetedAction::create(other, MoveTo::create(0.5f, Vec2(5, 5))));
    step(kFrame60, 30);
    EXPECT_EQ(other->getPosition(), Vec2(5, 5));
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(TargetedAction::create(nullptr, MoveTo::create(1, Vec2())), nullptr);
}

TEST_F(ActionTest, ReverseOfSequenceRetracesAndCloneRunsTheSame) {
    Sequence* there = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), JumpBy::create(0.5f, Vec2(0, 20), 5, 1),
                                       BezierBy::create(0.5f, {Vec2(3, 9), Vec2(7, 9), Vec2(10, 0)}));
    Sequence* back = there->reverse();
    ASSERT_NE(back, nullptr);
    // The three children move by (10, 0), (0, 20) and (10, 0), so 90 frames end at (20, 20) and
    // the reversed half leads back to the start. A clone is run so that the forward half is a
    // separate object from the one that was reversed.
    node->runAction(Sequence::create(there->clone(), back));
    step(kFrame60, 90);
    EXPECT_NEAR(node->getPositionX(), 20, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-4);
    step(kFrame60, 90);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    // An absolute move has no reverse, and one such child makes the reverse of the whole sequence
    // null.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, Vec2()), MoveTo::create(1, Vec2()))->reverse(), nullptr);
}

TEST_F(ActionTest, ActionStartedByAnActionFirstStepsNextFrame) {
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(DelayTime::create(10));  // its entry is walked after this node's
    node->runAction(CallFunc::create([&] {
        node->runAction(MoveBy::create(1, Vec2(60, 0)));
        other->runAction(MoveBy::create(1, Vec2(60, 0)));
    }));
    step(kFrame60);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_EQ(other->getPosition(), Vec2(0, 0));
    step(kFrame60);
    // The first step of a new move covers 1/60 of 60 units, so exactly 1 here shows that neither
    // node got a step in the frame that started the moves.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-5);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-5);
}

TEST_F(ActionTest, OvershootingEaseOnASequenceMovesItsEndChildrenAndFiresInstantsOnce) {
    int calls = 0;
    float lowest = 0, highestAfterCall = 0;
    // The call sits at the start of one sequence and at the end of the other, the points that the
    // two eases overshoot. Passing such a point more than once must not repeat the call. The moves
    // use different axes, so both can run on one node and be measured apart.
    node->runAction(EaseBackIn::create(
        Sequence::create(CallFunc::create([&] { ++calls; }), MoveBy::create(1, Vec2(100, 0)))));
    node->runAction(EaseElasticOut::create(Sequence::create(MoveBy::create(1, Vec2(0, 100)), CallFunc::create([&] {
        ++calls;
        highestAfterCall = node->getPositionY();
    }))));
    for (int i = 0; i < 60; ++i) {
        step(kFrame60);
        lowest = std::min(lowest, node->getPositionX());
        // Both calls have happened by now, so the sequence under the elastic ease has passed its
        // end. The heights recorded from here on are its swing beyond 100.
        if (calls == 2) highestAfterCall = std::max(highestAfterCall, node->getPositionY());
    }
    EXPECT_EQ(calls, 2);
    EXPECT_LT(lowest, -5);             // backs up below the start
    EXPECT_GT(highestAfterCall, 101);  // still swings past the end after the call
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}
