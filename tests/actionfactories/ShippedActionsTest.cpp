// The game's own action set (assets/uidata/actions.json): every documented action builds and
// ends where the form and control authors expect it to.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "FactoryFixture.h"

using namespace facttest;
using cc::UIBase;

namespace {

// The place of the target matters because several actions act on the pop-up around it:
// "closeButton" runs on a control inside "plain" and must close the whole pop-up.
enum class On { Node, PopUp, PopUpControl, MainForm };

// The order of the set-up matters. The base class first loads the fixture's forms, which supply
// "home" and "plain", and only then are the assets switched and the action store filled from the
// shipped file.
struct Shipped : FactoryTest {
    void SetUp() override {
        FactoryTest::SetUp();  // forms from the fixture set
        fwtest::useAssets(std::string(TEST_BUILD_ASSETS_DIR));
        ASSERT_TRUE(store->initWithFile("gameaction.bin"));  // actions from the shipped set
    }
};

}  // namespace

TEST_F(Shipped, EveryStandardActionEndsInItsRestingState) {
    using Check = std::function<bool(engine::Node*)>;
    const Check opaqueAtOrigin = [](engine::Node* n) {
        return n->getOpacity() == 255 && n->getPosition() == cc::UIScreen::visibleOrigin();
    };
    // This check ignores its node and asks the UI manager by name, so it holds only when no
    // "plain" pop-up is left open at all. Each case must therefore start with an empty stack.
    const Check closedPopUp = [this](engine::Node*) { return ui->getPopUpForm("plain") == nullptr; };
    const Check restScale = [](engine::Node* n) {
        return std::fabs(n->getScaleX() - 1) < 1e-4f && std::fabs(n->getScaleY() - 1) < 1e-4f;
    };
    const Check removed = [](engine::Node* n) { return n->getParent() == nullptr; };
    struct Case {
        const char* name;
        int id;
        On on;
        float seconds;
        Check ends;
        bool forever = false;
    };
    const Case cases[] = {
        {"popIn", 1, On::PopUp, 0.25f, opaqueAtOrigin},
        {"popOut", 2, On::PopUp, 0.2f, closedPopUp},
        {"formIn", 3, On::MainForm, 0.25f, [](engine::Node* n) { return n->getOpacity() == 255; }},
        {"formOut", 4, On::MainForm, 0.2f, [](engine::Node* n) { return n->getOpacity() == 0 && !n->isVisible(); }},
        {"slideUpIn", 5, On::PopUp, 0.3f, opaqueAtOrigin},
        {"slideDownOut", 6, On::PopUp, 0.25f, closedPopUp},
        {"panelZoomIn", 7, On::PopUpControl, 0.25f, restScale},
        {"buttonPress", 10, On::PopUpControl, 0.21f, restScale},
        {"closeButton", 11, On::PopUpControl, 0.14f, closedPopUp},
        {"pulse", 12, On::Node, 1.2f, restScale, true},
        {"shake", 13, On::Node, 0.3f, [](engine::Node* n) { return std::fabs(n->getRotation()) < 1e-4f; }},
        {"blinkHint", 14, On::Node, 0.9f, [](engine::Node* n) { return n->isVisible(); }},
        {"badgeIn", 15, On::Node, 0.4f, restScale},
        {"fadeOutRemove", 16, On::Node, 0.3f, removed},
        {"floatUpRemove", 17, On::Node, 0.6f, removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(store->getActionIdByName(c.name), c.id);
        engine::Node* target = nullptr;
        UIBase* pop = nullptr;
        switch (c.on) {
            case On::Node: target = node(); break;
            case On::MainForm: target = ui->runWithFormByName("home", 0); break;
            case On::PopUp: target = pop = ui->popUpFormByName("plain", false); break;
            case On::PopUpControl:
                pop = ui->popUpFormByName("plain", false);
                target = pop->findChildByName("plain", "or1");
                break;
        }
        ASSERT_NE(target, nullptr);
        // Some of these actions take the target out of the scene or close its form, which could
        // free it. The extra reference keeps it alive for the checks that follow.
        engine::RefPtr<engine::Node> keep(target);
        ASSERT_TRUE(run(c.id, target));
        // The end state must not hold after one frame. Otherwise an action that did nothing would
        // pass whenever its target already starts in the resting state.
        step(1);
        EXPECT_FALSE(c.ends(target)) << "in its resting state at once";
        // One frame has been spent above, so a 0.25 s action at 1/60 s gets the other 14 of its 15
        // frames.
        step(framesFor(c.seconds, 1.0f / 60.0f) - 1);
        EXPECT_TRUE(c.ends(target));
        EXPECT_EQ(target->getNumberOfRunningActions(), c.forever ? 1u : 0u);
        // The endless "pulse" has to be stopped by hand. A pop-up that its action left open is
        // removed next, and the two steps give the removal time to complete before the stack is
        // checked.
        target->stopAllActions();
        if (pop) ui->removePopUpFormByName("plain");
        step(2);
        ASSERT_TRUE(ui->getPopUpStack().empty());
    }
}
