// Touch handling of the tile picture: one all-at-once touch listener turns the fingers into a tap
// (colour one tile or fire an armed booster), a held press that paints every tile dragged over,
// a one-finger pan and a two-finger pinch.
//
// Gesture state lives in this file's statics (one set of fingers for the process): the fingers
// down, whether the held press became painting, whether the gesture pans, and whether two fingers
// were down. The pending press is an action on the scene under a fixed tag, so it is stopped
// through the scene that runs it and never outlives it. A new scene asks for the statics to be
// reset at its first touch (touches that were down when a scene was replaced never end here).
//
// Per-frame work is bounded: a move paints at most one tile, a pan or pinch moves and scales the
// four layers; nothing here walks the grid.
#include <algorithm>
#include <cmath>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "tile/GameMainScene.h"

namespace {

struct GestureState {
    int activeTouches = 0;  // fingers down
    bool painting = false;  // the held press became drag painting
    bool panning = false;   // the gesture pans or pinches
    bool pinched = false;   // two fingers were down in this gesture
};

GestureState gesture;

const int kPendingPressTag = 0x505052;  // "PPR": the delay-then-paint action on the scene
const float kPressDelay = 0.09f;        // seconds a finger rests before it paints
const float kPaintVibration = 0.2f;     // seconds of vibration when painting starts
const float kTapRadius = 10.0f;         // a tap ends within this distance of where it began
const float kPanThreshold = 5.0f;       // a one-finger move beyond this along x or y pans
// A pinch step whose fingers were this close before has no meaningful ratio.
const float kMinPinchDistance = 0.5f;

void resetGesture() { gesture = GestureState(); }

// Fingers lifted or cancelled: the gesture ends when none is left.
void releaseFingers(size_t count) {
    gesture.activeTouches -= static_cast<int>(count);
    if (gesture.activeTouches <= 0) {
        gesture.activeTouches = 0;
        gesture.pinched = false;
    }
    gesture.painting = false;
    gesture.panning = false;
}

}  // namespace

void GameMainScene::interaction() {
    if (!hasGrid()) return;
    engine::EventListenerTouchAllAtOnce* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onTileTouchesBegan(touches); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onTileTouchesMoved(touches); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& touches, engine::Event*) { onTileTouchesEnded(touches); };
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& touches, engine::Event*) {
        onTileTouchesCancelled(touches);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Fingers of an earlier scene may still count as down: this scene's first touch starts afresh.
    gestureReset = true;
}

void GameMainScene::onTileTouchesBegan(const std::vector<engine::Touch*>& touches) {
    if (touches.empty() || replaying || boosterRunning) return;
    bool newGesture = gesture.activeTouches == 0;
    if (gestureReset) {
        gestureReset = false;
        stopActionByTag(kPendingPressTag);
        resetGesture();
        newGesture = true;
    }
    // The move count belongs to one gesture: a pinch before must not refuse the next tap.
    if (newGesture) movedTouchCount = 0;
    beganTouchCount = static_cast<int>(touches.size());
    const engine::Vec2 location = touches[0]->getLocation();
    if (!newGesture || touches.size() >= 2) {
        // Two fingers are down: a press still waiting must not paint, and the gesture ends in no
        // tap and no one-finger pan or paint.
        stopActionByTag(kPendingPressTag);
        gesture.pinched = true;
    } else if (!(guideActive && guideStep_() != 3)) {
        stopActionByTag(kPendingPressTag);
        engine::Action* press = engine::Sequence::create(engine::DelayTime::create(kPressDelay),
                                                         engine::CallFunc::create([this, location] { onTileDelayedPress(location); }));
        if (press) {
            press->setTag(kPendingPressTag);
            runAction(press);
        }
    }
    gesture.activeTouches += static_cast<int>(touches.size());
    beganLocation = location;
}

void GameMainScene::onTileDelayedPress(const engine::Vec2& location) {
    if (!gesture.panning && movedTouchCount <= 1) {
        gesture.painting = true;
        clickTile(location);
        if (vibrationEnabled) engine::Device::vibrate(kPaintVibration);
    }
    // The action ends with this call; nothing is left to stop.
}

void GameMainScene::onTileTouchesMoved(const std::vector<engine::Touch*>& touches) {
    // Fingers whose start was ignored (a replay or a booster ran) move nothing.
    if (touches.empty() || replaying || gesture.activeTouches == 0) return;
    movedTouchCount = static_cast<int>(touches.size());
    if (guideActive && !guideCompleted_()) {
        const int step = guideStep_();
        if (step == 2) return;
        if (step == 3 && !gesture.painting) return;
    }
    if (touches.size() >= 2) {
        gesture.panning = true;
        gesture.pinched = true;
        gesture.painting = false;
        funcScale(touches);
        return;
    }
    if (clickInProgress || gesture.pinched) return;
    if (gesture.painting) {
        clickTile(touches[0]->getLocation());
    } else if (gesture.panning) {
        funcMove(touches);
    } else {
        const engine::Vec2 d = touches[0]->getDelta();
        if (std::fabs(d.x) > kPanThreshold || std::fabs(d.y) > kPanThreshold) {
            gesture.panning = true;
            funcMove(touches);
        }
    }
}

void GameMainScene::onTileTouchesCancelled(const std::vector<engine::Touch*>& touches) {
    stopActionByTag(kPendingPressTag);
    releaseFingers(touches.size());
}

void GameMainScene::onTileTouchesEnded(const std::vector<engine::Touch*>& touches) {
    stopActionByTag(kPendingPressTag);
    // A gesture that had two fingers down never ends in a tap, even when its fingers came and
    // went in separate events; nor does a finger whose start was ignored (replay, booster).
    const bool hadTwoFingers = gesture.pinched;
    const bool knownFinger = gesture.activeTouches > 0;
    releaseFingers(touches.size());
    if (touches.empty() || replaying || !hasGrid()) return;
    if (isPictureComplete() || inputLocked) return;

    endedTouchCount = static_cast<int>(touches.size());
    const engine::Vec2 location = touches[0]->getLocation();
    const bool nearStart = location.distance(beganLocation) <= kTapRadius;
    if (!nearStart) tapAllowed = false;
    const bool tap = nearStart && knownFinger && !hadTwoFingers && beganTouchCount <= 1 && movedTouchCount <= 1 && endedTouchCount < 2;
    bool guideLetsThrough = true;
    if (guideActive && !guideCompleted_()) {
        const int step = guideStep_();
        guideLetsThrough = step == 0 || step == 2;
    }

    int r = 0, c = 0;
    if (tap && guideLetsThrough && placeAt_(location, r, c)) {
        clickInProgress = true;
        if (selectedColour != 0) {
            const size_t index = static_cast<size_t>(placeIndex(r, c));
            const bool open = !doneFlags[index];
            if (wandArmed) {
                if (open) colour(tiles[index].colour, r, c);
            } else if (bombArmed || unlimitedBombMode) {
                if (open) colour(r, c);
            } else if (colourPlace_(r, c) && appliedColours[index] > 0 && guideActive && guideStep_() == 2) {
                onGuideTapColoured_();
            }
        }
    }
    clickInProgress = false;
    tapAllowed = true;
    endedTouchCount = 0;
}

void GameMainScene::funcScale(const std::vector<engine::Touch*>& touches) {
    if (!hasGrid() || touches.size() < 2) return;
    if (inputLocked || (guideActive && guideStep_() != 1)) return;
    const engine::Touch* a = touches[0];
    const engine::Touch* b = touches[1];
    const float before = a->getPreviousLocation().distance(b->getPreviousLocation());
    if (!(before > kMinPinchDistance)) return;
    const float ratio = a->getLocation().distance(b->getLocation()) / before;
    const engine::Vec2 midpoint = (a->getLocation() + b->getLocation()) * 0.5f;

    const float old = baseLayer->getScale();
    const float next = std::min(std::max(old * ratio, fitScale), maxScale);
    if (next == old) return;
    // The content point under the midpoint, taken before the scale changes.
    const engine::Vec2 q = baseLayer->convertToNodeSpace(midpoint);
    baseLayer->setScale(next);
    const engine::Vec2 p = baseLayer->getPosition();
    if (next < old) {
        // Zooming out draws the picture home in proportion to the way left to fitScale: exactly
        // home at fitScale, never past it.
        if (next > fitScale) {
            baseLayer->setPosition(homePosition + (p - homePosition) * ((next - fitScale) / (old - fitScale)));
        } else {
            baseLayer->setPosition(homePosition);
        }
    } else {
        // Zooming in keeps the content point under the midpoint where it is.
        const engine::Vec2 anchor = baseLayer->getAnchorPointInPoints();
        baseLayer->setPosition(p - (q - anchor) * (next - old));
    }
    scaleTileNodes_(next);
}

void GameMainScene::funcMove(const std::vector<engine::Touch*>& touches) {
    if (!hasGrid() || touches.empty()) return;
    if (baseLayer->getScale() <= fitScale) {
        setTileMapPosition(homePosition.x, homePosition.y, false);
        return;
    }
    const engine::Vec2 d = touches[0]->getDelta();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float scale = baseLayer->getScale();
    const float width = mapSize.width * scale;
    const float height = mapSize.height * scale;

    // Edges in the holder's coordinates, whose origin is the middle of the visible area. Each
    // direction moves while the picture still reaches beyond its bound on the side it uncovers.
    engine::Vec2 p = baseLayer->getPosition();
    const float left = p.x - width / 2;
    if ((d.x > 0 && left < -visible.width / 2) || (d.x < 0 && left + width > visible.width / 2)) {
        setTileMapPosition(p.x + panFactor * d.x, p.y, false);
    }
    p = baseLayer->getPosition();
    const float top = p.y + height / 2;
    if ((d.y < 0 && top > visible.height / 4) || (d.y > 0 && top - height < -visible.height / 4)) {
        setTileMapPosition(p.x, p.y + panFactor * d.y, false);
    }
}
