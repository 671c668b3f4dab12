// Forms, pop-ups, refresh events, lifetime tokens, element lookup and stamped templates.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/actions/ActionComposite.h"
#include "engine/input/EventListener.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UILabelFNT.h"
#include "qelCore/ui/controls/UIListView.h"

using namespace cc;
using fwtest::step;

namespace {

// A game form class, built the way the game's forms are.
class TestForm : public CreateSimpleT<TestForm, UICustomBase> {
public:
    explicit TestForm(CustomControlCreateFuncParameters&& p) {
        initWith(p);
        ++built;
    }
    static int built;
};
int TestForm::built = 0;

class InnerBox : public CreateSimpleT<InnerBox, UICustomBase> {
public:
    explicit InnerBox(CustomControlCreateFuncParameters&& p) { initWith(p); }
};

struct Forms : fwtest::FrameworkTest {
    void SetUp() override {
        FrameworkTest::SetUp();
        TestForm::built = 0;
        ui->registUICustomControlCreateFunc("main1", "main1", [](CustomControlCreateFuncParameters&& p) -> UIBase* {
            return TestForm::create(std::move(p));
        });
    }
    void TearDown() override {
        ui->registUICustomControlCreateFunc("main1", "main1", nullptr);
        ui->registUICustomControlCreateFunc("wrap", "inner", nullptr);
        FrameworkTest::TearDown();
    }
    engine::Node* popUpLayer() const {
        return ui->getUIRoot() ? ui->getUIRoot()->getChildByName("cc.PopUpLayer") : nullptr;
    }
};

}  // namespace

TEST_F(Forms, MainFormIsBuiltOnceAndReturnedByName) {
    UIBase* first = ui->runWithFormByName("main1", 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TestForm::built, 1);
    EXPECT_EQ(ui->runWithFormByName("main1", 0), first);
    EXPECT_EQ(TestForm::built, 1);
    EXPECT_EQ(ui->getCurrentForm(0), first);
    EXPECT_EQ(first->getScene(), scene);

    // Another form takes the layer; going back brings the same object, not a new build.
    UIBase* second = ui->runWithFormByName("main2", 0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(ui->runWithFormByName("main1", 0), first);
    EXPECT_EQ(TestForm::built, 1);
    EXPECT_EQ(second->getParent(), nullptr);
    EXPECT_EQ(ui->getFormByName("main2", 0), second);

    // Unknown names build nothing and change nothing.
    EXPECT_EQ(ui->runWithFormByName("nope", 0), nullptr);
    EXPECT_EQ(ui->getCurrentForm(0), first);

    // Forgotten forms are built again.
    ui->removeExistFormFromMapByName("main1", 0);
    EXPECT_EQ(ui->getFormByName("main1", 0), nullptr);
    EXPECT_EQ(ui->getCurrentForm(0), nullptr);
    first->removeFromParent();
    EXPECT_NE(ui->runWithFormByName("main1", 0), nullptr);
    EXPECT_EQ(TestForm::built, 2);
}

TEST_F(Forms, FormsFillTheScreenAndTheirControlsAreFoundByName) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getContentSize(), engine::Size(720, 1280));
    auto* back = form->findChildByName<UIButton*>("main1", "bt1");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getPosition(), engine::Vec2(60, 1220));
    EXPECT_NE(form->findChildByName<UIAniBox*>("main1", "or5"), nullptr);  // nested in "or4"
    EXPECT_EQ(form->findChildByName("main1", "tb1"), nullptr);              // a template is not built
    EXPECT_EQ(form->findChildByName("main2", "bt1"), nullptr);              // another layout's name
    EXPECT_EQ(form->findChildByName("main1", "missing"), nullptr);
    EXPECT_EQ(form->findChildByName<UIListView*>("main1", "bt1"), nullptr);  // the wrong class
    auto* label = form->findChildByName<UILabelFNT*>("main1", "tb3");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Hello");  // the layout's text key, localized
    label->setString(12);
    EXPECT_EQ(label->getString(), "12");
}

TEST_F(Forms, FindChildByNameIsDepthFirst) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    auto* list = form->findChildByName<UIListView*>("main1", "tb2");
    ASSERT_NE(list, nullptr);
    auto* a = ui->createUIControlByName<UIAniBox*>("main1", "tb1", true);
    auto* b = ui->createUIControlByName<UIAniBox*>("main1", "tb1", true);
    ASSERT_TRUE(a && b);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    // The first block's mark comes before the second's, and before later siblings of the list.
    EXPECT_EQ(form->findChildByName("main1", "bt3"), a->findChildByName("main1", "bt3"));
    EXPECT_NE(a->findChildByName("main1", "bt3"), b->findChildByName("main1", "bt3"));
}

TEST_F(Forms, StampedTemplatesAreIndependentCopies) {
    auto* a = ui->createUIControlByName<UIAniBox*>("main1", "tb1", true);
    auto* b = ui->createUIControlByName<UIAniBox*>("main1", "tb1", true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    a->retain();
    b->retain();
    auto* labelA = a->findChildByName<UILabelFNT*>("main1", "tb4");
    auto* labelB = b->findChildByName<UILabelFNT*>("main1", "tb4");
    ASSERT_TRUE(labelA && labelB);
    labelA->setString("7");
    a->setTag(7);
    a->findChildByName("main1", "bt3")->setVisible(false);
    EXPECT_EQ(labelB->getString(), "Bye");
    EXPECT_EQ(b->getTag(), -1);
    EXPECT_TRUE(b->findChildByName("main1", "bt3")->isVisible());
    // Without children, and for names the layout lacks.
    UIBase* bare = ui->createUIControlByName("main1", "tb1", false);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->findChildByName("main1", "bt3"), nullptr);
    EXPECT_EQ(ui->createUIControlByName("main1", "nothing"), nullptr);
    EXPECT_EQ(ui->createUIControlByName("nolayout", "tb1"), nullptr);
    // The copy keeps its data when the data files are loaded again.
    initSceneFramework(scene, true);
    EXPECT_EQ(a->getSourceData()->name, "tb1");
    a->release();
    b->release();
}

TEST_F(Forms, PopUpsStackAboveMainFormsAndCloseByName) {
    UIBase* main = ui->runWithFormByName("main1", 0);
    UIBase* p1 = ui->popUpFormByName("pop", false);
    UIBase* p2 = ui->popUpFormByName("pop2", false);
    UIBase* p3 = ui->popUpFormByName("pop", false);
    ASSERT_TRUE(main && p1 && p2 && p3);
    EXPECT_NE(p1, p3);  // each pop-up is built fresh
    EXPECT_EQ(ui->getPopUpStack().size(), 3u);
    EXPECT_EQ(ui->getPopUpForm("pop"), p3);  // the top-most of that name
    EXPECT_EQ(ui->getTopPopUpForm(), p3);
    // Above every main form: the pop-up layer sits over the main layers in the UI root.
    EXPECT_GT(popUpLayer()->getLocalZOrder(), main->getParent()->getLocalZOrder());
    EXPECT_GT(p3->getLocalZOrder(), p1->getLocalZOrder());

    engine::RefPtr<UIBase> keepP3(p3);  // to look at it after it left
    ui->removePopUpFormByName("pop");
    EXPECT_EQ(ui->getPopUpStack().size(), 2u);  // off the stack at once
    EXPECT_EQ(ui->getPopUpForm("pop"), p1);
    EXPECT_EQ(p3->getParent(), popUpLayer());  // still in the tree until the next tick
    step();
    EXPECT_EQ(p3->getParent(), nullptr);
    EXPECT_EQ(p1->getParent(), popUpLayer());

    // A name that is not open: nothing happens, now or later.
    ui->removePopUpFormByName("nothing-open");
    step();
    EXPECT_EQ(ui->getPopUpStack().size(), 2u);

    ui->removePopUpForm();  // the top pop-up
    EXPECT_EQ(ui->getTopPopUpForm(), p1);
    step();
    ui->removePopUpForm();
    ui->removePopUpForm();  // empty stack: nothing
    step();
    EXPECT_TRUE(ui->getPopUpStack().empty());
    EXPECT_EQ(popUpLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(ui->popUpFormByName("nope", false), nullptr);
}

TEST_F(Forms, GetFormByClassByFirstChildElseNull) {
    ui->registUICustomControlCreateFunc("wrap", "inner", [](CustomControlCreateFuncParameters&& p) -> UIBase* {
        return InnerBox::create(std::move(p));
    });
    ui->runWithFormByName("main1", 0);
    ui->popUpFormByName("wrap", false);
    ui->popUpFormByName("pop", false);
    // The container is of the asked class.
    EXPECT_NE(ui->getFormByName<TestForm*>("main1", 0), nullptr);
    // The container is a plain form; its first child is the asked class.
    auto* inner = ui->getPopUpForm<InnerBox*>("wrap");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getControlName(), "inner");
    EXPECT_NE(inner->findChildByName<UIButton*>("wrap", "deep"), nullptr);
    // Neither: null.
    EXPECT_EQ(ui->getPopUpForm<TestForm*>("pop"), nullptr);
    EXPECT_EQ(ui->getFormByName<InnerBox*>("main1", 0), nullptr);
    EXPECT_EQ(ui->getPopUpForm<InnerBox*>("closed"), nullptr);
    EXPECT_EQ(ui->getFormByName<TestForm*>("main1", 3), nullptr);
}

TEST_F(Forms, RefreshEventsRunOnceOnTheNextTick) {
    UIBase* a = ui->popUpFormByName("pop", false);
    UIBase* b = ui->popUpFormByName("pop2", false);
    std::vector<std::string> calls;
    ui->registerUIRefreshFunctionWithName("save", a, [&] { calls.push_back("a1"); });
    ui->registerUIRefreshFunctionWithName("save", a, [&] { calls.push_back("a2"); });  // not kept
    ui->registerUIRefreshFunctionWithName("save", b, [&] { calls.push_back("b"); });
    ui->registerUIRefreshFunctionWithName("other", a, [&] { calls.push_back("other"); });
    EXPECT_EQ(ui->refreshFunctionCount("save"), 2u);

    ui->callUIRefreshFunctionsWithName("save", true);
    ui->callUIRefreshFunctionsWithName("save", true);
    ui->callUIRefreshFunctionsWithName("save", true);
    EXPECT_TRUE(calls.empty());
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b"}));
    step();
    EXPECT_EQ(calls.size(), 2u);
    ui->callUIRefreshFunctionsWithName("unknown", true);  // nothing registered: harmless
    step();

    // Firing at once, and firing again after a run.
    ui->callUIRefreshFunctionsWithName("other", false);
    EXPECT_EQ(calls.back(), "other");
    ui->callUIRefreshFunctionsWithName("save", true);
    step();
    EXPECT_EQ(calls.size(), 5u);
}

TEST_F(Forms, RefreshFunctionsAreForgottenWhenTheOwnerLeaves) {
    UIBase* a = ui->popUpFormByName("pop", false);
    int runs = 0;
    ui->registerUIRefreshFunctionWithName("save", a, [&] { ++runs; });
    ui->callUIRefreshFunctionsWithName("save", true);
    ui->removePopUpFormByName("pop");  // leaves the tree on the same next tick
    step();
    step();
    EXPECT_EQ(ui->refreshFunctionCount("save"), 0u);
    ui->callUIRefreshFunctionsWithName("save", true);
    step();
    EXPECT_LE(runs, 1);
    // A fresh owner registers again; a scene start forgets everything.
    UIBase* c = ui->popUpFormByName("pop", false);
    ui->registerUIRefreshFunctionWithName("save", c, [&] { runs += 10; });
    ui->callUIRefreshFunctionsWithName("save", true);
    scene->init();  // the scene's own set-up clears the registries
    step();
    EXPECT_LT(runs, 10);
}

TEST_F(Forms, ClosuresHoldingAnExpiredTokenDoNothing) {
    UIBase* form = ui->popUpFormByName("pop", false);
    int runs = 0;
    auto later = guarded(form->getLifeToken(), [&](int n) { runs += n; });
    later(1);
    EXPECT_EQ(runs, 1);
    LifeGuard guard = form->getLifeToken();
    ui->removePopUpFormByName("pop");
    step(2);  // out of the tree and released
    EXPECT_TRUE(guard.expired());
    later(5);
    EXPECT_EQ(runs, 1);
}

TEST_F(Forms, TouchEndCallbacksRunForTapsOnVisibleEnabledElements) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    auto* back = form->findChildByName<UIButton*>("main1", "bt1");
    int taps = 0;
    UIBase* tapped = nullptr;
    back->setTouchEndCallback([&](UIBase* e) {
        ++taps;
        tapped = e;
    });
    step();
    fwtest::tap({60, 1220});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tapped, back);
    fwtest::tap({300, 1220});  // outside
    back->setEnableUserTouch(false);
    fwtest::tap({60, 1220});
    back->setEnableUserTouch(true);
    form->setEnableUserTouch(false);  // off above the button covers it too
    fwtest::tap({60, 1220});
    form->setEnableUserTouch(true);
    back->setVisible(false);
    fwtest::tap({60, 1220});
    back->setVisible(true);
    EXPECT_EQ(taps, 1);
    // A touch that ends outside is no tap.
    auto* d = engine::Director::getInstance()->getEventDispatcher();
    d->touchesBeganAt({1}, {{60, 1220}});
    d->touchesEndedAt({1}, {{400, 600}});
    EXPECT_EQ(taps, 1);
    fwtest::tap({60, 1220});
    EXPECT_EQ(taps, 2);
    // One callback may call another element's callback.
    auto copied = back->getTouchEndCallback();
    copied(back);
    EXPECT_EQ(taps, 3);
}

TEST_F(Forms, ModalPopUpsTakeTheTouchesBelowThem) {
    UIBase* form = ui->runWithFormByName("main1", 0);
    int taps = 0;
    form->findChildByName("main1", "bt1")->setTouchEndCallback([&](UIBase*) { ++taps; });
    UIBase* pop = ui->popUpFormByName("pop", false);
    int popTaps = 0;
    pop->findChildByName("pop", "bt2")->setTouchEndCallback([&](UIBase*) { ++popTaps; });
    step();
    fwtest::tap({60, 1220});
    EXPECT_EQ(taps, 0);
    fwtest::tap({360, 640});
    EXPECT_EQ(popTaps, 1);
    ui->removePopUpFormByName("pop");
    step();
    fwtest::tap({60, 1220});
    EXPECT_EQ(taps, 1);

    // The same form as a main form takes nothing from the scene under it.
    int sceneTouches = 0;
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<engine::Touch*>&, engine::Event*) { ++sceneTouches; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    ui->runWithFormByName("pop", 1);
    step();
    fwtest::tap({700, 700});  // a place without controls
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(Forms, InAndOutActionsOfTheFormData) {
    auto* store = LumenActionDataManager::getInstance();
    store->registActionCreaterFunc(22, [](const ActionData& d, const std::vector<engine::FiniteTimeAction*>&) {
        return engine::DelayTime::create(LumenActionDataManager::getInstance()->getFloatParam(d, 0));
    });
    UIBase* animated = ui->popUpFormByName("animated", false);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(animated->getNumberOfRunningActions(), 1u);  // the in action: a 0.5 s pause
    step(40);
    EXPECT_EQ(animated->getNumberOfRunningActions(), 0u);
    // With an out action the form runs it and stays; the data decides when it closes.
    animated->runOutAction();
    EXPECT_EQ(animated->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(ui->getTopPopUpForm(), animated);
    // Without one, a pop-up leaves the stack at once.
    UIBase* plain = ui->popUpFormByName("pop", false);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    plain->runOutAction();
    EXPECT_EQ(ui->getTopPopUpForm(), animated);
    store->registActionCreaterFunc(22, nullptr);
    // No factories for the data: the in action is skipped, the form still opens.
    EXPECT_NE(ui->popUpFormByName("animated", false), nullptr);
}

TEST_F(Forms, CustomControlsInsideALayout) {
    int built = 0;
    ui->registUICustomControlCreateFunc("wrap", "inner", [&](CustomControlCreateFuncParameters&& p) -> UIBase* {
        ++built;
        EXPECT_FALSE(p.isForm);
        EXPECT_EQ(p.layoutName, "wrap");
        return InnerBox::create(std::move(p));
    });
    UIBase* form = ui->runWithFormByName("wrap", 0);
    EXPECT_EQ(built, 1);
    auto* inner = form->findChildByName<InnerBox*>("wrap", "inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getPosition(), engine::Vec2(360, 640));
    EXPECT_EQ(inner->getContentSize(), engine::Size(100, 100));
    EXPECT_NE(inner->findChildByName("wrap", "deep"), nullptr);
    // Stamping the control builds the custom class too, with or without children.
    auto* stamp = ui->createUIControlByName<InnerBox*>("wrap", "inner", false);
    ASSERT_NE(stamp, nullptr);
    EXPECT_EQ(stamp->findChildByName("wrap", "deep"), nullptr);
    EXPECT_EQ(built, 2);
    // A creator that fails gives no control; the layout builds the rest.
    ui->registUICustomControlCreateFunc("wrap", "inner", [](CustomControlCreateFuncParameters&&) -> UIBase* { return nullptr; });
    UIBase* again = ui->popUpFormByName("wrap", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->findChildByName("wrap", "inner"), nullptr);
}
