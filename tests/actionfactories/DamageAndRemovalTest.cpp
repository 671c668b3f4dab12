// Damaged action data builds harmless or null actions; actions that close or remove the very
// form or node running them finish their step cleanly (this program also runs under ASan/UBSan).
#include <gtest/gtest.h>

#include <string>

#include "FactoryFixture.h"
#include "support/TempDir.h"

using namespace facttest;
using cc::UIBase;
using engine::Vec2;

namespace {

// Pools: one int (5), one float (0.5), one 2-vector (10, 20), no 3-vectors, one string ("home").
const char* kDamaged = R"({"format":"qel.gameaction","version":1,
  "ints":[5],"floats":[0.5],"vec2":[[10,20]],"vec3":[],"strings":["home"],
  "actions":[
    {"id":1,"root":{"key":4,"params":[99,-3]}},
    {"id":2,"root":{"key":8,"params":[0,0]}},
    {"id":3,"root":{"key":46,"params":[7]}},
    {"id":4,"root":{"key":3,"params":[0]}},
    {"id":5,"root":{"key":0,"children":[5,"x",null]}},
    {"id":6,"root":{"key":0,"children":[{"key":999}]}},
    {"id":7,"root":{"key":32,"children":[{"key":4,"params":"nope"}]}},
    {"id":8,"root":{"key":12,"params":[9,1e12,"x",{}]}},
    {"id":9,"root":{"key":24,"params":[0,0]}},
    {"id":10,"root":{"key":58,"params":[0,0,0,0]}},
    {"id":11,"root":{"key":21,"params":[3,3]}},
    {"id":12,"root":{"key":"4","params":[0,0]}},
    {"id":"13","root":{"key":4}},
    {"id":14},
    {"id":15,"root":{"key":4,"params":[0,0]}}
  ]})";

struct Damage : FactoryTest {
    testing_support::TempDir dir;
    bool load(const std::string& text) {
        testing_support::writeFile(dir.file("gameaction.bin"), text);
        fwtest::useAssets(dir.path());
        return store->initWithFile("gameaction.bin");
    }
};

}  // namespace

TEST_F(Damage, IndicesThePoolsLackReadAsZeroOrEmpty) {
    ASSERT_TRUE(load(kDamaged));
    ui->runWithFormByName("home", 0);  // from the fixture data loaded at the scene's start
    UIBase* home = ui->getCurrentForm(0);
    engine::Node* n = node();
    n->setPosition({7, 7});
    n->setRotation(33);

    // Move to: no duration and no position in the pools: straight to (0, 0).
    ASSERT_TRUE(run(1, n));
    step();
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));
    // Rotate to: index 0 exists in the float pool but the 3-vector pool is empty: angle 0.
    ASSERT_TRUE(run(2, n));
    step(31);
    EXPECT_EQ(n->getRotation(), 0.0f);
    // Open a form named by a missing string: the empty name opens nothing.
    ASSERT_TRUE(run(3, n));
    step();
    EXPECT_EQ(ui->getCurrentForm(0), home);
    // A jump with an out-of-range index and non-number indices, a spline whose ten points all read
    // (0, 0), a blink of no time: all harmless.
    for (int id : {8, 9, 11}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(run(id, n));
        step(2);
        EXPECT_EQ(n->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(n->isVisible());
    }
    // Key 58 with every parameter missing: mode 0, form "" : nothing.
    ASSERT_TRUE(run(10, n));
    step();
    // A record without a usable key or id, or without a tree, is no action; a good one still is.
    for (int id : {12, 13, 14}) EXPECT_EQ(store->createAction(id), nullptr) << id;
    EXPECT_NE(store->createAction(15), nullptr);
}

TEST_F(Damage, MissingChildrenBuildNull) {
    ASSERT_TRUE(load(kDamaged));
    EXPECT_EQ(store->createAction(4), nullptr);  // repeat without a child
    EXPECT_EQ(store->createAction(5), nullptr);  // sequence of things that are not records
    EXPECT_EQ(store->createAction(6), nullptr);  // sequence of a key without a factory
    // The ease's child has a bad parameter list: the child still builds (a move of zeros).
    EXPECT_NE(store->createAction(7), nullptr);
    engine::Node* n = node();
    EXPECT_FALSE(run(4, n));
    EXPECT_FALSE(run(99, n));  // no such action
    EXPECT_EQ(store->runActionByNode(nullptr, 15, -1), nullptr);
}

TEST_F(Damage, TruncatedAndBrokenFilesLoadNothing) {
    const std::string good = kDamaged;
    for (size_t cut : {size_t(0), size_t(1), good.size() / 3, good.size() / 2, good.size() - 2}) {
        SCOPED_TRACE(cut);
        ASSERT_TRUE(load(good));
        EXPECT_FALSE(load(good.substr(0, cut)));
        EXPECT_EQ(store->actionCount(), 0u);
        EXPECT_EQ(store->createAction(15), nullptr);
        EXPECT_FALSE(run(15, node()));
        EXPECT_TRUE(store->hasActionCreater(4));  // the factories stay registered
    }
    EXPECT_FALSE(load(R"({"format":"qel.uiform","version":1,"actions":[]})"));  // another file's format
    EXPECT_FALSE(load(std::string("\x00\xff\xfe garbage", 12)));
    step();
}

TEST_F(Damage, DeepTreesEndAtTheDepthLimit) {
    std::string deep = R"({"format":"qel.gameaction","version":1,"floats":[1],"vec2":[[1,1]],"actions":[{"id":1,"root":)";
    const int depth = 200000;
    for (int i = 0; i < depth; ++i) deep += R"({"key":0,"children":[)";
    deep += R"({"key":5,"params":[0,0]})";
    for (int i = 0; i < depth; ++i) deep += "]}";
    deep += "}]}";
    load(deep);  // the JSON reader may refuse this depth; either way nothing breaks
    EXPECT_EQ(store->createAction(1), nullptr);
    step();
}

// --- actions that remove what runs them ------------------------------------------------------

TEST_F(FactoryTest, AFormThatClosesItselfFromItsOwnInActionRunsClean) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        UIBase* form = ui->runWithFormByName("selfclose", 0);  // in action: wait 0.1 s, close "selfclose", hide, show, move
        ASSERT_NE(form, nullptr);
        cc::LifeGuard alive = form->getLifeToken();
        step(6);
        EXPECT_EQ(ui->getFormByName("selfclose", 0), nullptr);
        EXPECT_EQ(ui->getCurrentForm(0), nullptr);
        step(2);
        EXPECT_TRUE(alive.expired());  // released once the step that closed it ended
    }
}

TEST_F(FactoryTest, ElementsThatCloseTheirOwnFormFinishTheirStep) {
    struct Case {
        int id;
        const char* what;
        bool popUp;  // run on a control of a pop-up "dialog", else of the main form "home"
    };
    const Case cases[] = {
        {126, "key 45 closes the main form of the element, then hide and move", false},
        {137, "key 54 closes the pop-up of the element by name, then hide and move", true},
        {138, "key 47 closes the pop-up of the element, then hide and move", true},
        {139, "key 53 removes the element, then hide and move", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIBase* form = c.popUp ? ui->popUpFormByName("dialog", false) : ui->runWithFormByName("home", 0);
        ASSERT_NE(form, nullptr);
        UIBase* button = form->findChildByName(form->getLayoutName(), "bt1");
        ASSERT_NE(button, nullptr);
        cc::LifeGuard formAlive = form->getLifeToken(), buttonAlive = button->getLifeToken();
        ASSERT_TRUE(run(c.id, button));
        step(10);
        if (c.id == 139) {
            EXPECT_TRUE(buttonAlive.expired());
            EXPECT_FALSE(formAlive.expired());
        } else {
            EXPECT_TRUE(formAlive.expired());
            EXPECT_TRUE(buttonAlive.expired());
        }
        EXPECT_TRUE(ui->getPopUpStack().empty());
    }
}

TEST_F(FactoryTest, PopUpsThatCloseAndRemoveThemselvesRunClean) {
    // In action: wait, close the target's pop-up (deferred), remove itself now, show.
    UIBase* pop = ui->popUpFormByName("popself", false);
    ASSERT_NE(pop, nullptr);
    cc::LifeGuard alive = pop->getLifeToken();
    step(4);
    EXPECT_EQ(ui->getPopUpForm("popself"), nullptr);
    step(2);
    EXPECT_TRUE(alive.expired());

    // A pop-up that moves, removes itself and would show again: out of the tree, its actions
    // gone, released.
    UIBase* dialog = ui->popUpFormByName("dialog", false);
    cc::LifeGuard dialogAlive = dialog->getLifeToken();
    ASSERT_TRUE(run(140, dialog));
    step(61);
    EXPECT_EQ(dialog->getParent(), nullptr);
    ui->removePopUpForm(dialog);
    step(2);
    EXPECT_TRUE(dialogAlive.expired());
}

TEST_F(FactoryTest, ActionsThatStartThemselvesTwiceStayBounded) {
    engine::Node* n = node();
    ASSERT_TRUE(run(store->getActionIdByName("forkBomb"), n));  // a spawn of two runs of itself
    for (int i = 0; i < 30; ++i) step();
    EXPECT_LE(n->getNumberOfRunningActions(), 2000u);
    n->removeFromParent();
    step(2);
}
