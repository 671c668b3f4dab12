/*
 * Runs the colouring HUD: the palette of colour blocks, the two boosters, the error finder, the
 * completion panel and the reward for a watched video. Booster counts, progress per colour and the
 * scene pointer live in GameDataManager, where the form registers itself once it is built and is
 * forgotten when destroyed. Taps go from here to the scene as a chosen colour or an armed booster,
 * and changes in play are shown through methods such as setColorDone(), onColorError() and
 * onItemUsed(). Choosing a colour disarms both boosters and arming a booster deselects the colour,
 * so the two kinds of selection replace each other.
 */
#include "tile/MainForm.h"

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/base/Random.h"
#include "engine/platform/JavaBridge.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UIButton.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/QelSDK.h"
#include "tile/GameMainScene.h"

namespace qel {

std::vector<TexItem> MainForm::textureList;

namespace {

// Names of the controls in the layout. A lookup may find nothing or another type of control, so
// its result is checked before use.
const char* kLayout = "game";
const char* kBack = "bt1";
const char* kGiftButton = "or3";
const char* kPalettePanel = "or4";
const char* kBlockList = "tb2";
const char* kBlockTemplate = "tb1";
const char* kBlockMark = "bt3";
const char* kBlockNumber = "tb3";
const char* kGiftBox = "or5";
const char* kBombButton = "or6";
const char* kWandButton = "or7";
const char* kBombIcon = "or8";
const char* kWandIcon = "or9";
const char* kWandCount = "or10";
const char* kBombCount = "or11";
const char* kCompletionPanel = "or14";
const char* kDownload = "or15";
const char* kShare = "or16";
const char* kReplay = "or17";
const char* kBoosterBar = "or23";
const char* kHiddenButton = "or26";
const char* kTextureButton = "or34";
const char* kErrorLabel = "or37";
const char* kErrorFinder = "or38";

// Names within the pop-up, separate from those of the HUD: "or3" is the closing control here but
// the gift button there.
const char* kIntroForm = "item";
const char* kIntroAnimationBox = "or2";
const char* kIntroClose = "or3";

const char* kVideoAskedEvent = "color_bomb";
const char* kGiftTappedEvent = "color_pop_up_click";

// The error finder's two animation actions: no wrong tile, some wrong tiles.
const int kFinderCalmAction = 0;
const int kFinderAlertAction = 1;
// The booster buttons' scale while armed, at rest, and how long they take to get there.
const float kArmedScale = 1.2f;
const float kRestScale = 1.0f;
const float kButtonScaleSeconds = 0.1f;
const int kButtonScaleTag = 0x5343;  // "SC"
const float kSelectedNumberScale = 1.4f;
const float kReplaySlideSeconds = 1.0f;
const float kScrollSeconds = 1.0f;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);

// A rough brightness from 0 for black to 765 for white, compared with the thresholds for dark
// numbers and marks.
int rgbSum(const engine::Color3B& c) { return int(c.r) + int(c.g) + int(c.b); }

// Looks up with find(), as a colour without an entry counts as 0 and must not be added to the map.
int countOr0(const std::unordered_map<int, int>& counts, int key) {
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

// The descriptor "()V" stands for a Java method without parameters or result, so it fits only such
// host methods.
void callHost(const char* method) { engine::javaCallStaticVoid(kHostActivityClass, method, "()V"); }

}  // namespace

// ---- construction --------------------------------------------------------------------------------

MainForm::MainForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    backButton = dynamic_cast<cc::UIButton*>(control_(kBack));

    // Read before the onItemUsed() calls further down, which already play some of these actions.
    blockNormalAction = editorAction(0);
    blockSelectedAction = editorAction(1);
    blockDoneAction = editorAction(2);
    bombReadyAction = editorAction(4);
    wandReadyAction = editorAction(5);
    bombEmptyAction = editorAction(6);
    wandEmptyAction = editorAction(7);
    adBadgeAction = editorAction(15);
    goldBadgeAction = editorAction(16);

    if (cc::UIBase* hidden = control_(kHiddenButton)) {
        hidden->setVisible(false);
        hidden->setEnableUserTouch(false);
    }
    if (cc::UIBase* giftBox = control_(kGiftBox)) giftBox->setVisible(false);
    if (cc::UIBase* icon = control_(kWandIcon)) {
        icon->setVisible(false);
        // Remembered while the icon still stands at its layout place, before a gift animation
        // moves it.
        wandIconHome = icon->getPosition();
    }
    if (cc::UIBase* icon = control_(kBombIcon)) {
        icon->setVisible(false);
        bombIconHome = icon->getPosition();
    }

    if (cc::UIBase* finder = control_(kErrorFinder)) {
        finder->setTouchEndCallback([this](cc::UIBase*) {
            closeTexturePanel_();
            GameMainScene* scene = GameDataManager::getInstance()->scene;
            // Without wrong tiles there is nothing to look for, and the tap only closes the
            // texture panel.
            if (errorCount >= 1 && scene) scene->findError();
        });
    }
    runCheckGiftAction_();
    if (cc::UIBase* gift = control_(kGiftButton)) {
        gift->setTouchEndCallback([this](cc::UIBase*) {
            askForGift_(true);
            runCheckGiftAction_();
            trackEventJni(kGiftTappedEvent);
        });
    }

    // Nothing was used yet; the calls only bring the buttons in line with the stored counts. The
    // palette is still empty at this point, so the search for a colour that a count of 0 sets off
    // ends without a selection.
    onItemUsed(GameMainScene::kBombItem);
    onItemUsed(GameMainScene::kWandItem);
    if (cc::UIBase* wand = control_(kWandButton))
        wand->setTouchEndCallback([this](cc::UIBase*) { onBoosterTapped_(GameMainScene::kWandItem); });
    if (cc::UIBase* bomb = control_(kBombButton))
        bomb->setTouchEndCallback([this](cc::UIBase*) { onBoosterTapped_(GameMainScene::kBombItem); });

    TexManager::getInstance()->load([this](std::vector<TexItem>& items) { onTexturesLoaded_(items); });

    if (backButton) {
        backButton->setPositionY(backButton->getPositionY() - 40);
        backButton->setTouchEndCallback([this](cc::UIBase*) { onBackTapped_(); });
    }
    if (cc::UIBase* completion = control_(kCompletionPanel)) completion->setVisible(true);

    // Comes last, so that the manager gets a form whose controls and callbacks are in place.
    GameDataManager::getInstance()->mainForm = this;
}

MainForm::~MainForm() { GameDataManager::getInstance()->forgetMainForm(this); }

void MainForm::onEnter() {
    FormBase::onEnter();
    // The panel was made visible in the constructor; lowering it here keeps it out of the way
    // until onStartCompletedGame() raises it by the same amount.
    if (cc::UIBase* completion = control_(kCompletionPanel))
        completion->setPositionY(completion->getPositionY() - kCompletionOffset);
}

// ---- controls ------------------------------------------------------------------------------------

cc::UIBase* MainForm::control_(const char* name) const { return findChildByName(kLayout, name); }

cc::UIAniBox* MainForm::aniBox_(const char* name) const { return dynamic_cast<cc::UIAniBox*>(control_(name)); }

// A missing control, one that is no animation box and one without a player are all passed over, so
// callers may hand in lookup results unchecked.
void MainForm::playAction_(cc::UIBase* box, int actionId) {
    auto* ani = dynamic_cast<cc::UIAniBox*>(box);
    if (ani && ani->getAniPlayer()) ani->getAniPlayer()->setActionID(actionId, true);
}

// The blocks are made from one template and share the names of their parts, so the search has to
// start at the block and not at the form.
cc::UIAniBox* MainForm::markOf_(cc::UIBase* block) {
    return block ? block->findChildByName<cc::UIAniBox*>(kLayout, kBlockMark) : nullptr;
}

cc::UIBase* MainForm::numberOf_(cc::UIBase* block) {
    return block ? block->findChildByName(kLayout, kBlockNumber) : nullptr;
}

void MainForm::scaleButton_(cc::UIBase* button, float scale) {
    if (!button) return;
    // Only an earlier scaling is stopped, found by its tag; other actions on the button go on. Two
    // scalings at once would pull the button to different sizes.
    button->stopActionByTag(kButtonScaleTag);
    if (engine::Action* action = engine::ScaleTo::create(kButtonScaleSeconds, scale)) {
        action->setTag(kButtonScaleTag);
        button->runAction(action);
    }
}

cc::UIBase* MainForm::getColourBlock(int colour) const {
    auto it = colourBlocks.find(colour);
    return it == colourBlocks.end() ? nullptr : it->second;
}

// A block's tag is its colour number. Blocks start at 1, which leaves 0 free for no selection.
int MainForm::getSelectedColour() const { return selectedBlock ? selectedBlock->getTag() : 0; }

// ---- palette -------------------------------------------------------------------------------------

void MainForm::createColorBlocks(std::vector<engine::Color3B> colours) {
    auto* list = dynamic_cast<cc::UIListView*>(control_(kBlockList));
    if (!raisedForBanner_) {
        // Room for the host's banner, once per HUD.
        raisedForBanner_ = true;
        if (list) list->adaptScreenSize();
        // Both panels move up by the same amount, or stay in place when there is no banner.
        const float raise = GameDataManager::getInstance()->hasAd ? kBannerOffset : 0.0f;
        for (const char* name : {kPalettePanel, kBoosterBar})
            if (cc::UIBase* panel = control_(name)) panel->setPositionY(panel->getPositionY() + raise);
    }
    // A second palette replaces the first.
    if (list) list->removeAllItems();
    // These hold plain pointers to the blocks just removed from the list, so they are emptied
    // along with it; a later setColorDone() would otherwise reach an old block.
    colourBlocks.clear();
    doneColours_.clear();
    selectedBlock = nullptr;

    palette = std::move(colours);
    colourBlocks.max_load_factor(1.0f);
    cc::UIManager* ui = cc::UIManager::getInstance();
    // Palette entry 0 gets no block: 5 entries give blocks 1 to 4, and an empty palette or a
    // single entry gives none.
    for (int k = 1; k < static_cast<int>(palette.size()); ++k) {
        cc::UIAniBox* block = ui->createUIControlByName<cc::UIAniBox*>(kLayout, kBlockTemplate, true);
        if (!block) continue;
        const engine::Color3B colour = palette[size_t(k)];
        block->setTag(k);
        if (engine::Node* face = block->getAnimationNode()) face->setColor(colour);
        if (auto* number = dynamic_cast<cc::UILabelBase*>(numberOf_(block))) {
            // On a light face the number turns black to stay readable; on other faces it keeps the
            // template's colour.
            if (rgbSum(colour) > kDarkNumberSum) number->setColor(kBlack);
            number->setString(k);
        }
        // Lets a touch that begins on a block also reach the list, so the palette can be scrolled
        // from there.
        block->setSwallowTouches(false);
        block->setTouchEndCallback([this, k](cc::UIBase* tapped) {
            closeTexturePanel_();
            onColorBlockClicked_(tapped, k);
        });
        colourBlocks[k] = block;
        if (list) list->pushBackCustomItem(block);
    }
}

// ---- selection -----------------------------------------------------------------------------------

void MainForm::onColorBlockClicked_(cc::UIBase* block, int colour) {
    // The old block is reset before the new one is marked, so tapping the selected block again
    // leaves it selected.
    if (selectedBlock) {
        if (cc::UIAniBox* mark = markOf_(selectedBlock)) {
            playAction_(mark, blockNormalAction);
            mark->setColor(kWhite);
        }
        if (cc::UIBase* number = numberOf_(selectedBlock)) number->setScale(1.0f);
    }
    selectedBlock = block;
    if (cc::UIAniBox* mark = markOf_(block)) {
        playAction_(mark, blockSelectedAction);
        // The mark takes the block's own colour; a number outside the palette leaves the mark's
        // colour as it is.
        if (colour >= 0 && static_cast<size_t>(colour) < palette.size()) mark->setColor(palette[size_t(colour)]);
    }
    if (cc::UIBase* number = numberOf_(block)) number->setScale(kSelectedNumberScale);
    if (GameMainScene* scene = GameDataManager::getInstance()->scene) {
        scene->setClickColor(colour);
        scene->useWand(false);
        scene->useBoom(false);
    }
    refreshItems_();
}

void MainForm::setSelectedColorBlock() {
    GameDataManager* data = GameDataManager::getInstance();
    const int blocks = static_cast<int>(colourBlocks.size());
    for (int i = 1; i <= blocks; ++i) {
        // Takes the first colour with tiles left: 12 of 12 is passed over, 3 of 8 is chosen. A
        // colour without tiles counts as finished too, since 0 >= 0. When all are finished, the
        // selection stays as it was.
        if (countOr0(data->colourDoneCounts, i) >= countOr0(data->colourTotalCounts, i)) continue;
        cc::UIBase* block = getColourBlock(i);
        if (!block) continue;
        onColorBlockClicked_(block, i);
        // List items count from 0 and colours from 1, hence i - 1. The two halves bring the middle
        // of the block to the middle of the list.
        if (auto* list = dynamic_cast<cc::UIListView*>(control_(kBlockList)))
            list->scrollToItem(i - 1, kScrollSeconds, engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
        return;
    }
}

void MainForm::setColorDone(int colour) {
    doneColours_.insert(colour);
    cc::UIBase* block = getColourBlock(colour);
    if (!block) return;
    // The selection moves on before this block gets its done mark, because deselecting it plays
    // the normal action and would overwrite that mark. The counts in GameDataManager must already
    // show the colour as finished, or the search could choose this same block again.
    if (block == selectedBlock) setSelectedColorBlock();
    if (cc::UIAniBox* mark = markOf_(block)) {
        playAction_(mark, blockDoneAction);
        // The mark contrasts with the face: white on a dark colour, black on a brighter one or
        // when the number is outside the palette.
        const bool light = static_cast<size_t>(colour) < palette.size() && rgbSum(palette[size_t(colour)]) < kDarkMarkSum;
        mark->setColor(light ? kWhite : kBlack);
    }
    if (cc::UIBase* number = numberOf_(block)) number->setVisible(false);
    // The block takes no more taps until reopenColours() enables it.
    block->setEnableUserTouch(false);
}

void MainForm::deselectBlock_() {
    if (!selectedBlock) return;
    playAction_(markOf_(selectedBlock), blockNormalAction);
    if (cc::UIBase* number = numberOf_(selectedBlock)) number->setScale(1.0f);
    // With no block selected, onItemUsed() knows that it has to choose a colour when a booster
    // runs out.
    selectedBlock = nullptr;
}

// ---- wrong tiles ---------------------------------------------------------------------------------

void MainForm::onColorError(int count) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(control_(kErrorLabel))) label->setString("Error:" + std::to_string(count));
    cc::UIBase* finder = control_(kErrorFinder);
    if (count == 0) playAction_(finder, kFinderCalmAction);
    else if (errorCount == 0) playAction_(finder, kFinderAlertAction);
    errorCount = count;
}

// ---- boosters ------------------------------------------------------------------------------------

void MainForm::onItemUsed(int type, bool) {
    if (type != GameMainScene::kWandItem && type != GameMainScene::kBombItem) return;
    const bool wand = type == GameMainScene::kWandItem;
    GameDataManager* data = GameDataManager::getInstance();
    // The count is read from the manager and not worked out here, so it must be up to date before
    // this call.
    const int count = wand ? data->wandCount : data->bombCount;
    cc::UIBase* button = control_(wand ? kWandButton : kBombButton);
    auto* label = dynamic_cast<cc::UILabelBase*>(control_(wand ? kWandCount : kBombCount));
    if (count != 0) {
        playAction_(button, wand ? wandReadyAction : bombReadyAction);
        if (label) label->setString(count);
        return;
    }
    // None left: the button offers a rewarded video, and the player keeps colouring by colour.
    playAction_(button, wand ? wandEmptyAction : bombEmptyAction);
    scaleButton_(button, kRestScale);
    if (!selectedBlock) setSelectedColorBlock();
    if (label) label->setString("AD");
}

void MainForm::refreshItems_() {
    scaleButton_(control_(kWandButton), kRestScale);
    scaleButton_(control_(kBombButton), kRestScale);
}

void MainForm::onBoosterTapped_(int type) {
    closeTexturePanel_();
    const bool wand = type == GameMainScene::kWandItem;
    GameDataManager* data = GameDataManager::getInstance();
    // An empty booster is not armed; the tap asks for a video and leaves the colour selection
    // alone.
    if ((wand ? data->wandCount : data->bombCount) == 0) {
        trackEventJni(kVideoAskedEvent);
        askForGift_(false);
        return;
    }
    // A reference, so that setting it changes the manager's own flag, which saveData() then
    // stores. This happens before the pop-up opens, so the introduction counts as seen even if the
    // pop-up cannot be created.
    bool& introSeen = wand ? data->wandIntroSeen : data->bombIntroSeen;
    if (!introSeen) {
        introSeen = true;
        data->saveData();
        if (cc::UIBase* intro = cc::UIManager::getInstance()->popUpFormByName(kIntroForm, false)) {
            if (auto* box = intro->findChildByName<cc::UIAniBox*>(kIntroForm, kIntroAnimationBox))
                box->setAnimationID(wand ? "wand" : "Bom", 0, 0, true, 0);
            // The pop-up has no class of its own: its button closes it through its out action.
            if (cc::UIBase* close = intro->findChildByName(kIntroForm, kIntroClose)) {
                // The callback holds a plain pointer to the pop-up; the token tells whether the
                // pop-up still exists when the tap comes.
                cc::LifeGuard guard = intro->getLifeToken();
                close->setTouchEndCallback([guard, intro](cc::UIBase*) {
                    if (!guard.expired()) intro->runOutAction();
                });
            }
        }
    }
    // Exactly one booster is on after this, even while the introduction is still open. Tapping an
    // armed booster again keeps it armed.
    if (GameMainScene* scene = data->scene) {
        scene->useWand(wand);
        scene->useBoom(!wand);
    }
    scaleButton_(control_(kWandButton), wand ? kArmedScale : kRestScale);
    scaleButton_(control_(kBombButton), wand ? kRestScale : kArmedScale);
    deselectBlock_();
}

// ---- completion and restart ------------------------------------------------------------------------

void MainForm::onStartCompletedGame() {
    showingCompletion_ = true;
    if (cc::UIBase* panel = control_(kPalettePanel)) {
        panel->setVisible(false);
        // Read before the panel is lowered, since onReplayTapped_() slides it back to this place.
        paletteHome_ = panel->getPosition();
        panel->setPosition(paletteHome_.x, paletteHome_.y - kCompletionOffset);
    }
    if (cc::UIBase* completion = control_(kCompletionPanel)) {
        completion->setVisible(true);
        completion->setPositionY(completion->getPositionY() + kCompletionOffset);
        if (cc::UIBase* download = completion->findChildByName(kLayout, kDownload))
            download->setTouchEndCallback([](cc::UIBase*) { callHost("onDownload"); });
        if (cc::UIBase* share = completion->findChildByName(kLayout, kShare))
            share->setTouchEndCallback([](cc::UIBase*) { callHost("onShare"); });
        if (cc::UIBase* replay = completion->findChildByName(kLayout, kReplay))
            replay->setTouchEndCallback([this](cc::UIBase*) { onReplayTapped_(); });
    }
    // Ends the regular check as well as hiding the button, so no gift is offered over a finished
    // picture.
    stopActionByTag(kGiftCheckTag);
    if (cc::UIBase* gift = control_(kGiftButton)) gift->setVisible(false);
}

void MainForm::onReplayTapped_() {
    showingCompletion_ = false;
    // The target is a fixed height. It equals the place onEnter() gave the panel when the layout
    // puts it at y = 0, and the next completion raises it from there.
    if (cc::UIBase* completion = control_(kCompletionPanel))
        completion->runAction(engine::MoveTo::create(kReplaySlideSeconds, engine::Vec2(completion->getPositionX(), -kCompletionOffset)));
    if (cc::UIBase* panel = control_(kPalettePanel)) {
        panel->setVisible(true);
        panel->runAction(engine::MoveTo::create(kReplaySlideSeconds, paletteHome_));
    }
    // Only the panels are moved here; the blocks get their normal look and their touches back in
    // onRestart().
    if (GameMainScene* scene = GameDataManager::getInstance()->scene) scene->restart();
}

// Takes back what setColorDone() did to each block: the done mark, the hidden number and the
// disabled touch.
void MainForm::reopenColours() {
    const int blocks = static_cast<int>(colourBlocks.size());
    for (int i = 1; i <= blocks; ++i) {
        cc::UIBase* block = getColourBlock(i);
        if (!block) continue;
        if (cc::UIAniBox* mark = markOf_(block)) {
            playAction_(mark, blockNormalAction);
            mark->setColor(kWhite);
        }
        if (cc::UIBase* number = numberOf_(block)) {
            number->setVisible(true);
            number->setScale(1.0f);
        }
        block->setEnableUserTouch(true);
    }
    doneColours_.clear();
    // No colour is chosen in its place, so getSelectedColour() gives 0 until a block is selected.
    selectedBlock = nullptr;
}

void MainForm::onRestart() {
    reopenColours();
    showingCompletion_ = false;
    runCheckGiftAction_();
    // Completion hid the button; it comes back only if a video can be shown now.
    if (cc::UIBase* gift = control_(kGiftButton)) gift->setVisible(rewardVideoReady());
    callHost("onRestartGame");
}

// ---- back ----------------------------------------------------------------------------------------

void MainForm::onBackTapped_() {
    FindExternInterface* find = FindExternInterface::getInstance();
    if (find->fromFind) {
        // Back to the find mission, which keeps the progress; the host's picture screen stays.
        find->fromFind = false;
        // The flag is cleared before the scene changes, so a later tap on the back button takes
        // the way through the host.
        find->fromGameSceneToFindScene();
        return;
    }
    // The progress is saved before the host is told to go back.
    if (GameMainScene* scene = GameDataManager::getInstance()->scene) scene->saveToXML();
    callHost("onBack");
}

// ---- the texture panel ---------------------------------------------------------------------------

void MainForm::closeTexturePanel_() {
    // Without this test the button's callback would also run for a panel that is already closed.
    if (texturePanelClosed) return;
    // The texture button's own callback slides the panel away.
    cc::UIBase* button = control_(kTextureButton);
    if (button && button->getTouchEndCallback()) button->getTouchEndCallback()(button);
}

// ---- the gift offer ------------------------------------------------------------------------------

void MainForm::askForGift_(bool) {
    // Without a video the player only sees a message; an amount already on offer is kept.
    if (!rewardVideoReady()) {
        showNoRewardToast();
        return;
    }
    // The answer may come after this HUD has gone.
    showRewardAdWithCallback(cc::guarded(getLifeToken(), [this] { drawLottery_(); }));
}

void MainForm::drawLottery_() {
    int amount = giftAmount;
    // An amount below 1 means no offer stands, as when an empty booster asked for the video; 2 to
    // 4 is then drawn here.
    if (amount < 1) amount = engine::randomInt(2, 4);
    // Reset so that an offer is paid once: after an offer of 3 has been given, the next video
    // without a new offer draws its own amount.
    giftAmount = 0;
    GameDataManager::getInstance()->receiveGifts({{GameMainScene::kBombItem, amount}, {GameMainScene::kWandItem, amount}}, true);
}

}  // namespace qel
