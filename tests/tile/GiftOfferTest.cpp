// The gift offer of the colouring HUD: the 90 s check, the gift with its ring stepped tick by
// tick, the tap that asks for a rewarded video, the reward answered through the SDK bridge's
// queue, and the gift-box animation. Fingers go through the dispatcher in frame pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <climits>
#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"
#include "tile/GiftOffer.h"
#include "tile/MainForm.h"

using engine::JavaArgs;
using engine::Vec2;

namespace {

struct Gift : tiletest::HudFixture {
    void open(bool videoReady) {
        java->setBoolAnswer("hasRewardAd", videoReady);
        openWithHud("gift", {"1 1 2", "2 1 1"}, {"FF0000", "00FF00"});
    }
    bool giftShown() const { return control("or3")->isVisible(); }
    size_t events(const std::string& name) const {
        size_t n = 0;
        for (const auto& call : java->callsTo("trackEvent"))
            if (!call.args.empty() && call.args[0] == engine::JavaValue(name)) ++n;
        return n;
    }
    // A tap in frame pixels on the middle of a control where it is drawn now.
    void tapControl(const cc::UIBase* c) { touchAt(centreOf(c), 3); }
    // Waits until the next check: 89 s in whole seconds, then frames of 1/60 s up to 90 s.
    void waitForCheck() {
        stepBy(1.0f, 89);
        step(61);
    }
};

}  // namespace

TEST(GiftAmount, StaysWithinTwoToFourWithoutOverflow) {
    struct Case {
        long long value, max;
        int amount;
    };
    const Case cases[] = {
        {0, INT_MAX, 2},           {INT_MAX / 3, INT_MAX, 2}, {INT_MAX / 3 + 1, INT_MAX, 3}, {INT_MAX / 3 * 2 + 1, INT_MAX, 3}, {INT_MAX / 3 * 2 + 2, INT_MAX, 4},
        {INT_MAX - 1, INT_MAX, 4}, {INT_MAX, INT_MAX, 4},     {0, 32767, 2},                 {16383, 32767, 3},
        {32767, 32767, 4},         {-5, 32767, 2},            {1LL << 40, 32767, 4},         {7, 0, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(qel::giftAmountFor(c.value, c.max), c.amount) << c.value << " of " << c.max;
}

TEST(GiftSector, PointsRunFromTheStartAngleThroughTheSweep) {
    engine::RefPtr<engine::DrawNode> node(engine::DrawNode::create());
    const engine::Color4F black(0, 0, 0, 1);
    // A quarter clockwise from the top: the centre, (0, 50) ... (50, 0).
    qel::drawSector(node.get(), Vec2(0, 0), 50, 90, -90, black, 0, black, 100);
    const auto& vertices = node->getVertices();
    ASSERT_EQ(vertices.size(), 100u * 3);  // a fan of 102 points: 100 triangles
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : vertices) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(minX, 0, 1e-3);
    EXPECT_NEAR(maxX, 50, 1e-3);
    EXPECT_NEAR(minY, 0, 1e-3);
    EXPECT_NEAR(maxY, 50, 1e-3);
    // No sweep: nothing visible is filled; no segments: nothing at all.
    node->clear();
    qel::drawSector(node.get(), Vec2(0, 0), 50, 90, 0, black, 0, black, 0);
    EXPECT_TRUE(node->getVertices().empty());
}

TEST_F(Gift, NoVideoNoGift) {
    open(false);
    EXPECT_FALSE(giftShown());
    for (int check = 1; check <= 2; ++check) {
        waitForCheck();
        EXPECT_FALSE(giftShown()) << check;
        EXPECT_EQ(java->callsTo("hasRewardAd").size(), size_t(check));
    }
    EXPECT_EQ(events("color_pop_up"), 0u);
}

TEST_F(Gift, AHostThatPassesAWholeSuspendAsOneStepGetsOneCheckAtMost) {
    // A step measured by the wall clock across a device suspend: 1e6 s would be 11,111 checks.
    open(false);
    for (float suspend : {1e6f, 1e9f}) {
        java->clearCalls();
        stepBy(suspend);
        EXPECT_LE(java->callsTo("hasRewardAd").size(), 1u) << suspend;
        // The offer keeps its 90 s rhythm afterwards.
        java->clearCalls();
        waitForCheck();
        EXPECT_EQ(java->callsTo("hasRewardAd").size(), 1u) << suspend;
    }
    EXPECT_EQ(events("color_pop_up"), 0u);
}

TEST_F(Gift, AppearsAt90SecondsAndGoesWithItsRing) {
    open(true);
    const float layoutY = control("or3")->getPositionY();
    stepBy(1.0f, 89);
    step(50);
    EXPECT_FALSE(giftShown());
    step(11);
    ASSERT_TRUE(giftShown());
    EXPECT_EQ(events("color_pop_up"), 1u);
    const int amount = hud()->giftAmount;
    EXPECT_GE(amount, 2);
    EXPECT_LE(amount, 4);
    EXPECT_EQ(hud()->giftAmountLabel->getString(), "+" + std::to_string(amount));
    // Built once: the button moved to x 93, 100 units down; its own image hidden behind the ring.
    EXPECT_FLOAT_EQ(control("or3")->getPositionX(), 93);
    EXPECT_FLOAT_EQ(control("or3")->getPositionY(), layoutY - 100);
    EXPECT_FALSE(dynamic_cast<cc::UIAniBox*>(control("or3"))->getAnimationNode()->isVisible());
    ASSERT_TRUE(hud()->giftRing && hud()->giftRingStencil && hud()->giftBoosterIcon && hud()->giftAdIcon);

    // The ring: a tick every 0.016 s, 0.72 degrees each; empty after 500 ticks, 8 s.
    stepBy(qel::kGiftRingTickSeconds, 100);
    EXPECT_NEAR(qel::giftRingAngle(), -0.72f * 100, 0.72f * 1.5f);
    EXPECT_FALSE(hud()->giftRingStencil->getVertices().empty());
    stepBy(qel::kGiftRingTickSeconds, 397);
    EXPECT_TRUE(giftShown());
    stepBy(qel::kGiftRingTickSeconds, 5);
    EXPECT_FALSE(giftShown());
    EXPECT_LE(qel::giftRingAngle(), -360 + 1e-3);

    // The next check is 90 s after the ring ended, not after the last one; the button stays put.
    stepBy(1.0f, 88);
    EXPECT_FALSE(giftShown());
    int frames = 0;
    while (!giftShown() && frames < 180) {
        step();
        ++frames;
    }
    ASSERT_TRUE(giftShown());
    EXPECT_GT(frames, 60);  // more than 89 s after the ring ended
    EXPECT_LT(frames, 130);
    EXPECT_EQ(events("color_pop_up"), 2u);
    EXPECT_FLOAT_EQ(control("or3")->getPositionY(), layoutY - 100);
    EXPECT_NEAR(qel::giftRingAngle(), 0, 0.72f * 2);
}

TEST_F(Gift, TheClearedPartOfTheRingShowsNothingOfTheRing) {
    tiletest::FullFrameSurface full;
    open(true);
    hideHudAroundPicture(scene);
    control("or3")->setVisible(true);
    waitForCheck();
    ASSERT_TRUE(giftShown());
    // Half the ring cleared: the right half, clockwise from the top.
    stepBy(qel::kGiftRingTickSeconds, 250);
    ASSERT_FALSE(hud()->giftRing->getChildren().empty());
    const engine::Vec2 centre = hud()->giftRing->getParent()->convertToWorldSpace(hud()->giftRing->getPosition());
    const float scale = hud()->giftRing->getScale();
    const float drawnSweep = qel::giftRingAngle() - qel::kGiftRingStep;  // the stencil's last sector
    ASSERT_LT(drawnSweep, -150.0f);
    const engine::Rect area(centre.x - 60, centre.y - 60, 120, 120);
    const std::vector<engine::Color4B> shown = tiletest::framePixels(area);
    // The same frame without the ring's disc (the clipped sprite).
    engine::Node* clipper = hud()->giftRing->getChildren()[1];
    ASSERT_FALSE(clipper->getChildren().empty());
    clipper->getChildren()[0]->setVisible(false);
    stepBy(0.0f);
    const std::vector<engine::Color4B> bare = tiletest::framePixels(area);
    ASSERT_EQ(shown.size(), bare.size());
    int fringe = 0, probed = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 120; ++x) {
            const engine::Vec2 p(area.minX() + x + 0.5f - centre.x, area.minY() + y + 0.5f - centre.y);
            const float r = p.length() / scale;
            const float degrees = std::atan2(p.y, p.x) * 180.0f / float(M_PI);
            // Inside the cleared sweep, away from its two straight edges, from the face's rim out.
            if (r < 44 || r > 58 || degrees > 85 || degrees < 90 + drawnSweep + 5) continue;
            ++probed;
            const engine::Color4B a = shown[size_t(y) * 120 + size_t(x)], b = bare[size_t(y) * 120 + size_t(x)];
            if (a.r != b.r || a.g != b.g || a.b != b.b) ++fringe;
        }
    }
    EXPECT_GT(probed, 500);
    EXPECT_EQ(fringe, 0);
}

TEST_F(Gift, ATapAsksForTheVideoAndTheRewardGrantsTheAmountOfBoth) {
    open(true);
    waitForCheck();
    ASSERT_TRUE(giftShown());
    hud()->giftAmount = 3;
    const int wands = data->wandCount, bombs = data->bombCount;
    java->clearCalls();
    tapControl(control("or3"));
    EXPECT_FALSE(giftShown());
    EXPECT_EQ(events("color_pop_up_click"), 1u);
    ASSERT_EQ(java->callsTo("showRewardAd").size(), 1u);
    EXPECT_EQ(java->callsTo("showRewardAd")[0].args[0], engine::JavaValue("rewards"));

    // Not watched to the end: nothing.
    answerVideo(false);
    EXPECT_EQ(data->wandCount, wands);
    EXPECT_EQ(data->bombCount, bombs);

    // Watched: 3 of each, saved; the gift-box plays and the icons fly before the counts show.
    tapControl(control("or3"));  // hidden now: the tap reaches nothing
    EXPECT_EQ(java->callsTo("showRewardAd").size(), 1u);
    hud()->askForGift_(true);
    answerVideo(true);
    EXPECT_EQ(data->wandCount, wands + 3);
    EXPECT_EQ(data->bombCount, bombs + 3);
    EXPECT_EQ(hud()->giftAmount, 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("_w_d_", -1), wands + 3);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("_b_b_", -1), bombs + 3);
    EXPECT_TRUE(control("or5")->isVisible());
    EXPECT_FALSE(control("or9")->isVisible());
    EXPECT_EQ(labelText("or10"), std::to_string(wands));
    step(60);  // the gift-box animation has ended: the icons are on their way
    EXPECT_FALSE(control("or5")->isVisible());
    EXPECT_TRUE(control("or9")->isVisible());
    EXPECT_TRUE(control("or8")->isVisible());
    step(40);
    EXPECT_FALSE(control("or9")->isVisible());
    EXPECT_FALSE(control("or8")->isVisible());
    EXPECT_EQ(labelText("or10"), std::to_string(wands + 3));
    EXPECT_EQ(labelText("or11"), std::to_string(bombs + 3));
    // The icons went to their buttons.
    auto world = [](const cc::UIBase* c) { return c->getParent()->convertToWorldSpace(c->getPosition()); };
    EXPECT_LT(world(control("or9")).distance(world(control("or7"))), 0.5f);
    EXPECT_LT(world(control("or8")).distance(world(control("or6"))), 0.5f);

    // A second reward without a gift on screen: a random 2 to 4 of each.
    hud()->askForGift_(false);
    answerVideo(true);
    const int added = data->wandCount - (wands + 3);
    EXPECT_GE(added, 2);
    EXPECT_LE(added, 4);
    EXPECT_EQ(data->bombCount - (bombs + 3), added);
    // The gift-box animation runs again for it.
    EXPECT_TRUE(control("or5")->isVisible());
    step(100);
    EXPECT_EQ(labelText("or10"), std::to_string(data->wandCount));
}

TEST_F(Gift, ABoosterAtZeroTakesTheAmountShown) {
    open(true);
    waitForCheck();
    ASSERT_TRUE(giftShown());
    hud()->giftAmount = 4;
    data->wandCount = 0;
    hud()->onItemUsed(1);
    tapControl(control("or7"));
    answerVideo(true);
    EXPECT_EQ(data->wandCount, 4);
    EXPECT_EQ(hud()->giftAmount, 0);
}

TEST_F(Gift, CompletionStopsTheCheckAndARestartStartsItAgain) {
    open(true);
    hud()->onStartCompletedGame();
    waitForCheck();
    EXPECT_FALSE(giftShown());
    EXPECT_TRUE(java->callsTo("hasRewardAd").empty());
    hud()->onRestart();
    java->clearCalls();
    hud()->runCheckGiftAction_();
    waitForCheck();
    EXPECT_TRUE(giftShown());
}

TEST_F(Gift, ARewardAfterTheHudHasGoneDoesNothing) {
    open(true);
    waitForCheck();
    hud()->askForGift_(true);
    const int wands = data->wandCount;
    scene->clearScene();  // the HUD goes with the UI root
    step(2);
    ASSERT_EQ(data->mainForm, nullptr);
    answerVideo(true);
    EXPECT_EQ(data->wandCount, wands);
}
