#pragma once
// The gift offer of the colouring HUD (qel::MainForm, defined in GiftOffer.cpp): every 90 s,
// while a rewarded video is ready, the gift button "or3" shows 2, 3 or 4 boosters on offer and a
// countdown ring that empties clockwise in 8 s (500 ticks of 0.016 s). A tap asks for the video;
// when it was watched both boosters grow by the amount and the gift-box animation "or5" lets a
// wand icon "or9" and a bomb icon "or8" fly to their buttons "or7" and "or6".
//
// Images: "booster/ic_background.png" (the ring, shown through an inverted clipping whose
// stencil is the growing sector), "booster/ic_yellow.png" (its face), "booster/ic_shadow.png",
// "booster/ic_booster.png", "booster/ic_ad.png"; the amount in "fonts/mag.fnt". The decoration is
// placed about the middle of the gift button.
//
// Analytics: "color_pop_up" when a gift is shown ("color_pop_up_click" on a tap, see MainForm).
//
// Engine thread only.
#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {
class DrawNode;
}

namespace qel {

// Seconds between two checks, between two ring ticks, and the ring's step in degrees.
inline constexpr float kGiftCheckSeconds = 90.0f;
inline constexpr float kGiftRingTickSeconds = 0.016f;
inline constexpr float kGiftRingStep = -0.72f;
inline constexpr int kGiftRingTicks = 500;

// A filled circular sector on a draw node: the centre and segments + 1 points on the arc from
// `startDegrees` through `sweepDegrees` (negative: clockwise), as one polygon.
void drawSector(engine::DrawNode* node, const engine::Vec2& centre, float radius, float startDegrees,
                float sweepDegrees, const engine::Color4F& fill, float borderWidth, const engine::Color4F& border,
                unsigned segments);

// The ring's angle in degrees: 0 when a gift is shown, down to -360 (one value for the process).
float giftRingAngle();

// The amount a gift offers for a value of the platform's rand(): 2 + the integer part of 3 x the
// value's share of the function's range, within 2 to 4 for every value and without overflow.
int giftAmountFor(long long randValue, long long randMax);

}  // namespace qel
