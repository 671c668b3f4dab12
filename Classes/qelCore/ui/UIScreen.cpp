/*
 * Works out where controls land on the real screen: the visible area, the shift of an aligned
 * control when its parent's size differs from the designed one, and the extra drop for a notch.
 * The notch answer sits in one byte reached through a pointer, so binding, asking and resetting
 * share the same state. Bind the slot and install the query before the first top-aligned placement
 * on a form's root, since that placement settles the answer.
 */
#include "qelCore/ui/UIScreen.h"

#include "engine/core/Director.h"
#include "qelCore/ui/HostBridge.h"

namespace cc {
namespace {

uint8_t g_ownNotchState = 0;
uint8_t* g_notchState = &g_ownNotchState;

std::function<bool()>& notchQuery() {
    static std::function<bool()> query = [] { return hostHasNotch(); };
    return query;
}

}  // namespace

engine::Size UIScreen::visibleSize() {
    engine::Size s = engine::Director::getInstance()->getVisibleSize();
    if (s.width <= 0 || s.height <= 0) return designSize();
    return s;
}

// Uses the same test as visibleSize, so the fallback design size is paired with a zero origin.
engine::Vec2 UIScreen::visibleOrigin() {
    engine::Size s = engine::Director::getInstance()->getVisibleSize();
    if (s.width <= 0 || s.height <= 0) return {};
    return engine::Director::getInstance()->getVisibleOrigin();
}

engine::Vec2 UIScreen::alignedPosition(const UISourceControlData& d, engine::Size designed, engine::Size actual,
                                       bool parentIsScreen) {
    engine::Vec2 p = d.position;
    // With 720 x 1280 designed and 720 x 1560 actual, dy is 280: a top control moves up 280, or
    // 210 under a form's root with a notch, and a centered one 140.
    const float dx = actual.width - designed.width;
    const float dy = actual.height - designed.height;
    switch (d.alignH) {
        case HAlign::Right: p.x += dx; break;
        case HAlign::Center: p.x += dx * 0.5f; break;
        default: break;
    }
    switch (d.alignV) {
        case VAlign::Top:
            p.y += dy;
            if (parentIsScreen) p.y -= notchOffset();
            break;
        case VAlign::Center: p.y += dy * 0.5f; break;
        default: break;
    }
    return p;
}

bool UIScreen::hasNotch() {
    if (*g_notchState == 0) {
        auto& query = notchQuery();
        *g_notchState = (query && query()) ? 1 : 2;
    }
    return *g_notchState == 1;
}

// Leaves the cached byte alone, so after an answer is stored the new query runs only once the byte
// is 0 again.
void UIScreen::setNotchQuery(std::function<bool()> query) {
    if (!query) query = [] { return hostHasNotch(); };
    notchQuery() = std::move(query);
}

// The slot's present value counts as the answer unless it is 0. The pointer is kept, so the slot
// must outlive its binding.
void UIScreen::bindNotchState(uint8_t* slot) { g_notchState = slot ? slot : &g_ownNotchState; }

uint8_t UIScreen::notchState() { return *g_notchState; }

void UIScreen::resetNotchState() { *g_notchState = 0; }

}  // namespace cc
