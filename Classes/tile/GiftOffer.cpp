// The gift offer of the colouring HUD: the 90 s check, the gift with its countdown ring, and the
// gift-box animation that follows a reward.
#include "tile/GiftOffer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "shell/QelSDK.h"
#include "tile/MainForm.h"

namespace qel {
namespace {

const char* kGiftButton = "or3";
const char* kGiftBox = "or5";
const char* kBombButton = "or6";
const char* kWandButton = "or7";
const char* kBombIcon = "or8";
const char* kWandIcon = "or9";
const char* kShownEvent = "color_pop_up";

// The first edge point of the ring's sector lies at 90 degrees, at (0, 50) from its centre, and
// the sweep is counted from there.
const float kRingRadius = 50.0f;
const float kRingStart = 90.0f;
const unsigned kRingSegments = 100;
const engine::Color4F kBlack(0, 0, 0, 1);
const float kFlySeconds = 0.5f;
// The gift button moves this far down when its decoration is first built.
const float kGiftButtonDrop = 100.0f;
const float kGiftButtonX = 93.0f;

// The ring's progress: ticks since the gift was shown, one count for the process.
int ringTicks = 0;

// A node's position is expressed in its parent's space, so the parent does the conversion. A node
// without a parent has nothing to convert through and gives its position as it is.
engine::Vec2 worldPositionOf(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A beat: the first move in 0.2 s, the way back in 0.3 s, a rest of 0.9 s, forever.
engine::Action* beat(engine::FiniteTimeAction* out, engine::FiniteTimeAction* back) {
    // The two moves have to cancel out: with relative moves such as MoveBy, any remainder would
    // add up and push the node further away with each round.
    return engine::RepeatForever::create(engine::Sequence::create(out, back, engine::DelayTime::create(0.9f)));
}

}  // namespace

// The sweep in degrees grows linearly with the ticks and is zero for a gift just shown, because
// createGiftUI resets the count.
float giftRingAngle() { return kGiftRingStep * static_cast<float>(ringTicks); }

// Splits the random range into three nearly equal parts for 2, 3 and 4. With randMax 32767, a
// value of 0 gives 2, 16384 gives a share of 0.5 and so 2 + 1 = 3, and 32767 gives 2 + 2 = 4.
int giftAmountFor(long long randValue, long long randMax) {
    // This also protects the clamp below, which needs its lower bound not to exceed its upper one.
    if (randMax <= 0) return 2;
    // In double: 3 x rand() in int arithmetic overflows for every value above a third of the range.
    const double share = static_cast<double>(std::clamp(randValue, 0LL, randMax)) / (static_cast<double>(randMax) + 1.0);
    // The + 1.0 above keeps the share below 1. For a randMax too large for a double to hold
    // exactly, the share can still round to 1, and the outer clamp then turns 5 into 4.
    return std::clamp(2 + static_cast<int>(3.0 * share), 2, 4);
}

// Builds the sector as one polygon: the centre, then points along the arc. A start of 90 and a
// sweep of 90 with 100 segments step 0.9 degrees at a time and end at 180. A negative sweep runs
// the other way, and a zero sweep puts all arc points on one spot, so no area is covered.
void drawSector(engine::DrawNode* node, const engine::Vec2& centre, float radius, float startDegrees, float sweepDegrees,
                const engine::Color4F& fill, float borderWidth, const engine::Color4F& border, unsigned segments) {
    // Zero segments would make the step below infinite or NaN.
    if (!node || segments == 0) return;
    std::vector<engine::Vec2> points;
    points.reserve(segments + 2);
    points.push_back(centre);
    const float start = startDegrees * 0.017453292f;
    const float step = sweepDegrees * 2 * static_cast<float>(M_PI) / 360 / static_cast<float>(segments);
    // The bound is inclusive because n segments have n + 1 end points; with the centre that makes
    // the segments + 2 reserved above.
    for (unsigned i = 0; i <= segments; ++i) {
        const float a = start + static_cast<float>(i) * step;
        points.push_back(centre + engine::Vec2(radius * std::cos(a), radius * std::sin(a)));
    }
    node->drawPolygon(points.data(), points.size(), fill, borderWidth, border);
}

// ---- the check ------------------------------------------------------------------------------------

void MainForm::runCheckGiftAction_() {
    if (cc::UIBase* gift = control_(kGiftButton)) gift->setVisible(false);
    // A ring still counting down belongs to the gift that is hidden now.
    if (giftRing) giftRing->stopAllActions();
    // The tag is how a later call finds the running check. Without this stop, each call would add
    // another endless check beside the old one.
    stopActionByTag(kGiftCheckTag);
    // The delay comes first, so a gift never appears right after a restart. The loop goes on while
    // a gift is shown: a round that comes due then calls createGiftUI again, which picks a new
    // amount and restarts the ring.
    engine::Action* check = engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kGiftCheckSeconds), engine::CallFunc::create([this] {
            if (rewardVideoReady()) {
                createGiftUI();
            } else if (cc::UIBase* gift = control_(kGiftButton)) {
                gift->setVisible(false);
            }
        })));
    if (!check) return;
    check->setTag(kGiftCheckTag);
    runAction(check);
}

// ---- the gift -----------------------------------------------------------------------------------

void MainForm::createGiftUI() {
    auto* gift = dynamic_cast<cc::UIAniBox*>(control_(kGiftButton));
    if (!gift) return;
    const engine::Vec2 middle(gift->getContentSize().width / 2, gift->getContentSize().height / 2);
    if (!giftRing) {
        // Built once per HUD and reused by every later gift.
        giftRing = engine::Node::create();
        giftRingStencil = engine::DrawNode::create(2.0f);
        engine::ClippingNode* clipper = engine::ClippingNode::create(giftRingStencil);
        if (clipper) {
            // Inverted, the clipper shows the background only where the stencil has not been
            // drawn. An empty stencil therefore means a full ring, and the growing sector eats it
            // away.
            clipper->setInverted(true);
            if (engine::Sprite* background = engine::Sprite::create("booster/ic_background.png")) clipper->addChild(background);
        }
        giftBoosterIcon = engine::Sprite::create("booster/ic_booster.png");
        engine::Sprite* yellow = engine::Sprite::create("booster/ic_yellow.png");
        giftAdIcon = engine::Sprite::create("booster/ic_ad.png");
        giftAmountLabel = engine::Label::createWithBMFont("fonts/mag.fnt", "+2", engine::TextHAlignment::LEFT);
        if (giftAmountLabel) {
            giftAmountLabel->setColor(engine::Color3B(49, 25, 53));
            giftAmountLabel->setBMFontSize(24);
        }
        engine::Sprite* shadow = engine::Sprite::create("booster/ic_shadow.png");
        for (engine::Node* part : {static_cast<engine::Node*>(shadow), static_cast<engine::Node*>(clipper),
                                   static_cast<engine::Node*>(yellow)})
            if (part) giftRing->addChild(part);
        giftRing->setPosition(middle);
        // The icons and the label hang on the button beside the ring, not inside it, so the ring's
        // pulse does not scale them.
        for (engine::Node* part : {giftRing, static_cast<engine::Node*>(giftBoosterIcon),
                                   static_cast<engine::Node*>(giftAdIcon), static_cast<engine::Node*>(giftAmountLabel)})
            if (part) gift->addChild(part);
        // This must stay in the build-once block: the drop is relative to the current y, and
        // repeating it would lower the button by another 100 for each gift.
        gift->setPosition(kGiftButtonX, gift->getPositionY() - kGiftButtonDrop);
    }

    giftAmount = giftAmountFor(std::rand(), RAND_MAX);
    if (giftAmountLabel) giftAmountLabel->setString("+" + std::to_string(giftAmount));

    gift->setVisible(true);
    if (engine::Node* face = gift->getAnimationNode()) face->setVisible(false);
    trackEventJni(kShownEvent);
    ringTicks = 0;
    if (giftRingStencil) giftRingStencil->clear();

    // A tick loop left from an earlier gift would count alongside the new one and empty the ring
    // too fast. The scale is reset because a pulse may have been stopped halfway.
    giftRing->stopAllActions();
    giftRing->setScale(1.0f);
    giftRing->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(kGiftRingTickSeconds), engine::CallFunc::create([this] { giftRingTick_(); }))));
    giftRing->runAction(beat(engine::ScaleTo::create(0.2f, 0.85f), engine::ScaleTo::create(0.3f, 1.0f)));

    // The beats below use MoveBy, which starts from wherever the node is. If an earlier beat was
    // cut off midway, its offset would remain for good without these fixed positions.
    if (giftAmountLabel) giftAmountLabel->setPosition(middle + engine::Vec2(12, -25));
    if (giftBoosterIcon) giftBoosterIcon->setPosition(middle + engine::Vec2(-5, 3));
    if (giftAdIcon) giftAdIcon->setPosition(middle + engine::Vec2(-40, -40));

    if (giftAdIcon) {
        giftAdIcon->stopAllActions();
        giftAdIcon->runAction(
            beat(engine::MoveBy::create(0.2f, engine::Vec2(8, 8)), engine::MoveBy::create(0.3f, engine::Vec2(-8, -8))));
    }
    if (giftBoosterIcon) {
        giftBoosterIcon->setScale(1.0f);
        giftBoosterIcon->stopAllActions();
        giftBoosterIcon->runAction(beat(
            engine::Spawn::create({engine::MoveBy::create(0.2f, engine::Vec2(0, 10)), engine::ScaleTo::create(0.2f, 1.3f)}),
            engine::Spawn::create({engine::ScaleTo::create(0.3f, 1.0f), engine::MoveBy::create(0.3f, engine::Vec2(0, -10))})));
    }
    if (giftAmountLabel) {
        giftAmountLabel->stopAllActions();
        giftAmountLabel->runAction(
            beat(engine::MoveBy::create(0.2f, engine::Vec2(0, 10)), engine::MoveBy::create(0.3f, engine::Vec2(0, -10))));
    }
}

// Draws first and counts afterwards, so the first tick draws a zero sweep and the last one draws
// kGiftRingTicks - 1 steps.
void MainForm::giftRingTick_() {
    if (giftRingStencil) {
        // The sector is redrawn whole on each tick, so the previous one is removed first.
        giftRingStencil->clear();
        drawSector(giftRingStencil, engine::Vec2(0, 0), kRingRadius, kRingStart, giftRingAngle(), kBlack, 0, kBlack,
                   kRingSegments);
    }
    ++ringTicks;
    if (ringTicks >= kGiftRingTicks) {
        // The ring is empty: the gift goes, and the next check is 90 s away.
        if (giftRing) giftRing->stopAllActions();
        // Hides the gift and replaces the running check, so the full wait starts from this moment
        // and not from the old loop's rhythm.
        runCheckGiftAction_();
    }
}

// ---- the gift-box animation -------------------------------------------------------------------------

void MainForm::receiveGift(GiftList gifts) {
    auto* box = dynamic_cast<cc::UIAniBox*>(control_(kGiftBox));
    for (const char* name : {kWandIcon, kBombIcon}) {
        if (cc::UIBase* icon = control_(name)) {
            icon->stopAllActions();
            icon->setVisible(false);
            // This compares pointers, not text. It works because the loop's list is made of these
            // same constants; a name from elsewhere could fail to match.
            icon->setPosition(name == kWandIcon ? wandIconHome : bombIconHome);
        }
    }
    cc::ClipAniPlayer* player = box ? box->getAniPlayer() : nullptr;
    if (!player) {
        // Without the animation the icons fly at once.
        flyGiftIcons_(std::move(gifts));
        return;
    }
    box->setVisible(true);
    player->setActionID(player->getActionID(), true);
    player->setPlayState(cc::BaseAniPlayer::kPlaying, true);
    player->setEndCallback([this, player, gifts = std::move(gifts)] {
        // The captured list is const inside this lambda, so a copy is needed to have something
        // that can be moved on.
        GiftList pending = gifts;
        // Runs once: the callback is cleared before anything else (the player keeps a copy while
        // it runs).
        player->setEndCallback(nullptr);
        if (cc::UIBase* giftBox = control_(kGiftBox)) giftBox->setVisible(false);
        flyGiftIcons_(std::move(pending));
    });
}

// Sends both icons to their buttons and reports the gifts on arrival. Only the bomb icon's
// sequence carries the arrival step; the wand icon flies for the same 0.5 s and is hidden by that
// step too.
void MainForm::flyGiftIcons_(GiftList gifts) {
    cc::UIBase* wandIcon = control_(kWandIcon);
    cc::UIBase* bombIcon = control_(kBombIcon);
    cc::UIBase* wandButton = control_(kWandButton);
    cc::UIBase* bombButton = control_(kBombButton);
    // The list is captured by value because this normally runs after flyGiftIcons_ has returned.
    auto arrive = [this, wandIcon, bombIcon, gifts] {
        if (wandIcon) wandIcon->setVisible(false);
        if (bombIcon) bombIcon->setVisible(false);
        for (const auto& gift : gifts) onItemUsed(gift.first);
    };
    if (wandIcon) {
        wandIcon->setVisible(true);
        // MoveTo works in the space of the icon's parent, while the button may hang elsewhere in
        // the tree, so the target goes through world space.
        if (wandButton && wandIcon->getParent())
            wandIcon->runAction(
                engine::MoveTo::create(kFlySeconds, wandIcon->getParent()->convertToNodeSpace(worldPositionOf(wandButton))));
    }
    // With no bomb flight to wait for, the gifts are reported at once, and the wand icon is hidden
    // again without its flight being seen.
    if (!bombIcon || !bombButton || !bombIcon->getParent()) {
        arrive();
        return;
    }
    bombIcon->setVisible(true);
    bombIcon->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFlySeconds, bombIcon->getParent()->convertToNodeSpace(worldPositionOf(bombButton))),
        engine::CallFunc::create(arrive)));
}

}  // namespace qel
