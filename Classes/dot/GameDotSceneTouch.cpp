// Touch handling of the dot picture: one all-at-once listener turns the fingers into a quick tap
// (one dot), a press held 0.09 s that paints every cell dragged over, a one-finger pan and a
// two-finger pinch.
//
// The gesture state is the scene's own (members with one reset), and the pending press is an
// action on the scene under kPendingPressTag, so it is stopped through the scene that runs it and
// never outlives it. The next touch after the listener is installed, or after the scene paused,
// starts afresh: fingers that were down then never end here.
//
// The move count belongs to the scene, not to one gesture: after a pinch, a held one-finger press
// paints only once a one-finger move has been seen, and releasing it still draws its dot.
#include <algorithm>
#include <cmath>

#include "dot/GameDotScene.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "qelCore/ui/UIManager.h"

namespace qel {
namespace {

// A pinch step whose fingers were this close before has no meaningful ratio.
const float kMinPinchDistance = 0.5f;
const float kMaxScale = 1.0f;

}  // namespace

void GameDotScene::interaction_() {
    engine::EventListenerTouchAllAtOnce* listener = engine::EventListenerTouchAllAtOnce::create();
    if (!listener) return;
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onDotTouchesBegan(touches); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onDotTouchesMoved(touches); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onDotTouchesEnded(touches); };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        onDotTouchesCancelled(touches);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    gestureReset = true;
}

void GameDotScene::resetGesture_() {
    stopActionByTag(kPendingPressTag);
    activeTouches = lastBeganCount = lastMovedCount = 0;
    painting = panning = pinched = false;
    gestureReset = false;
}

bool GameDotScene::hudHidden_() const {
    // The share screen hides the HUD and takes the picture: nothing is drawn on it from here.
    const cc::UIBase* hud = cc::UIManager::getInstance()->getFormByName(kHudForm, 0);
    return hud && !hud->isVisible();
}

void GameDotScene::onDotTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty() || replaying || hudHidden_()) return;
    if (gestureReset) resetGesture_();
    lastBeganCount = int(touches.size());
    if (activeTouches == 0 && lastBeganCount <= 1) {
        int row = 0, column = 0;
        // A press off the grid still waits, so that a pan starting there is told from a tap.
        const bool onGrid = cellAt(touches[0]->getLocation(), row, column);
        if (!onGrid) row = column = -1;
        stopActionByTag(kPendingPressTag);
        engine::Action* press = engine::Sequence::create(
            engine::DelayTime::create(kPressDelay),
            engine::CallFunc::create([this, row, column] { onDotDelayedTap(row, column); }));
        if (press) {
            press->setTag(kPendingPressTag);
            runAction(press);
        }
    }
    activeTouches += lastBeganCount;
}

void GameDotScene::onDotDelayedTap(int row, int column) {
    if (lastMovedCount <= 1 && !panning) {
        painting = true;
        clickTile_(row, column, selectedColour, true);
    }
    // The action ends with this call; nothing is left to stop.
}

void GameDotScene::onDotTouchesMoved(const std::vector<engine::Touch*>& touches) {
    // Fingers whose start was ignored (the replay ran) move nothing.
    if (touches.empty() || replaying || activeTouches == 0) return;
    lastMovedCount = int(touches.size());
    if (touches.size() > 1) {
        panning = true;
        painting = false;
        pinched = true;
        funcScale_(touches);
        return;
    }
    if (pinched) return;
    if (painting) {
        int row = 0, column = 0;
        if (cellAt(touches[0]->getLocation(), row, column)) clickTile_(row, column, selectedColour, true);
    } else if (panning) {
        funcMove_(touches[0]->getDelta());
    } else {
        const engine::Vec2 d = touches[0]->getDelta();
        if (std::fabs(d.x) > kPanThreshold || std::fabs(d.y) > kPanThreshold) {
            panning = true;
            funcMove_(d);
        }
    }
}

void GameDotScene::onDotTouchesEnded(const std::vector<engine::Touch*>& touches) {
    stopActionByTag(kPendingPressTag);
    // Fingers whose start was ignored end nothing.
    if (touches.empty() || activeTouches == 0) return;
    activeTouches -= int(touches.size());
    if (!panning && !pinched && !replaying) {
        // A quick tap draws its cell; after painting the cell has its dot already.
        int row = 0, column = 0;
        if (cellAt(touches[0]->getLocation(), row, column)) clickTile_(row, column, selectedColour, true);
    }
    if (activeTouches <= 0) {
        activeTouches = 0;
        pinched = false;
    }
    panning = false;
    painting = false;
}

void GameDotScene::onDotTouchesCancelled(const std::vector<engine::Touch*>& touches) {
    stopActionByTag(kPendingPressTag);
    if (touches.empty() || activeTouches == 0) return;
    activeTouches -= int(touches.size());
    if (activeTouches <= 0) {
        activeTouches = 0;
        pinched = false;
    }
    panning = false;
    painting = false;
}

// ---- pan and pinch ------------------------------------------------------------------------------------

void GameDotScene::funcMove_(const engine::Vec2& delta) {
    if (!holder) return;
    const float scale = holder->getScale();
    if (!(scale > minScale)) {
        holder->setPosition(homePosition);
        return;
    }
    const engine::Size size = holder->getContentSize();
    const float w = size.width * scale, h = size.height * scale;
    const engine::Vec2 p = holder->getPosition();
    engine::Vec2 next = p;
    // The picture keeps covering the home position on each axis; the test uses the position
    // before the move, so a single step may overshoot the limit.
    const float left = p.x - w / 2;
    if ((delta.x > 0 && left < 0) || (delta.x < 0 && left + w > 0)) next.x = p.x + delta.x;
    const float top = p.y + h / 2;
    if ((delta.y < 0 && top > 0) || (delta.y > 0 && top - h < 0)) next.y = p.y + delta.y;
    holder->setPosition(next);
}

void GameDotScene::funcScale_(const std::vector<engine::Touch*>& touches) {
    if (!holder || touches.size() < 2) return;
    const engine::Touch* a = touches[0];
    const engine::Touch* b = touches[1];
    const float before = a->getPreviousLocation().distance(b->getPreviousLocation());
    const float now = a->getLocation().distance(b->getLocation());
    if (!(before > kMinPinchDistance)) return;
    const float old = holder->getScale();
    const float scale = std::min(std::max(minScale, now / before * old), kMaxScale);
    if (!(scale != old)) return;
    holder->setScale(scale);
    if (scale == minScale) {
        holder->setPosition(homePosition);
        return;
    }
    const engine::Vec2 p = holder->getPosition();
    if (old > scale) {
        // Zooming out draws the picture toward home in proportion to the zoom left above minScale,
        // so it stands at home when minScale is reached.
        const float keep = (scale - minScale) / (old - minScale);
        holder->setPosition(homePosition + (p - homePosition) * keep);
        return;
    }
    // Zooming in keeps the midpoint near the same place on the picture.
    const engine::Vec2 midpoint = (a->getLocation() + b->getLocation()) * 0.5f;
    const engine::Vec2 m = holder->convertToNodeSpace(midpoint);
    const engine::Size size = holder->getContentSize();
    const engine::Vec2 anchor = holder->getAnchorPoint();
    const engine::Vec2 offset(m.x - anchor.x * size.width, m.y - anchor.y * size.height);
    holder->setPosition(p - offset * (scale - old));
}

}  // namespace qel
