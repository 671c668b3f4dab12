#pragma once
// Screen geometry for layouts: the 720 x 1280 design resolution, the visible area, alignment of a
// control to its parent's edges, and the notch rule.
//
// Alignment: a control's position is given in its parent's designed size. When the parent's
// actual size differs (a form fills the visible screen, whose size follows the device's aspect),
// an edge alignment keeps the control's distance to that edge: right and top add the whole
// difference, center half of it, left, bottom and none nothing.
//
// Notch: a control measured from the screen's top edge sits 70 units lower on a screen with a
// notch. The answer is asked once, at the first such placement, and cached in a byte
// (0 not asked yet, 1 notch, 2 none); the application may bind that byte to its own slot and
// install the query that asks the host.
#include <cstdint>
#include <functional>

#include "engine/base/Math.h"
#include "qelCore/ui/UISourceControlData.h"

namespace cc {

class UIScreen {
public:
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kNotchOffset = 70;

    static engine::Size designSize() { return {kDesignWidth, kDesignHeight}; }
    // The director's visible size; the design size while there is no GL view.
    static engine::Size visibleSize();
    static engine::Vec2 visibleOrigin();

    // The position of a control inside a parent whose designed size is `designed` and actual size
    // `actual`; `parentIsScreen` marks a form's root, where the notch rule applies.
    static engine::Vec2 alignedPosition(const UISourceControlData& data, engine::Size designed, engine::Size actual,
                                        bool parentIsScreen);

    // Asks the query at most once (while the cached byte is 0).
    static bool hasNotch();
    static float notchOffset() { return hasNotch() ? kNotchOffset : 0.0f; }
    // The query that asks the host; by default the SDK bridge's hasNotch when the bridge class is
    // configured, else "no notch"; null puts the default back. A query that cannot reach the host
    // must answer false.
    static void setNotchQuery(std::function<bool()> query);
    // Caches the answer in the caller's byte instead of the framework's own (null: own byte).
    static void bindNotchState(uint8_t* slot);
    static uint8_t notchState();
    static void resetNotchState();
};

}  // namespace cc
