// The control manager's deferred joystick and button states.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "qelCore/control/ControlManager.h"

using cc::ControlManager;
using fwtest::step;

namespace {
struct DeferredState : ::testing::Test {
    ControlManager* cm = ControlManager::getInstance();
    void SetUp() override {
        fwtest::startScene();
        cm->clear();
    }
    void TearDown() override { engine::Director::getInstance()->end(); }
};
}  // namespace

TEST_F(DeferredState, APressedButtonStateLastsOneTick) {
    // Two ticks after a press of state 2: state 2 false, state 3 false, state 4 true.
    cm->setButtonState(0, 3, true);
    step(2);
    cm->setButtonState(0, 2, true);
    EXPECT_FALSE(cm->getButtonState(0, 2));  // nothing before the next tick
    step();
    EXPECT_TRUE(cm->getButtonState(0, 2));
    EXPECT_FALSE(cm->getButtonState(0, 4));
    step();
    EXPECT_FALSE(cm->getButtonState(0, 2));
    EXPECT_FALSE(cm->getButtonState(0, 3));
    EXPECT_TRUE(cm->getButtonState(0, 4));
    // The next press clears state 4 at once.
    cm->setButtonState(0, 1, true);
    step();
    EXPECT_FALSE(cm->getButtonState(0, 4));
    EXPECT_TRUE(cm->getButtonState(0, 1));
    // Another state does not touch 3 and 4 on its second tick.
    cm->setButtonState(1, 1, true);
    step();
    EXPECT_TRUE(cm->getButtonState(1, 1));
    step();
    EXPECT_FALSE(cm->getButtonState(1, 1));
    EXPECT_FALSE(cm->getButtonState(1, 4));
    // A release is stored as it is, with no second step.
    cm->setButtonState(2, 0, false);
    step(2);
    EXPECT_FALSE(cm->getButtonState(2, 0));
}

TEST_F(DeferredState, APressedJoystickStateFallsBackAfterATick) {
    cm->setJoyState(3, 0, true, 0.5f, -1.0f);
    EXPECT_FALSE(cm->getJoyState(3, 0).pressed);
    step();
    cc::JoyState s = cm->getJoyState(3, 0);
    EXPECT_TRUE(s.pressed);
    EXPECT_FLOAT_EQ(s.x, 0.5f);
    EXPECT_FLOAT_EQ(s.y, -1.0f);
    step();
    s = cm->getJoyState(3, 0);
    EXPECT_FALSE(s.pressed);
    EXPECT_FLOAT_EQ(s.x, 0);
    EXPECT_FLOAT_EQ(s.y, 0);
    cm->setJoyState(3, 1, false, 0.2f, 0.3f);
    step(2);
    EXPECT_FLOAT_EQ(cm->getJoyState(3, 1).x, 0.2f);
}
