// The colouring HUD: its layout, the palette blocks and selection, finished colours, the wrong-tile
// counter and finder, the booster buttons with their first-use pop-up and the rewarded video at
// 0, the completion panel, restart and the back button. Buttons are pressed by touches on the
// screen where they are drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TileTestSupport.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/SceneCommonDataManager.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UILabelFNT.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

using engine::JavaArgs;

namespace {

// 2 rows of 3 cells: colour 1 has three tiles, 2 two, 3 one (file cell (r, c) is grid place
// (r + 6, c + 5)).
const std::vector<std::string> kRows = {"1 1 2", "2 3 1"};
const std::vector<std::string> kColours = {"FF0000", "00FF00", "0000FF"};

struct Hud : tiletest::HudFixture {
    void open(const std::vector<std::string>& rows = kRows, const std::vector<std::string>& colours = kColours) {
        openWithHud(nextSaveName("h"), rows, colours);
    }
    cc::UIBase* block(int colour) const { return hud()->getColourBlock(colour); }
    static cc::UIAniBox* markOf(cc::UIBase* b) { return b->findChildByName<cc::UIAniBox*>("game", "bt3"); }
    static cc::UIBase* numberOf(cc::UIBase* b) { return b->findChildByName("game", "tb3"); }
    static int actionOf(cc::UIBase* box) {
        auto* ani = dynamic_cast<cc::UIAniBox*>(box);
        return ani && ani->getAniPlayer() ? ani->getAniPlayer()->getActionID() : -1;
    }
    // The position a control has in the layout data (the frame is 720 x 1280, so no alignment).
    engine::Vec2 layoutPosition(const char* name) const { return control(name)->getSourceData()->position; }
    size_t callsTo(const char* method) const { return java->callsTo(method).size(); }
    // Colours file cell (r, c) with colour k, chosen in the palette bar when it is not chosen yet.
    void colourFileCell(int k, int r, int c) {
        if (hud()->getSelectedColour() != k) press(block(k));
        ASSERT_EQ(scene->selectedColour, k);
        ASSERT_TRUE(scene->clickTile(worldOf(scene, r + 6, c + 5)));
    }
};

}  // namespace

// ---- layout and construction ------------------------------------------------------------------------

TEST_F(Hud, LayoutCarriesEveryControlOfItsKind) {
    open();
    struct Want {
        const char* name;
        bool (*kind)(cc::UIBase*);
    };
    auto button = [](cc::UIBase* c) { return dynamic_cast<cc::UIButton*>(c) != nullptr; };
    auto aniBox = [](cc::UIBase* c) { return dynamic_cast<cc::UIAniBox*>(c) != nullptr; };
    auto fntLabel = [](cc::UIBase* c) { return dynamic_cast<cc::UILabelFNT*>(c) != nullptr; };
    auto label = [](cc::UIBase* c) { return dynamic_cast<cc::UILabelBase*>(c) != nullptr; };
    auto list = [](cc::UIBase* c) { return dynamic_cast<cc::UIListView*>(c) != nullptr; };
    auto any = [](cc::UIBase*) { return true; };
    const Want wants[] = {
        {"bt1", button},  {"or3", button},   {"or4", any},     {"tb2", list},    {"or5", aniBox},
        {"or6", button},  {"or7", button},   {"or8", any},     {"or9", any},     {"or10", fntLabel},
        {"or11", fntLabel}, {"or14", any},   {"or15", button}, {"or16", button}, {"or17", button},
        {"or23", any},    {"or26", button},  {"or27", any},    {"or34", button}, {"or36", any},
        {"or37", label},  {"or38", button},
    };
    for (const Want& want : wants) {
        cc::UIBase* c = control(want.name);
        ASSERT_NE(c, nullptr) << want.name;
        EXPECT_TRUE(want.kind(c)) << want.name;
    }
    EXPECT_EQ(hud()->backButton, control("bt1"));
    // The block, texture panel and texture row templates are not built with the form.
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::UIAniBox* stamped = ui->createUIControlByName<cc::UIAniBox*>("game", "tb1", true);
    ASSERT_NE(stamped, nullptr);
    EXPECT_NE(markOf(stamped), nullptr);
    EXPECT_NE(dynamic_cast<cc::UILabelFNT*>(numberOf(stamped)), nullptr);
    for (const char* name : {"or29", "or31"}) EXPECT_NE(ui->createUIControlByName("game", name, true), nullptr) << name;
    // The pop-up "item" has its animation box and its button.
    cc::UIBase* intro = ui->popUpFormByName("item", false);
    ASSERT_NE(intro, nullptr);
    EXPECT_NE(intro->findChildByName<cc::UIAniBox*>("item", "or2"), nullptr);
    EXPECT_NE(intro->findChildByName<cc::UIButton*>("item", "or3"), nullptr);
    // Their images are among the assets: every animation the HUD plays is in the scene data.
    for (const char* animation : {"blockMark", "wandButton", "bombButton", "finder", "wand", "Bom", "texBadge", "giftBox"})
        EXPECT_NE(cc::SceneCommonDataManager::getInstance()->getAnimationByName(animation), nullptr) << animation;
}

TEST_F(Hud, ConstructionReadsTheActionsAndSetsTheControlsUp) {
    open();
    qel::MainForm* form = hud();
    // Action ids: the second entry of field k of editor table 0, element 0.
    cc::EditorDataManager* editor = cc::EditorDataManager::getInstance();
    const std::pair<int, int> fields[] = {
        {0, form->blockNormalAction}, {1, form->blockSelectedAction}, {2, form->blockDoneAction},
        {4, form->bombReadyAction},   {5, form->wandReadyAction},     {6, form->bombEmptyAction},
        {7, form->wandEmptyAction},   {15, form->adBadgeAction},      {16, form->goldBadgeAction},
    };
    for (const auto& [field, action] : fields) {
        const std::vector<int> cell = editor->getVector<int>(0, 0, field);
        ASSERT_EQ(cell.size(), 2u) << field;
        EXPECT_EQ(action, cell[1]) << field;
    }
    // The empty and ready states differ, or the buttons would not show the "AD" state.
    EXPECT_NE(form->wandReadyAction, form->wandEmptyAction);
    EXPECT_NE(form->bombReadyAction, form->bombEmptyAction);

    EXPECT_FALSE(control("or26")->isVisible());
    EXPECT_FALSE(control("or26")->isEnableUserTouch());
    for (const char* hidden : {"or5", "or8", "or9", "or3"}) EXPECT_FALSE(control(hidden)->isVisible()) << hidden;
    EXPECT_EQ(form->wandIconHome, control("or9")->getPosition());
    EXPECT_EQ(form->bombIconHome, control("or8")->getPosition());
    // Back 40 units below its layout place; the completion panel shown but 300 below (the enter
    // handler).
    EXPECT_EQ(control("bt1")->getPositionY(), layoutPosition("bt1").y - 40);
    EXPECT_TRUE(control("or14")->isVisible());
    EXPECT_EQ(control("or14")->getPositionY(), layoutPosition("or14").y - 300);
    // Both booster buttons show their counts.
    EXPECT_EQ(labelText("or10"), "5");
    EXPECT_EQ(labelText("or11"), "5");
    EXPECT_EQ(actionOf(control("or7")), form->wandReadyAction);
    EXPECT_EQ(actionOf(control("or6")), form->bombReadyAction);
    EXPECT_TRUE(form->texturePanelClosed);
    EXPECT_EQ(qel::MainForm::textureList.size(), size_t(qel::TexManager::kTextureCount));
}

// ---- palette ------------------------------------------------------------------------------------------

TEST_F(Hud, PaletteGivesOneBlockPerColourInAscendingOrder) {
    open();
    auto* list = dynamic_cast<cc::UIListView*>(control("tb2"));
    ASSERT_EQ(list->getItems().size(), 3u);
    ASSERT_EQ(hud()->colourBlocks.size(), 3u);
    for (int k = 1; k <= 3; ++k) {
        cc::UIBase* b = list->getItems()[size_t(k - 1)];
        EXPECT_EQ(b, block(k));
        EXPECT_EQ(b->getTag(), k);
        EXPECT_FALSE(b->isSwallowTouches());
        EXPECT_EQ(dynamic_cast<cc::UIAniBox*>(b)->getAnimationNode()->getColor(), scene->palette[size_t(k)]);
        EXPECT_EQ(dynamic_cast<cc::UILabelBase*>(numberOf(b))->getString(), std::to_string(k));
    }
    // A palette of one entry gives no block.
    hud()->createColorBlocks({engine::Color3B(1, 2, 3)});
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(hud()->colourBlocks.empty());
}

TEST_F(Hud, LightColoursGetABlackNumberAndABlackDoneMark) {
    open();
    // r + g + b: 733 keeps the layout's (white) number and gets a white done mark; 734 gets black.
    hud()->createColorBlocks({engine::Color3B(0, 0, 0), engine::Color3B(255, 255, 223), engine::Color3B(255, 255, 224)});
    const engine::Color3B white(255, 255, 255), black(0, 0, 0);
    EXPECT_EQ(numberOf(block(1))->getColor(), white);
    EXPECT_EQ(numberOf(block(2))->getColor(), black);
    hud()->setColorDone(1);
    hud()->setColorDone(2);
    for (int k : {1, 2}) {
        EXPECT_EQ(actionOf(markOf(block(k))), hud()->blockDoneAction);
        EXPECT_FALSE(numberOf(block(k))->isVisible());
        EXPECT_FALSE(block(k)->isEnableUserTouch());
    }
    EXPECT_EQ(markOf(block(1))->getColor(), white);
    EXPECT_EQ(markOf(block(2))->getColor(), black);
}

TEST_F(Hud, TheBannerRaisesThePaletteAndBoosterBarsOnce) {
    for (bool banner : {true, false}) {
        SCOPED_TRACE(banner);
        data->hasAd = banner;
        open();
        const float raise = banner ? 96.0f : 0.0f;
        EXPECT_EQ(control("or4")->getPositionY(), layoutPosition("or4").y + raise);
        EXPECT_EQ(control("or23")->getPositionY(), layoutPosition("or23").y + raise);
        hud()->createColorBlocks(scene->palette);
        EXPECT_EQ(control("or4")->getPositionY(), layoutPosition("or4").y + raise);
    }
}

// ---- selection ----------------------------------------------------------------------------------------

TEST_F(Hud, TappingABlockSelectsItsColourAndDisarmsTheBoosters) {
    open();
    qel::MainForm* form = hud();
    EXPECT_EQ(scene->selectedColour, 1);  // the restore selected the first open colour
    EXPECT_EQ(form->selectedBlock, block(1));
    scene->useWand(true);
    scene->useBoom(true);

    press(block(2));
    EXPECT_EQ(form->selectedBlock, block(2));
    EXPECT_EQ(form->getSelectedColour(), 2);
    EXPECT_EQ(scene->selectedColour, 2);
    EXPECT_FALSE(scene->wandArmed);
    EXPECT_FALSE(scene->bombArmed);
    EXPECT_EQ(actionOf(markOf(block(2))), form->blockSelectedAction);
    EXPECT_EQ(markOf(block(2))->getColor(), scene->palette[2]);
    EXPECT_FLOAT_EQ(numberOf(block(2))->getScale(), 1.4f);
    // The block selected before is plain again.
    EXPECT_EQ(actionOf(markOf(block(1))), form->blockNormalAction);
    EXPECT_EQ(markOf(block(1))->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_FLOAT_EQ(numberOf(block(1))->getScale(), 1.0f);
}

TEST_F(Hud, SetSelectedColorBlockPicksTheFirstOpenColourAndScrollsToIt) {
    // Twelve colours: more blocks than the bar shows.
    std::vector<std::string> colours;
    std::string row;
    for (int k = 1; k <= 12; ++k) {
        colours.push_back("40" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "80");
        row += std::to_string(k) + " ";
    }
    open({row}, colours);
    auto* list = dynamic_cast<cc::UIListView*>(control("tb2"));
    EXPECT_EQ(list->getScrollOffset(), 0.0f);
    // Colours 1 to 9 finished (their counts, as the scene keeps them in the game data).
    for (int k = 1; k <= 9; ++k) data->colourDoneCounts[k] = data->colourTotalCounts[k];
    hud()->setSelectedColorBlock();
    EXPECT_EQ(hud()->getSelectedColour(), 10);
    EXPECT_EQ(scene->selectedColour, 10);
    step(70);  // the scroll takes 1 s
    EXPECT_GT(list->getScrollOffset(), 0.0f);

    // Every colour finished: nothing changes.
    for (int k = 1; k <= 12; ++k) data->colourDoneCounts[k] = data->colourTotalCounts[k];
    hud()->setSelectedColorBlock();
    EXPECT_EQ(hud()->getSelectedColour(), 10);
}

TEST_F(Hud, FinishingColoursMovesTheSelectionAndLocksTheirBlocks) {
    open();
    EXPECT_EQ(hud()->getSelectedColour(), 1);
    // Colour 3 has one tile: finishing the selected colour selects the first open one, 1.
    colourFileCell(3, 1, 1);
    EXPECT_EQ(hud()->getSelectedColour(), 1);
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_EQ(actionOf(markOf(block(3))), hud()->blockDoneAction);
    colourFileCell(1, 0, 0);
    colourFileCell(1, 0, 1);
    colourFileCell(1, 1, 2);
    // The next open colour is 2.
    EXPECT_EQ(hud()->getSelectedColour(), 2);
    EXPECT_EQ(scene->selectedColour, 2);
    EXPECT_EQ(actionOf(markOf(block(1))), hud()->blockDoneAction);
    EXPECT_FALSE(numberOf(block(1))->isVisible());
    EXPECT_EQ(hud()->getDoneColours(), (std::set<int>{1, 3}));

    // A finished block ignores taps.
    press(block(1));
    EXPECT_EQ(hud()->getSelectedColour(), 2);
    // Finishing the last colour leaves the selection on its finished block.
    colourFileCell(2, 0, 2);
    colourFileCell(2, 1, 0);
    EXPECT_EQ(hud()->selectedBlock, block(2));
    EXPECT_EQ(actionOf(markOf(block(2))), hud()->blockDoneAction);
}

// ---- wrong tiles ----------------------------------------------------------------------------------------

TEST_F(Hud, ErrorCounterAndFinderAnimation) {
    open();
    cc::UIAniBox* finder = dynamic_cast<cc::UIAniBox*>(control("or38"));
    struct Step {
        int count;
        const char* text;
        int action;       // the finder's action afterwards
        bool restarted;   // the action started again (frame 0)
    };
    const Step steps[] = {
        {0, "Error:0", 0, true},
        {3, "Error:3", 1, true},
        {5, "Error:5", 1, false},  // between two non-zero counts nothing plays
        {0, "Error:0", 0, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.count);
        step(20);  // the alert animation moves on to its second frame meanwhile
        const int frameBefore = finder->getAniPlayer()->getFrameIndex();
        hud()->onColorError(s.count);
        EXPECT_EQ(labelText("or37"), s.text);
        EXPECT_EQ(actionOf(finder), s.action);
        if (s.restarted) EXPECT_EQ(finder->getAniPlayer()->getFrameIndex(), 0);
        else EXPECT_EQ(finder->getAniPlayer()->getFrameIndex(), frameBefore);
        EXPECT_EQ(hud()->errorCount, s.count);
    }
}

TEST_F(Hud, ErrorFinderZoomsOnlyWhenThereAreWrongTiles) {
    open();
    press(control("or38"));  // no wrong tile: nothing at all (not even the "no error" toast)
    EXPECT_EQ(callsTo("toast"), 0u);
    EXPECT_EQ(scene->errorCursor, -1);

    colourFileCell(2, 0, 0);  // wrong
    EXPECT_EQ(hud()->errorCount, 1);
    EXPECT_EQ(labelText("or37"), "Error:1");
    press(control("or38"));
    EXPECT_EQ(scene->errorCursor, scene->placeIndex(6, 5));

    // Without a scene the finder does nothing.
    data->scene = nullptr;
    scene->errorCursor = -1;
    press(control("or38"));
    EXPECT_EQ(scene->errorCursor, -1);
    data->scene = scene;
}

// ---- boosters ----------------------------------------------------------------------------------------

TEST_F(Hud, BoosterButtonsArmOneBoosterAndShowTheIntroductionOnce) {
    open();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    cc::UIManager* ui = cc::UIManager::getInstance();
    qel::MainForm* form = hud();
    ASSERT_EQ(form->selectedBlock, block(1));

    struct Case {
        const char* button;
        const char* other;
        bool wand;
        const char* introKey;
        const char* animation;
    };
    const Case cases[] = {
        {"or7", "or6", true, "_w_g_", "wand"},
        {"or6", "or7", false, "_sb_g_", "Bom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(control(c.button));
        EXPECT_EQ(scene->wandArmed, c.wand);
        EXPECT_EQ(scene->bombArmed, !c.wand);
        EXPECT_TRUE(settings->getBoolForKey(c.introKey, false));
        EXPECT_EQ(c.wand ? data->wandIntroSeen : data->bombIntroSeen, true);
        EXPECT_EQ(form->selectedBlock, nullptr);
        EXPECT_EQ(actionOf(markOf(block(1))), form->blockNormalAction);
        EXPECT_FLOAT_EQ(numberOf(block(1))->getScale(), 1.0f);
        // The first use shows the pop-up "item" with the booster's animation.
        cc::UIBase* intro = ui->getPopUpForm("item");
        ASSERT_NE(intro, nullptr);
        step();
        auto* box = intro->findChildByName<cc::UIAniBox*>("item", "or2");
        EXPECT_EQ(box->getAniPlayer()->getAnimationNumber(),
                  cc::SceneCommonDataManager::getInstance()->getAnimationByName(c.animation)->id);
        step(10);
        EXPECT_FLOAT_EQ(control(c.button)->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(control(c.other)->getScale(), 1.0f);
        // Its button closes it.
        press(intro->findChildByName("item", "or3"));
        step(30);
        EXPECT_EQ(ui->getPopUpForm("item"), nullptr);
        // A second tap arms again without the introduction.
        press(control(c.button));
        EXPECT_EQ(ui->getPopUpForm("item"), nullptr);
    }
    // Choosing a colour disarms both and brings the buttons back to rest.
    press(block(2));
    EXPECT_FALSE(scene->wandArmed);
    EXPECT_FALSE(scene->bombArmed);
    step(10);
    EXPECT_FLOAT_EQ(control("or6")->getScale(), 1.0f);
    // Nothing was used.
    EXPECT_EQ(data->wandCount, 5);
    EXPECT_EQ(data->bombCount, 5);
}

TEST_F(Hud, AtZeroABoosterButtonAsksForARewardedVideo) {
    open();
    for (bool wand : {true, false}) {
        SCOPED_TRACE(wand);
        (wand ? data->wandCount : data->bombCount) = 0;
        hud()->onItemUsed(wand ? 1 : 2);
        const char* button = wand ? "or7" : "or6";
        EXPECT_EQ(labelText(wand ? "or10" : "or11"), "AD");
        EXPECT_EQ(actionOf(control(button)), wand ? hud()->wandEmptyAction : hud()->bombEmptyAction);

        // No video ready: the toast, no request, nothing armed, the selection kept.
        java->clearCalls();
        java->setBoolAnswer("hasRewardAd", false);
        press(control(button));
        ASSERT_EQ(callsTo("trackEvent"), 1u);
        EXPECT_EQ(java->callsTo("trackEvent")[0].args, (JavaArgs{"color_bomb", "default,default"}));
        ASSERT_EQ(callsTo("toast"), 1u);
        EXPECT_EQ(java->callsTo("toast")[0].args, (JavaArgs{"No reward ads"}));
        EXPECT_EQ(callsTo("showRewardAd"), 0u);
        EXPECT_FALSE(scene->wandArmed || scene->bombArmed);
        EXPECT_EQ(hud()->getSelectedColour(), 1);

        // A video ready: the request; watching it grants 2 to 4 of both boosters.
        java->clearCalls();
        java->setBoolAnswer("hasRewardAd", true);
        press(control(button));
        ASSERT_EQ(callsTo("showRewardAd"), 1u);
        const JavaArgs request = java->callsTo("showRewardAd")[0].args;
        ASSERT_EQ(request.size(), 2u);
        EXPECT_EQ(request[0], engine::JavaValue("rewards"));
        EXPECT_EQ(callsTo("toast"), 0u);
        EXPECT_FALSE(scene->wandArmed || scene->bombArmed);
        const int wandsBefore = data->wandCount, bombsBefore = data->bombCount;
        QelSDK::onRewardResult(true, request[1].asInt());
        const int added = data->bombCount - bombsBefore;
        EXPECT_GE(added, 2);
        EXPECT_LE(added, 4);
        EXPECT_EQ(data->wandCount - wandsBefore, added);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(wand ? "_w_d_" : "_b_b_", -1),
                  wand ? data->wandCount : data->bombCount);
        step(90);  // the gift-box animation and the icons' flight come before the counts
        EXPECT_EQ(labelText(wand ? "or10" : "or11"), std::to_string(wand ? data->wandCount : data->bombCount));
        EXPECT_EQ(actionOf(control(button)), wand ? hud()->wandReadyAction : hud()->bombReadyAction);
    }
}

TEST_F(Hud, ARewardThatArrivesAfterTheHudHasGoneGrantsNothing) {
    open();
    data->wandCount = 0;
    java->setBoolAnswer("hasRewardAd", true);
    press(control("or7"));
    ASSERT_EQ(QelSDK::rewardListeners_.size(), 1u);
    const int id = QelSDK::rewardListeners_.begin()->first;
    scene->clearScene();  // the HUD goes with the UI root
    step(2);
    ASSERT_EQ(data->mainForm, nullptr);
    QelSDK::onRewardResult(true, id);
    EXPECT_EQ(data->wandCount, 0);
    EXPECT_EQ(data->bombCount, 5);
}

TEST_F(Hud, UsingTheLastBoosterWithNoColourSelectedSelectsTheFirstOpenColour) {
    open();
    data->wandCount = 1;
    press(control("or7"));  // armed: no colour selected
    ASSERT_EQ(hud()->selectedBlock, nullptr);
    data->onItemUsed(1, false);
    EXPECT_EQ(data->wandCount, 0);
    EXPECT_FALSE(scene->wandArmed);
    EXPECT_EQ(labelText("or10"), "AD");
    EXPECT_EQ(hud()->getSelectedColour(), 1);
    EXPECT_EQ(scene->selectedColour, 1);
}

// ---- completion, restart and back --------------------------------------------------------------------

TEST_F(Hud, CompletionPanelReplacesThePaletteAndItsButtonsReachTheHost) {
    open();
    const engine::Vec2 palette = control("or4")->getPosition();
    hud()->onStartCompletedGame();
    EXPECT_TRUE(hud()->isShowingCompletion());
    EXPECT_FALSE(control("or4")->isVisible());
    EXPECT_EQ(control("or4")->getPosition(), engine::Vec2(palette.x, palette.y - 300));
    EXPECT_TRUE(control("or14")->isVisible());
    EXPECT_EQ(control("or14")->getPosition(), layoutPosition("or14"));
    EXPECT_FALSE(control("or3")->isVisible());
    EXPECT_EQ(hud()->getActionByTag(qel::MainForm::kGiftCheckTag), nullptr);

    press(control("or15"));
    press(control("or16"));
    const auto calls = java->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "onDownload");
    EXPECT_EQ(calls[1].method, "onShare");
    for (const auto& call : calls) {
        EXPECT_EQ(call.classPath, "org/qel/host/HostActivity");
        EXPECT_EQ(call.descriptor, "()V");
    }

    // Replay: the panel slides away and the palette comes back over 1 s.
    press(control("or17"));
    EXPECT_TRUE(control("or4")->isVisible());
    step(70);
    EXPECT_EQ(control("or14")->getPosition(), engine::Vec2(layoutPosition("or14").x, -300));
    EXPECT_EQ(control("or4")->getPosition(), palette);
    EXPECT_FALSE(hud()->isShowingCompletion());
}

TEST_F(Hud, RestartOpensEveryColourAgainAndTellsTheHost) {
    for (int answer : {1, 0, -1}) {  // hasRewardAd true, false, missing
        SCOPED_TRACE(answer);
        open();
        if (answer < 0) java->setMissing("hasRewardAd");
        else java->setBoolAnswer("hasRewardAd", answer == 1);
        colourFileCell(3, 1, 1);
        ASSERT_FALSE(block(3)->isEnableUserTouch());
        hud()->onRestart();
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(actionOf(markOf(block(k))), hud()->blockNormalAction) << k;
            EXPECT_TRUE(numberOf(block(k))->isVisible()) << k;
            EXPECT_TRUE(block(k)->isEnableUserTouch()) << k;
        }
        EXPECT_EQ(hud()->selectedBlock, nullptr);
        EXPECT_TRUE(hud()->getDoneColours().empty());
        EXPECT_EQ(control("or3")->isVisible(), answer == 1);
        ASSERT_EQ(callsTo("onRestartGame"), 1u);
        EXPECT_EQ(java->callsTo("onRestartGame")[0].descriptor, "()V");
    }
}

TEST_F(Hud, ARestoreAfterUnsavedPlayReopensTheColoursItDoesNotFinish) {
    open();
    colourFileCell(3, 1, 1);
    scene->saveToXML();
    // Colour 1 finished by play that is never saved.
    colourFileCell(1, 0, 0);
    colourFileCell(1, 0, 1);
    colourFileCell(1, 1, 2);
    ASSERT_EQ(hud()->getDoneColours(), (std::set<int>{1, 3}));
    scene->readFormXML();
    EXPECT_EQ(hud()->getDoneColours(), (std::set<int>{3}));
    EXPECT_EQ(actionOf(markOf(block(3))), hud()->blockDoneAction);
    EXPECT_FALSE(block(3)->isEnableUserTouch());
    EXPECT_TRUE(numberOf(block(1))->isVisible());
    EXPECT_TRUE(block(1)->isEnableUserTouch());
    EXPECT_EQ(hud()->getSelectedColour(), 1);
    // Another colour picked, colour 1 can be chosen again and coloured.
    press(block(2));
    ASSERT_EQ(scene->selectedColour, 2);
    EXPECT_NE(actionOf(markOf(block(1))), hud()->blockSelectedAction);
    press(block(1));
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_EQ(hud()->getSelectedColour(), 1);
    colourFileCell(1, 0, 0);
    EXPECT_EQ(scene->appliedColours[size_t(scene->placeIndex(6, 5))], 1);
}

TEST_F(Hud, BackSavesAndLeavesOrHandsTheProgressToTheFindMission) {
    open();
    press(control("bt1"));
    ASSERT_EQ(callsTo("onBack"), 1u);
    EXPECT_EQ(java->callsTo("onBack")[0].classPath, "org/qel/host/HostActivity");

    // Opened from the find mission: the progress goes to the picture key, the host is not told.
    java->clearCalls();
    FindExternInterface* find = FindExternInterface::getInstance();
    find->fromFind = true;
    find->pictureKey = "find_7";
    find->progress = 0.25f;
    press(control("bt1"));
    EXPECT_EQ(callsTo("onBack"), 0u);
    EXPECT_FALSE(find->fromFind);
    EXPECT_FLOAT_EQ(engine::UserDefault::getInstance()->getFloatForKey("find_7", -1), 0.25f);

    // Without a scene the back button still leaves.
    data->scene = nullptr;
    press(control("bt1"));
    EXPECT_EQ(callsTo("onBack"), 1u);
    data->scene = scene;
}
