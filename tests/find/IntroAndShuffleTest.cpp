// The mission's entry: the intro once per mission name, the shuffle and its end in the main view
// with "find_tapgo", which starts the clock.
#include "FindTestSupport.h"

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindMissionReport.h"
#include "find/FindPokerSprite.h"
#include "find/FindScene.h"
#include "qelCore/ui/UIManager.h"
#include "shell/FindExternInterface.h"

namespace findtest {
namespace {

using Intro = FindTest;

// The second entry works only because the settings store outlives the first one. The intro's seen
// flag is a boolean saved under the mission name itself, "Spring Garden", and the second enter()
// finds it set.
TEST_F(Intro, TheFirstEntryOfAMissionShowsTheIntroAndTheNextGoesStraightToTheMainView) {
    ASSERT_TRUE(enter());
    auto* scene = dynamic_cast<FindScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(cc::UIManager::getInstance()->getCurrentForm(0), form());

    EXPECT_EQ(qel::reportFindMission().view, "intro");
    EXPECT_TRUE(control("or10")->isVisible());
    EXPECT_TRUE(control("or11")->isVisible());
    EXPECT_FALSE(control("or22")->isVisible());
    EXPECT_FALSE(control("or36")->isVisible());
    EXPECT_FALSE(control("or56")->isVisible());
    EXPECT_FALSE(form()->clockRunning);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("Spring Garden", false));
    // The hours string given to enter() is stored as text; "24" is that method's default argument.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("FindSceneCompleteTime", ""), "24");

    // Title, guide text with the mission name, the mission picture and three flipping target cards.
    EXPECT_EQ(textIn(control("or9")), "Garden Hunt");
    EXPECT_NE(textIn(control("or8")).find("Spring Garden"), std::string::npos) << textIn(control("or8"));
    EXPECT_EQ(control("or6")->getChildrenCount(), 1u);
    int cards = 0;
    // The holder may have other children besides the cards, so only nodes that really are
    // FindPokerSprite count towards the three.
    for (engine::Node* child : control("or11")->getChildren()) {
        auto* card = dynamic_cast<FindPokerSprite*>(child);
        if (!card) continue;
        ++cards;
        // The turning action may sit on the card node or on its front side. Adding both counts
        // checks that exactly one action drives the card, whichever node carries it.
        EXPECT_EQ(card->getNumberOfRunningActions() + card->frontSide()->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(card->getContentSize().width, card->backSide()->getContentSize().width);
    }
    EXPECT_EQ(cards, 3);
    // No countdown was started by the intro.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FSCountDownTime", 0), 0);

    // No countdown is stored yet, so this entry starts a full one: 24 * 3600 = 86400 s, shown as
    // "24:00:00".
    ASSERT_TRUE(enter());
    const qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_EQ(report.view, "main");
    EXPECT_EQ(report.clockText, "24:00:00");
    EXPECT_TRUE(report.clockRunning);
    EXPECT_EQ(report.countDown, 24 * 3600);
}

// The intro takes priority over the result. Although the picture comes back finished, no
// "findfinish" opens and the found count stays 0 while the intro flag is unset.
TEST_F(Intro, AnUnseenIntroIsShownEvenForAFinishedPictureAndSkipIntroSkipsIt) {
    setProgress("garden_fish", 1);
    ASSERT_TRUE(enterBack("garden_fish", true));
    EXPECT_EQ(qel::reportFindMission().view, "intro");
    EXPECT_EQ(popUp("findfinish"), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FindSceneFindNumImage", 0), 0);
    // The finished flag was handed over and cleared.
    EXPECT_FALSE(FindExternInterface::getInstance()->finished);

    // The entry above set the seen flag. It is deleted so that only the skipIntro argument can
    // lead to the main view.
    engine::UserDefault::getInstance()->deleteValueForKey("Spring Garden");
    ASSERT_TRUE(enter("24", true));
    EXPECT_EQ(qel::reportFindMission().view, "main");
    // Skipping leaves the flag unset, so a skipped intro does not count as seen.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("Spring Garden", false));
}

// The shuffle is followed by frame time: gathered at about 3 s, dealing at 7 s, over by 7.55 s.
// The three stepSeconds calls add up, so changing one shifts every later check.
TEST_F(Intro, TheShuffleGathersSpinsAndDealsThenOpensTheStartPopUpWithTheClockStopped) {
    ASSERT_TRUE(enter());
    // Read before the tap, because starting the shuffle moves the button again; the value is
    // compared at the end of the test.
    const float closeY = control("bt2")->getPositionY();
    tap(control("bt1"));
    FindForm* f = form();
    ASSERT_NE(f->cardLayer, nullptr);
    EXPECT_EQ(f->cardLayer->getChildrenCount(), 9u);
    EXPECT_FALSE(control("or11")->isVisible());
    // With its touch switched off, the start button cannot begin a second shuffle while this one
    // runs.
    EXPECT_FALSE(control("bt1")->isEnableUserTouch());
    EXPECT_EQ(qel::reportFindMission().view, "shuffle");

    // Three seconds in, every card has gathered on the centre cell (card 5 dealt there).
    const float side = (720 - 56) / 3.0f, pitch = side + 5;
    const float top = f->cardLayer->getContentSize().height;
    // With side = 664 / 3 = 221.33 and pitch = 226.33, the centre is x = 110.67 + 8 + 226.33 = 345
    // and y = top - 110.67 - 226.33 = top - 337. The 8-unit margin applies to x only.
    const engine::Vec2 centre(side / 2 + 8 + pitch, top - side / 2 - pitch);
    // The extra 0.05 s puts the check just past the 3 s mark, so it does not hang on the rounding
    // of single frames.
    stepSeconds(3.05f);
    for (int k = 1; k <= 9; ++k) {
        // Cards are found by tag, numbered from 1 to 9 and not from 0.
        engine::Node* card = f->cardLayer->getChildByTag(k);
        ASSERT_NE(card, nullptr);
        EXPECT_NEAR(card->getPositionX(), centre.x, 0.5f) << "card " << k;
        EXPECT_NEAR(card->getPositionY(), centre.y, 0.5f) << "card " << k;
    }
    // At 7 s the cards are being dealt back; at 7.5 s the ninth one ends the shuffle.
    stepSeconds(3.95f);
    EXPECT_EQ(f->cardLayer->getChildrenCount(), 9u);
    EXPECT_EQ(popUp("find_tapgo"), nullptr);
    stepSeconds(0.55f);
    // The shuffle's end empties the layer but keeps it, and the counter of finished flips is back
    // at zero.
    EXPECT_EQ(f->cardLayer->getChildrenCount(), 0u);
    EXPECT_EQ(f->flipDoneCount, 0);

    qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_EQ(report.view, "main");
    EXPECT_EQ(report.clockText, "24:00:00");
    // The full time is already on display here, yet nothing counts down until the pop-up is
    // confirmed.
    EXPECT_FALSE(report.clockRunning);
    ASSERT_NE(popUp("find_tapgo"), nullptr);
    const std::string text = textIn(popUpControl("find_tapgo", "tb3"));
    EXPECT_NE(text.find("Spring Garden"), std::string::npos) << text;
    EXPECT_NE(text.find("24 hours"), std::string::npos) << text;
    // The thumbnails are "or6" to "or8", and their tags 0 to 2 are the target's index.
    for (int i = 0; i < 3; ++i) {
        cc::UIBase* thumb = popUpControl("find_tapgo", "or" + std::to_string(6 + i));
        EXPECT_EQ(thumb->getTag(), i);
        EXPECT_EQ(thumb->getChildrenCount(), 1u);
    }
    // The intro and the shuffle's view build each moved the close button 40 units down from its
    // layout place (1230 on this frame).
    EXPECT_FLOAT_EQ(closeY, 1230 - 40);
    EXPECT_FLOAT_EQ(control("bt2")->getPositionY(), 1230 - 80);

    // The clock stands until "or4" starts it.
    stepSeconds(2);
    // The full 86400 s are already in the store before the clock starts, so a stored countdown
    // does not mean a running one.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("FSCountDownTime", 0), 24 * 3600);
    tap(popUpControl("find_tapgo", "or4"));
    step();
    EXPECT_EQ(popUp("find_tapgo"), nullptr);
    EXPECT_TRUE(f->clockRunning);
    // Both calls are needed: the wall clock supplies the second that passed, and the frames let
    // the mission notice it. One second leaves 86399 s, and the last tick becomes 1700000001.
    engine::advanceWallClock(1);
    stepSeconds(1);
    report = qel::reportFindMission();
    EXPECT_EQ(report.clockText, "23:59:59");
    EXPECT_EQ(report.countDown, 24 * 3600 - 1);
    EXPECT_EQ(report.lastTick, kStartSecond + 1);
}

using Poker = FindTest;

// open() takes its behaviour from the duration: 2 plays one turn and stops, while 3 is still
// running after 12 s.
TEST_F(Poker, TheCardOpensOnceForADurationOfTwoAndForeverOtherwise) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(scene);
    // The replaced scene becomes the running one with this frame; the cards' actions advance only
    // inside a running scene.
    step();
    // Both faces are required: create() returns null when either the back or the front is null.
    EXPECT_EQ(FindPokerSprite::create(nullptr, engine::Sprite::create()), nullptr);
    EXPECT_EQ(FindPokerSprite::create(engine::Node::create(), nullptr), nullptr);

    for (float duration : {2.0f, 3.0f}) {
        engine::Node* parent = engine::Node::create();
        scene->addChild(parent);
        engine::Node* back = engine::Node::create();
        parent->addChild(back);
        engine::Sprite* front = engine::Sprite::create();
        front->setContentSize(engine::Size(50, 80));
        FindPokerSprite* card = FindPokerSprite::create(back, front);
        ASSERT_NE(card, nullptr);
        parent->addChild(card);
        // The card treats its faces differently. The back is hidden but stays with its own parent,
        // while the front becomes the card's child under kFrontTag and gives the card its size.
        EXPECT_FALSE(back->isVisible());
        EXPECT_EQ(card->getChildByTag(FindPokerSprite::kFrontTag), front);
        EXPECT_EQ(card->getContentSize().height, 80);
        EXPECT_EQ(back->getParent(), parent);

        card->open(duration);
        // One turn takes 3 + 2 = 5 s, so 12 s is well past its end and an action still running
        // must be the endless kind.
        stepSeconds(12);
        // Once: 3 s of turning and a 2 s rest, then done with the front face up at its own size.
        EXPECT_EQ(front->getNumberOfRunningActions(), duration == 2.0f ? 0u : 1u) << duration;
        // Only the single turn comes to rest, so only there are the front's visibility and scale
        // settled values.
        if (duration == 2.0f) {
            EXPECT_TRUE(front->isVisible());
            EXPECT_FLOAT_EQ(front->getScaleX(), 1.0f);
        }
        // Removes this round's back and card together, so the next duration starts on an empty
        // scene.
        parent->removeFromParent();
    }
}

}  // namespace
}  // namespace findtest
