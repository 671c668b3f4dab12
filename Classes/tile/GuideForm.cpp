/*
 * Dims the screen except for holes at the places a tutorial step names, and sets a pointing hand
 * and a text bubble beside them. step() stores the hole points as world coordinates; the stencil
 * drawing, the touch test and the bubble's clearance work from that one copy, converting to node
 * space only where something is drawn or moved. A touch listener decides for each touch whether
 * the scene below gets it. complete() removes the holes and, once the bubble has arrived, sets
 * closable, after which the end of a touch closes the guide through GameGuideManager.
 */
#include "tile/GuideForm.h"

#include <algorithm>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionTransform.h"
#include "engine/actions/ActionTween.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/ui/controls/UIAniBox.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "tile/GameGuideManager.h"

namespace qel {
namespace {

const engine::Color4F kDim(20 / 255.0f, 20 / 255.0f, 20 / 255.0f, 220 / 255.0f);
// The colour itself is not seen: the stencil only marks where the dim layer is left out.
const engine::Color4F kHole(1, 1, 1, 1);
// Units a hole is enlarged on each side per unit of the animated value. The value runs from 10 to
// 0, so a hole starts 1000 units larger on each side and shrinks to its true size.
const float kGrowthUnit = 100.0f;
// The bubble starts this far below its text's place and rises into view.
const float kBubbleDrop = 1000.0f;
const float kBubbleSeconds = 1.0f;
const float kClosingBubbleSeconds = 0.5f;
const float kClosingRise = 200.0f;
const float kHandSeconds = 0.3f;
const float kBubbleMargin = 1.1f;

// Where the bubble rises to, per step.
float bubbleRise(int n) { return n == 4 ? 300.0f : n == 5 ? 400.0f : 200.0f; }
// The editor-data element of a step's text.
int textElement(int n) { return n == 1 ? 1 : n == 2 ? 0 : n == 3 ? 2 : 4; }
// The hand's animation per step.
int handAction(int n) { return n == 1 ? 3 : n == 3 ? 2 : 1; }

}  // namespace

// Until the first step() there are no holes, so the whole screen is dimmed and touches are
// swallowed.
GuideForm::GuideForm(cc::CustomControlCreateFuncParameters&& params) {
    initWith(params);
    closable = false;

    // A form without a size of its own takes the visible screen, as a dim rectangle of zero size
    // would cover nothing.
    engine::Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) size = engine::Director::getInstance()->getVisibleSize();
    stencil = engine::DrawNode::create();
    clipper = engine::ClippingNode::create(stencil);
    if (clipper) {
        clipper->setInverted(true);
        if (engine::DrawNode* dim = engine::DrawNode::create()) {
            dim->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(size.width, size.height), kDim);
            clipper->addChild(dim);
        }
        // Below the form's own controls: the hand, the bubble and the skip button stay bright.
        addChild(clipper, -1);
    }

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The flag is set again in each callback, because an event of another finger may have left it
    // at that finger's value.
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const bool through = onTouchBegan_(touch->getLocation());
        swallowByTouch_[touch->getId()] = !through;
        listener_->setSwallowTouches(!through);
        // Claimed even when the touch goes through to the scene; otherwise its move and end would
        // not arrive here and its map entry would stay.
        return true;
    };
    // With rectangle holes the choice is made anew at each move, so a drag that leaves the hole is
    // held back and one that returns gets through again. Circle holes keep the choice made when
    // the touch began.
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
        bool swallow = swallowByTouch_[touch->getId()];
        if (!circleHoles) {
            swallow = !isInsideHole(touch->getLocation());
            if (swallow) onTouchMoved_(touch->getLocation());
            swallowByTouch_[touch->getId()] = swallow;
        }
        listener_->setSwallowTouches(swallow);
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        listener_->setSwallowTouches(swallowByTouch_[touch->getId()]);
        swallowByTouch_.erase(touch->getId());
        onTouchEnded_();
    };
    // Unlike an ended touch, a cancelled one does not close the form.
    listener->onTouchCancelled = [this](engine::Touch* touch, engine::Event*) {
        listener_->setSwallowTouches(swallowByTouch_[touch->getId()]);
        swallowByTouch_.erase(touch->getId());
    };
    // Set before the listener is registered, since the callbacks reach it through this field.
    listener_ = listener;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    const std::string& layout = getLayoutName();
    hand = findChildByName<cc::UIAniBox*>(layout, "or1");
    bubbleLabel = findChildByName<cc::UILabelBase*>(layout, "or4");
    bubble = findChildByName<cc::UIAniBox*>(layout, "or7");
    if (cc::UIBase* skip = findChildByName(layout, "or5")) {
        skip->setTouchEndCallback([](cc::UIBase*) {
            GameGuideManager* guide = GameGuideManager::getInstance();
            // After the closing message the run is over: the button closes like a touch would,
            // without ending (and reporting) the tutorial a second time.
            if (guide->stepIndex > 0) guide->forceComplete(true);
            else guide->closeGuide();
        });
    }
}

GuideForm::~GuideForm() {
    // The callbacks hold `this`, so the listener must not outlive the form.
    if (listener_) getEventDispatcher()->removeEventListener(listener_);
    GameGuideManager::getInstance()->forgetForm(this);
}

// ---- steps ------------------------------------------------------------------------------------------

void GuideForm::step(int n, const engine::Vec2* points, int count, bool circle) {
    if (!points || count < 0) count = 0;
    holeCount = count;
    circleHoles = circle;
    holes.assign(points, points + count);

    // The former step's shrinking animation is stopped first, or it would go on redrawing the
    // stencil beside the new one.
    if (stencil) {
        stencil->stopAllActions();
        stencil->clear();
        if (holeCount > 0) {
            stencil->runAction(
                engine::ActionFloat::create(kHoleSeconds, kHoleGrowth, 0.0f, [this](float v) { drawHoles_(v); }));
        }
    }
    // Must come after the holes are stored, because the bubble's resting place is worked out
    // against them.
    moveBubble_(bubbleRise(n), kBubbleSeconds, false);
    if (n < 1 || n > 5) return;

    showText_(textElement(n));
    if (!hand) return;
    hand->setVisible(true);
    if (cc::ClipAniPlayer* player = hand->getAniPlayer()) player->setActionID(handAction(n), true);
    const engine::Size h = hand->getContentSize();
    if (n == 1 && count >= 1) {
        // Half the hand's size to the right and below the centre: a centre at (300, 500) and a
        // hand of 80 x 100 give (340, 450).
        moveHand_(engine::Vec2(holes[0].x + h.width / 2, holes[0].y - h.height / 2));
    } else if (n == 2 && count >= 1) {
        // With one pair (2 points) this is its second point, with two pairs (4 points) the first
        // point of the second pair.
        moveHand_(holes[static_cast<size_t>(count / 2)] + engine::Vec2(h.width, -h.height));
    } else if (n == 3 && count >= 1) {
        const engine::Vec2& last = holes[static_cast<size_t>(count - 1)];
        moveHand_(engine::Vec2(last.x, last.y - h.height));
    } else if ((n == 4 || n == 5) && count >= 2) {
        // These steps read their points as a circle pair. Centre x 300, radius 50 and a hand 80
        // wide put the hand at x = 300 + 100 + 80 = 480.
        const float radius = holes[1].x;
        moveHand_(engine::Vec2(holes[0].x + 2 * radius + h.width, holes[0].y - h.height / 2));
    }
    // Without the points a step names, the hand stays where it is.
}

void GuideForm::complete() {
    showText_(kClosingText);
    if (hand) hand->setVisible(false);
    // The holes go before the bubble moves, so no clearance is added to its rise.
    holes.clear();
    holeCount = 0;
    if (stencil) {
        stencil->stopAllActions();
        stencil->clear();
    }
    moveBubble_(kClosingRise, kClosingBubbleSeconds, true);
}

void GuideForm::drawHoles_(float v) {
    if (!stencil) return;
    stencil->clear();
    if (holeCount <= 0) return;
    const float grow = kGrowthUnit * v;
    // Points are taken in pairs, and a last point without a partner is ignored. A radius of 50 at
    // v = 0.5 is drawn as 50 + 50 = 100.
    for (size_t i = 0; i + 1 < holes.size(); i += 2) {
        const engine::Vec2 a = stencil->convertToNodeSpace(holes[i]);
        if (circleHoles) {
            stencil->drawSolidCircle(a, holes[i + 1].x + grow, 0, kCircleSegments, kHole);
        } else {
            const engine::Vec2 b = stencil->convertToNodeSpace(holes[i + 1]);
            stencil->drawSolidRect(a - engine::Vec2(grow, grow), b + engine::Vec2(grow, grow), kHole);
        }
    }
}

void GuideForm::moveBubble_(float rise, float seconds, bool thenClosable) {
    if (!bubble) {
        // Without a bubble there is no arrival to wait for; the form must still become closable.
        if (thenClosable) closable = true;
        return;
    }
    bubble->stopAllActions();
    // The start comes from the label's position, not from where the last step left the bubble, so
    // rises do not add up. A label at 50 and a rise of 200 move the bubble from -950 to -750,
    // before any clearance.
    const float labelY = bubbleLabel ? bubbleLabel->getPositionY() : 0.0f;
    bubble->setPositionY(labelY - kBubbleDrop);
    engine::Vec2 to = bubble->getPosition() + engine::Vec2(0, rise);
    // A bubble over a hole would hide what the step points at (the texture row lies just below
    // the step's place when the banner raises the palette).
    to.y += clearanceOverHoles_(to);
    engine::FiniteTimeAction* move = engine::MoveTo::create(seconds, to);
    if (thenClosable) {
        // Stopping the bubble's actions before it arrives also drops this callback, and closable
        // then stays false.
        bubble->runAction(engine::Sequence::create(move, engine::CallFunc::create([this] { closable = true; })));
    } else {
        bubble->runAction(move);
    }
}

float GuideForm::clearanceOverHoles_(const engine::Vec2& to) const {
    engine::Node* parent = bubble->getParent();
    if (!parent || holeCount <= 0) return 0.0f;
    // The bubble's present world rectangle is shifted by the world distance to `to`, as if it
    // already stood there.
    engine::Rect at = bubble->getWorldRect();
    at.origin = at.origin + (parent->convertToWorldSpace(to) - parent->convertToWorldSpace(bubble->getPosition()));
    float raise = 0.0f;
    for (size_t i = 0; i + 1 < holes.size() && static_cast<int>(i + 1) < holeCount; i += 2) {
        const engine::Vec2& a = holes[i];
        const engine::Vec2& b = holes[i + 1];
        engine::Rect hole = circleHoles ? engine::Rect(a.x - b.x, a.y - b.x, 2 * b.x, 2 * b.x)
                                        : engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
        hole = engine::Rect(hole.minX() - kBubbleClearance, hole.minY() - kBubbleClearance,
                            hole.size.width + 2 * kBubbleClearance, hole.size.height + 2 * kBubbleClearance);
        if (!hole.intersects(at) || hole.midY() > at.midY()) continue;  // only holes below it
        // The largest raise wins. A hole whose top is at 500 reaches 516 with its clearance; a
        // bubble bottom at 480 then needs 36.
        raise = std::max(raise, hole.maxY() - at.minY());
    }
    if (raise <= 0) return 0.0f;
    // The raise is in world units. Converting a point that far above `to` gives it in the parent's
    // units: 36 becomes 18 under a parent scaled by 2.
    const engine::Vec2 base = parent->convertToWorldSpace(to);
    return parent->convertToNodeSpace(base + engine::Vec2(0, raise)).y - to.y;
}

void GuideForm::showText_(int element) {
    if (!bubbleLabel) return;
    const std::string key = cc::EditorDataManager::getInstance()->getString(kTextTable, element, 0);
    // The text is set before the width is read below, since the scale depends on the new text.
    bubbleLabel->setString(cc::MultiLanguageManager::getInstance()->getString(key, 0, false));
    if (!bubble) return;
    const float labelWidth = bubbleLabel->getContentSize().width;
    const float bubbleWidth = bubble->getContentSize().width;
    // A text 300 wide on a bubble 200 wide gives 300 / 200 * 1.1 = 1.65. A text that fits gives 1,
    // which also undoes an earlier widening.
    const float scale = bubbleWidth > 0 && labelWidth > bubbleWidth ? labelWidth / bubbleWidth * kBubbleMargin : 1.0f;
    // Only the animation node is stretched; scaling the bubble itself would stretch its label too.
    if (engine::Node* node = bubble->getAnimationNode()) node->setScaleX(scale);
}

// The caller has checked that the hand exists.
void GuideForm::moveHand_(const engine::Vec2& world) {
    engine::Node* parent = hand->getParent();
    const engine::Vec2 to = parent ? parent->convertToNodeSpace(world) : world;
    hand->stopAllActions();
    hand->runAction(engine::MoveTo::create(kHandSeconds, to));
}

// ---- touches ----------------------------------------------------------------------------------------

bool GuideForm::isInsideHole(const engine::Vec2& p) const {
    for (size_t i = 0; i + 1 < holes.size() && static_cast<int>(i + 1) < holeCount; i += 2) {
        const engine::Vec2& a = holes[i];
        const engine::Vec2& b = holes[i + 1];
        if (circleHoles) {
            if (p.distance(a) < b.x) return true;
        } else if (p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y) {
            return true;
        }
    }
    return false;
}

bool GuideForm::onTouchBegan_(const engine::Vec2& world) { return isInsideHole(world); }

void GuideForm::onTouchMoved_(const engine::Vec2&) { GameGuideManager::getInstance()->swallowTouches(); }

void GuideForm::onTouchEnded_() {
    if (!closable) return;
    // Cleared first, so that a second finger lifted afterwards does not close the guide again.
    closable = false;
    GameGuideManager::getInstance()->closeGuide();
}

}  // namespace qel
