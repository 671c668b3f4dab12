// The find mission's intro (the mission picture, title and guide, three flipping target cards)
// and the shuffle that follows it, ending in the main view and the start pop-up "find_tapgo".
#include <algorithm>

#include "engine/actions/ActionCamera.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindFormParts.h"
#include "find/FindMissionKeys.h"
#include "find/FindPokerSprite.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/ui/UIManager.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"

using namespace qel::findmission;

namespace {

// The intro's text colour.
const engine::Color4B kIntroText(73, 15, 17, 255);

// Shuffle timing (seconds): the rows slide out, then every card waits, gathers, spins and deals.
constexpr float kSlideOut = 0.7f;
// The wait runs beside the slide from the same start, so a card rests 2.0 - 0.7 = 1.3 s in its
// slid place before it gathers.
constexpr float kWaitBeforeGather = 2.0f;
constexpr float kGather = 1.0f;
// This move runs beside the longer gathering move, so the two together still last kGather, 1 s.
constexpr float kGatherStep = 0.5f;
constexpr float kSpin = 3.5f;
// As a multiple of 360, it leaves a card facing the way it did before the spin.
constexpr float kSpinTurns = 3600.0f;  // degrees: ten full turns
constexpr float kDeal = 1.0f;

// Where each card k (1 to 9) deals to from the centre cell, in card pitches (x right, y up).
const int kDealOffsets[9][2] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// A sprite of an image stretched over `size`; null for a name that is no plain asset name or an
// image that does not load.
engine::Sprite* spriteSized(const std::string& image, const engine::Size& size) {
    if (!cc::isSafeAssetName(image)) return nullptr;
    engine::Sprite* sprite = engine::Sprite::create(image);
    if (sprite) sprite->setContentSize(size);
    return sprite;
}

}  // namespace

// Builds the intro on the existing layout controls: the panels are switched first, then picture,
// texts, target cards and the two buttons are filled in, each step skipping a control that is
// missing. The member pictures must already be set, because the close handler copies it here.
void FindForm::firstCreateView(const std::string& folder, const std::vector<std::string>& targetKeys,
                               const std::vector<std::string>& texts) {
    const std::string intro = texts.size() > 0 ? texts[0] : std::string();
    const std::string title = texts.size() > 1 ? texts[1] : std::string();
    const std::string name = texts.size() > 2 ? texts[2] : std::string();
    // Set while the intro is being built, not when its start button is tapped, so an intro the
    // player leaves early still counts as shown.
    engine::UserDefault::getInstance()->setBoolForKey(name, true);
    setShown(control_("or10"), true);
    setShown(control_("or11"), true);
    setShown(control_("or22"), false);
    setShown(control_("or36"), false);

    if (cc::UIBase* frame = control_("or6")) {
        // The intro text is already a file name, so nothing is given as the last argument; the
        // target keys below come bare and pass ".jpg".
        const std::string image = FindTools::backCurrentImgPathFromNameKey(folder, intro, std::string());
        putAtCentre(frame, spriteSized(image, frame->getContentSize()));
    }

    const std::string guide = FindTools::getCurrentShowLabText(fsTxtEnum::MissionGuide, name, std::string());
    if (cc::UIBase* guideHolder = control_("or8")) {
        // An empty guide holder means the first build: title and guide are created together. A
        // later build finds the guide label by its tag and changes only its string, leaving the
        // title as it is.
        if (guideHolder->getChildrenCount() == 0) {
            if (cc::UIBase* titleHolder = control_("or9")) putAtCentre(titleHolder, missionText(title, 94, kIntroText));
            if (engine::Label* label = missionText(guide, 28, kIntroText, guideHolder->getContentSize())) {
                putAtCentre(guideHolder, label);
                // This has to follow putAtCentre, which tags the node kAddedTag; in the other
                // order the next build would not find the label under kLabelTag.
                label->setTag(kLabelTag);
            }
        } else if (auto* label = dynamic_cast<engine::Label*>(guideHolder->getChildByTag(kLabelTag))) {
            label->setString(guide);
        }
    }

    // The three targets as two-sided cards that flip once.
    cc::UIBase* cardArea = control_("or11");
    const size_t count = std::min<size_t>(targetKeys.size(), kTargetCount);
    for (size_t i = 0; cardArea && i < count; ++i) {
        // Target i takes its back side and place from or(2 + i), so a missing control drops just
        // that card and the others keep their places.
        cc::UIBase* back = control_(orName(2 + static_cast<int>(i)));
        if (!back) continue;
        const std::string image = FindTools::backCurrentImgPathFromNameKey(folder, targetKeys[i], ".jpg");
        FindPokerSprite* card = FindPokerSprite::create(back, spriteSized(image, back->getContentSize()));
        if (!card) continue;
        card->setContentSize(back->getContentSize());
        card->setPosition(back->getPosition());
        card->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        cardArea->addChild(card);
        card->open(2);
    }

    if (cc::UIBase* start = control_("bt1")) {
        // The handler below turns touch off, so a further intro build on the same form has to turn
        // it on again.
        start->setEnableUserTouch(true);
        start->setTouchEndCallback([this](cc::UIBase* button) {
            // Touch goes off before the shuffle starts, so a second tap cannot start it over while
            // the cards are moving.
            button->setEnableUserTouch(false);
            setShown(control_("or11"), false);
            executeInitViewAnimation();
        });
    }
    if (cc::UIBase* close = control_("bt2")) {
        close->setPositionY(close->getPositionY() - kCloseButtonStep);
        // The handler owns a copy of the keys and does not capture the form, so later changes to
        // pictures do not reach it.
        const std::vector<std::string> keys = pictures;
        close->setTouchEndCallback(
            [keys](cc::UIBase*) { FindExternInterface::getInstance()->backFindSceneViewTapClose(false, keys); });
    }
}

void FindForm::executeInitViewAnimation() {
    if (cardLayer) cardLayer->removeFromParent();
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Size frame = view ? view->getFrameSize() : engine::Size(720, 1280);
    const engine::Size design = view ? view->getDesignResolutionSize() : engine::Size(720, 1280);
    cc::UIBase* grid = control_("or36");
    const engine::Size gridSize = grid ? grid->getContentSize() : engine::Size();
    // The layer keeps clear of the bottom 100 units of the frame, scaled as the frame is.
    const float bottom = design.height > 0 ? frame.height * 100 / design.height : 100;

    cardLayer = engine::Node::create();
    cardLayer->setContentSize(engine::Size(gridSize.width, gridSize.height - bottom));
    cardLayer->setPosition(0, bottom);
    addChild(cardLayer, 100);

    // Three cards, two gaps of 5 and the margins share the design width: at 720 a side is (720 -
    // 56) / 3 = 221.3 and the pitch 226.3, which puts the middle column's centre at x = 345.
    const float side = (design.width - 16 - 20 - 20) / 3;
    const float pitch = side + 5;
    const float top = cardLayer->getContentSize().height;
    // Gives a cell's centre in layer coordinates; row 0 is the top one, and since y points up,
    // higher rows subtract.
    auto cellAt = [&](int row, int column) {
        return engine::Vec2(side / 2 + 8 + pitch * column, top - side / 2 - pitch * row);
    };
    // The card with tag 5 starts at the middle row's left; one pitch right of it is the centre cell.
    const engine::Vec2 gatherStart = cellAt(1, 0);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            engine::Sprite* card = engine::Sprite::create(kCardBack);
            if (!card) continue;
            const int k = 3 * row + column + 1;
            card->setContentSize(engine::Size(side, side));
            // Each row starts stacked in its first column, and the slide then spreads it by 0, 1
            // or 2 pitches.
            card->setPosition(cellAt(row, 0));
            cardLayer->addChild(card, 0, k);
            card->runAction(engine::MoveBy::create(kSlideOut, engine::Vec2(pitch * column, 0)));

            // Two stacked moves: to the gathering place, and one pitch on to the centre cell.
            const engine::Vec2 slid = cellAt(row, column);
            // The deal undoes the gathering. Card 3 slides to row 0, column 2, gathers by two
            // pitches left and one down, then one right, to the centre, and its offset {1, 1}
            // takes it back to row 0, column 2. Card 5 is home at the centre, so its deal takes no
            // time and it reports a second before the others.
            const int* deal = kDealOffsets[k - 1];
            const engine::Vec2 dealBy(pitch * deal[0], pitch * deal[1]);
            card->runAction(engine::Sequence::create(
                engine::DelayTime::create(kWaitBeforeGather),
                engine::Spawn::create(engine::MoveBy::create(kGather, gatherStart - slid),
                                      engine::MoveBy::create(kGatherStep, engine::Vec2(pitch, 0))),
                engine::OrbitCamera::create(kSpin, 1, 0, 0, kSpinTurns, 0, 0),
                engine::MoveBy::create(k == 5 ? 0.0f : kDeal, dealBy),
                engine::CallFunc::create([this] { threeFrontOriginShowAndMove(); })));
        }
    }
}

void FindForm::threeFrontOriginShowAndMove() {
    // The first eight calls raise the count from 0 to 8 and return; the ninth finds 8 and goes on.
    if (flipDoneCount <= 7) {
        ++flipDoneCount;
        return;
    }
    // Back to zero, so that a further shuffle on this form counts its own nine cards.
    flipDoneCount = 0;
    // The layer itself stays, only emptied; reportFindMission relies on this and takes a layer
    // with children as a running shuffle.
    if (cardLayer) cardLayer->removeAllChildrenWithCleanup(true);
    formCreateView(folderName, pictures, targets, false, std::string(), missionTexts, true);

    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::UIBase* start = ui->popUpFormByName(kStartPopUp);
    if (!start) return;
    const size_t count = std::min<size_t>(targets.size(), kTargetCount);
    for (size_t i = 0; i < count; ++i) {
        // Control names are looked up in the pop-up's own layout, so or6 to or8 here are its
        // thumbnail holders, not the intro controls of the same names.
        cc::UIBase* holder = childControl(start, orName(6 + static_cast<int>(i)));
        if (!holder) continue;
        holder->setTag(static_cast<int>(i));
        putAtCentre(holder, FindTools::setCircleImg(pictureImage_(targets[i]), kThumbStencil, kThumbRing));
    }
    if (cc::UIBase* text = childControl(start, "tb3")) {
        const std::string hours = engine::UserDefault::getInstance()->getStringForKey(kCompleteTimeKey, "");
        putAtCentre(text, missionText(FindTools::getCurrentShowLabText(fsTxtEnum::MissionView, missionName_(), hours),
                                      30, engine::Color4B(0, 0, 0, 255), text->getContentSize()));
    }
    if (cc::UIBase* go = childControl(start, "or4")) {
        // The button belongs to a pop-up held by the manager, not to this form, so the handler is
        // tied to the form's life token before it uses this.
        go->setTouchEndCallback(cc::guarded(getLifeToken(), [this](cc::UIBase* button) {
            button->setEnableUserTouch(false);
            cc::UIManager::getInstance()->removePopUpFormByName(kStartPopUp);
            startClock_();
            clockRunning = true;
        }));
    }
}
