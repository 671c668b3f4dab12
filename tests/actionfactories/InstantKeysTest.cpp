// Keys 43 to 59: instant actions that call the game, open and close forms and pop-ups, and play
// sound, run on main forms, pop-ups and plain nodes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FactoryFixture.h"
#include "qelCore/sound/SoundManager.h"

using namespace facttest;
using cc::UIBase;
using engine::Vec2;

namespace {

// Counts the sound effects started in each frame: it runs after the actions of a frame and
// before the sound manager's own per-frame update forgets the counts.
struct SoundProbe {
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    std::map<std::string, int> started;

    SoundProbe() {
        sound->limitOn = true;
        sound->playLimit = 1000;
        sound->playCounts.clear();
        engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, -1, false, [this](float) {
            for (const auto& [file, n] : sound->playCounts) started[file] += n;
            sound->playCounts.clear();
        });
    }
    ~SoundProbe() {
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        sound->limitOn = false;
        sound->playLimit = 5;
    }
};

struct Instants : FactoryTest {
    UIBase* home = nullptr;
    void SetUp() override {
        FactoryTest::SetUp();
        home = ui->runWithFormByName("home", 0);
        ASSERT_NE(home, nullptr);
    }
    UIBase* child(UIBase* form, const char* name) const { return form->findChildByName(form->getLayoutName(), name); }
    int popUpCount(const std::string& name) const {
        int count = 0;
        for (const auto& p : ui->getPopUpStack()) count += p->getControlName() == name;
        return count;
    }
};

}  // namespace

TEST_F(Instants, Key43CallsTheGameCallbackWhenItIsSet) {
    engine::Node* n = node();
    ASSERT_TRUE(run(43, n));  // no callback: nothing
    step();
    std::vector<int> values;
    cc::LumenActionCreater::getInstance()->actionCallback = [&](int v) { values.push_back(v); };
    ASSERT_TRUE(run(43, n));
    EXPECT_TRUE(values.empty());  // it acts when it runs, not when it is built
    step();
    EXPECT_EQ(values, std::vector<int>{7});
}

TEST_F(Instants, Key44RunsAnotherGameActionOnTheTarget) {
    engine::Node* n = node();
    ASSERT_TRUE(run(44, n));  // runs "moveRight", a move by (50, 0) over 0.1 s
    step();
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    step(6);
    EXPECT_EQ(n->getPosition(), Vec2(50, 0));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Instants, Keys45And46CloseAndOpenMainForms) {
    engine::Node* n = node();
    ASSERT_TRUE(run(46, n));
    step();
    UIBase* second = ui->getCurrentForm(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getControlName(), "second");
    EXPECT_EQ(home->getParent(), nullptr);  // the layer holds one current form

    engine::RefPtr<UIBase> keep(second);
    ASSERT_TRUE(run(45, n));  // close "second"
    step();
    EXPECT_EQ(ui->getFormByName("second", 0), nullptr);
    EXPECT_EQ(ui->getCurrentForm(0), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_NE(ui->getFormByName("home", 0), nullptr);  // other forms stay known

    // Unknown names do nothing.
    ASSERT_TRUE(run(127, n));  // open "nope"
    step();
    EXPECT_EQ(ui->getCurrentForm(0), nullptr);
    cc::ActionData closeNothing{45, {}, {}};  // no name: the empty one, which no form has
    n->runAction(store->buildAction(closeNothing));
    step();
    EXPECT_NE(ui->getFormByName("home", 0), nullptr);
}

TEST_F(Instants, InstantsKeepTheParametersTheyWereBuiltWith) {
    engine::RefPtr<engine::FiniteTimeAction> open(store->createAction(46));
    ASSERT_TRUE(open);
    store->clear();  // the pools are gone
    node()->runAction(open.get());
    step();
    ASSERT_NE(ui->getCurrentForm(0), nullptr);
    EXPECT_EQ(ui->getCurrentForm(0)->getControlName(), "second");
}

TEST_F(Instants, Key47ClosesTheTargetsPopUpOrTheTopOne) {
    UIBase* dialog = ui->popUpFormByName("dialog", false);
    UIBase* plain = ui->popUpFormByName("plain", false);
    ASSERT_TRUE(dialog && plain);
    engine::RefPtr<UIBase> keep(dialog);
    ASSERT_TRUE(run(47, child(dialog, "bt1")));  // closes "dialog", though "plain" is on top
    step();
    EXPECT_EQ(popUpCount("dialog"), 0);
    EXPECT_EQ(ui->getTopPopUpForm(), plain);
    step();
    EXPECT_EQ(dialog->getParent(), nullptr);

    ASSERT_TRUE(run(47, node()));  // not a framework element: the top pop-up
    step();
    EXPECT_TRUE(ui->getPopUpStack().empty());
    ASSERT_TRUE(run(47, node()));  // nothing open: nothing
    step(2);
}

TEST_F(Instants, Key48RunsTheOutActionOfTheUpperPopUpOfTheTargetsName) {
    UIBase* lower = ui->popUpFormByName("dialog", false);
    UIBase* upper = ui->popUpFormByName("dialog", false);
    UIBase* plain = ui->popUpFormByName("plain", false);
    ASSERT_TRUE(lower && upper && plain);
    engine::RefPtr<UIBase> keepLower(lower), keepUpper(upper);
    UIBase* button = child(lower, "bt1");
    ASSERT_TRUE(run(48, button));
    step();
    // The upper one fades out (its out action); the lower one and the top "plain" do nothing.
    EXPECT_EQ(upper->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(lower->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    step(12);  // 0.2 s: the out action ends by closing its pop-up
    EXPECT_EQ(upper->getOpacity(), 0);
    EXPECT_EQ(lower->getOpacity(), 255);
    EXPECT_EQ(popUpCount("dialog"), 1);
    EXPECT_EQ(ui->getPopUpForm("dialog"), lower);
    step();
    EXPECT_EQ(upper->getParent(), nullptr);

    // An element of a form that is not open as a pop-up: nothing.
    ASSERT_TRUE(run(48, child(home, "bt1")));
    step();
    EXPECT_EQ(lower->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(ui->getPopUpStack().size(), 2u);
    // Not a framework element: the top pop-up's out action; "plain" has none, so it closes.
    ASSERT_TRUE(run(48, node()));
    step();
    EXPECT_EQ(ui->getTopPopUpForm(), lower);
}

TEST_F(Instants, Keys49And54OpenAndCloseAPopUpByName) {
    engine::Node* n = node();
    ASSERT_TRUE(run(49, n));
    step();
    UIBase* plain = ui->getPopUpForm("plain");
    ASSERT_NE(plain, nullptr);
    engine::RefPtr<UIBase> keep(plain);
    ui->popUpFormByName("dialog", false);
    ASSERT_TRUE(run(54, n));
    step();
    EXPECT_EQ(ui->getPopUpForm("plain"), nullptr);
    EXPECT_NE(ui->getPopUpForm("dialog"), nullptr);
    step();
    EXPECT_EQ(plain->getParent(), nullptr);
    ASSERT_TRUE(run(54, n));  // none open: nothing
    step();
    EXPECT_EQ(ui->getPopUpStack().size(), 1u);
}

TEST_F(Instants, Key55RunsTheOutActionOfTheTopMostPopUpOfAName) {
    engine::Node* n = node();
    ASSERT_TRUE(run(55, n));  // none open: nothing
    step();
    UIBase* lower = ui->popUpFormByName("dialog", false);
    UIBase* upper = ui->popUpFormByName("dialog", false);
    ui->popUpFormByName("plain", false);
    ASSERT_TRUE(run(55, n));
    step();
    EXPECT_EQ(upper->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(lower->getNumberOfRunningActions(), 0u);
    step(13);
    EXPECT_EQ(ui->getPopUpForm("dialog"), lower);
}

TEST_F(Instants, Keys50And51HideAndShowAnd59SetsTheZOrder) {
    engine::Node* n = node();
    ASSERT_TRUE(run(50, n));
    step();
    EXPECT_FALSE(n->isVisible());
    ASSERT_TRUE(run(51, n));
    step();
    EXPECT_TRUE(n->isVisible());
    ASSERT_TRUE(run(59, n));
    step();
    EXPECT_EQ(n->getLocalZOrder(), 7);
}

TEST_F(Instants, Key52PlaysASoundOnlyFromAVisibleTarget) {
    SoundProbe probe;
    engine::Node* n = node();
    ASSERT_TRUE(run(52, n));
    step();
    EXPECT_EQ(probe.started["sfx/tap.ogg"], 1);
    n->setVisible(false);
    ASSERT_TRUE(run(52, n));
    step();
    EXPECT_EQ(probe.started["sfx/tap.ogg"], 1);
}

TEST_F(Instants, Key53RemovesTheTargetAndTheRestOfTheStepStillFindsIt) {
    engine::Node* n = node();
    engine::RefPtr<engine::Node> watch(n);
    ASSERT_TRUE(run(53, n));
    step();
    EXPECT_EQ(n->getParent(), nullptr);
    // Move, remove itself, show, move on: the removal ends the node's actions.
    engine::Node* m = node();
    engine::RefPtr<engine::Node> watchM(m);
    ASSERT_TRUE(run(125, m));
    step(7);
    EXPECT_EQ(m->getParent(), nullptr);
    EXPECT_EQ(m->getPosition(), Vec2(10, 0));
    EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

TEST_F(Instants, Key56PlaysOrStopsMusicOnlyFromAVisibleTarget) {
    cc::SoundManager* sound = cc::SoundManager::getInstance();
    sound->setMusicStop();
    sound->playMusic("music/old.ogg");
    engine::Node* hidden = node();
    hidden->setVisible(false);
    ASSERT_TRUE(run(56, hidden));   // play "music/bgm.ogg"
    ASSERT_TRUE(run(129, hidden));  // stop
    step();
    EXPECT_EQ(sound->musicFile, "music/old.ogg");

    engine::Node* shown = node();
    ASSERT_TRUE(run(56, shown));
    step();
    EXPECT_EQ(sound->musicFile, "music/bgm.ogg");
    EXPECT_TRUE(sound->musicLoop);
    ASSERT_TRUE(run(129, shown));
    step();
    EXPECT_EQ(sound->musicFile, "");
}

TEST_F(Instants, Key57SwitchesTouchOnlyForZeroAndOne) {
    UIBase* button = child(home, "bt1");
    struct Case {
        int id;  // 57: p0 = 0, 130: 1, 131: 2
        bool before, after;
    };
    const Case cases[] = {{57, true, false}, {131, false, false}, {130, false, true}, {131, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(button->isEnableUserTouch(), c.before);
        ASSERT_TRUE(run(c.id, button));
        step();
        EXPECT_EQ(button->isEnableUserTouch(), c.after);
    }
    ASSERT_TRUE(run(57, node()));  // a plain node has no touch switch: nothing
    step();
}

TEST_F(Instants, Key58RunsAGameActionOnAChildOfAFormOrAPopUp) {
    UIBase* box = child(home, "or1");
    UIBase* lower = ui->popUpFormByName("dialog", false);
    UIBase* upper = ui->popUpFormByName("dialog", false);
    const Vec2 lowerStart = child(lower, "or1")->getPosition();
    engine::Node* n = node();
    struct Case {
        int id;
        const char* what;
        Vec2 homeMoved, upperMoved;
    };
    const Case cases[] = {
        {58, "mode 0: the main form", {50, 0}, {0, 0}},
        {132, "mode 1: the top-most pop-up of that name", {0, 0}, {50, 0}},
        {133, "mode 2: nothing", {0, 0}, {0, 0}},
        {134, "a form that is not open", {0, 0}, {0, 0}},
        {135, "a child the form lacks", {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec2 homeAt = box->getPosition(), upperAt = child(upper, "or1")->getPosition();
        ASSERT_TRUE(run(c.id, n));
        step(8);
        EXPECT_EQ(box->getPosition() - homeAt, c.homeMoved);
        EXPECT_EQ(child(upper, "or1")->getPosition() - upperAt, c.upperMoved);
        EXPECT_EQ(child(lower, "or1")->getPosition(), lowerStart);
    }
}
