// The tutorial overlay's images (the pointing hand in its poses, the text bubble, the skip button)
// and the preview page's images (the placeholder and the twenty plant previews).
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"

namespace art {

namespace {

const Colour kSkin = hex(0xFFD7B5);
const Colour kSkinShade = hex(0xE8B48E);
const Colour kOutline = hex(0x5A3E2B);

// A pointing hand with its fingertip at (tipX, tipY): the index finger up, the fist below it,
// drawn with an outline. `press` (0..1) shortens the finger as it presses down.
void pointingHand(Canvas& c, float tipX, float tipY, float press) {
    const float finger = 48 - 12 * press;
    auto part = [&](float grow, Colour colour) {
        // Index finger.
        c.roundRect(tipX - 11 - grow, tipY - grow, tipX + 11 + grow, tipY + finger + 20 + grow, 11 + grow, colour);
        // Fist and the knuckles of the folded fingers.
        c.roundRect(tipX - 14 - grow, tipY + finger - grow, tipX + 46 + grow, tipY + finger + 58 + grow, 18 + grow,
                    colour);
        // Thumb along the left of the fist.
        c.ellipse(tipX - 14, tipY + finger + 30, 14 + grow, 22 + grow, -20, colour);
    };
    part(3, kOutline);
    part(0, kSkin);
    // Folded finger lines and a shade under the fist.
    for (int i = 0; i < 3; ++i) {
        const float x = tipX + 14 + i * 11;
        c.line(x, tipY + finger + 6, x, tipY + finger + 22, 2, kSkinShade);
    }
    c.roundRect(tipX - 10, tipY + finger + 44, tipX + 42, tipY + finger + 54, 5, withAlpha(kSkinShade, 0.8f));
    // The nail.
    c.roundRect(tipX - 6, tipY + 4, tipX + 6, tipY + 16, 5, hex(0xFFF0E4));
}

// Rings where the fingertip touches the screen.
void touchRings(Canvas& c, float x, float y, float radius, float alpha) {
    c.fill(
        x - radius - 4, y - radius - 4, x + radius + 4, y + radius + 4,
        [=](float px, float py) {
            const float d = std::hypot(px - x, py - y);
            return std::fabs(d - radius) < 3 || std::fabs(d - radius * 0.55f) < 2.5f;
        },
        [=](float, float) { return withAlpha(kWhite, alpha); });
}

engine::Image handPoint() {
    Canvas c(120, 140);
    pointingHand(c, 40, 6, 0);
    return c.toImage(true);
}

engine::Image handPress() {
    Canvas c(120, 140);
    touchRings(c, 40, 12, 26, 0.85f);
    pointingHand(c, 40, 12, 1);
    return c.toImage(true);
}

// Two fingertips at a distance, for the pinch pose.
engine::Image pinch(float spread) {
    Canvas c(140, 140);
    const float cx = 70, cy = 70;
    const float dx = spread * std::cos(kTau / 8), dy = spread * std::sin(kTau / 8);
    for (float s : {-1.0f, 1.0f}) {
        const float x = cx + s * dx, y = cy - s * dy;
        c.circle(x, y, 15, kOutline);
        c.circle(x, y, 12, kSkin);
        c.circle(x + 3, y - 3, 5, hex(0xFFF0E4));
    }
    // Arrows apart along the pinch line.
    c.line(cx - dx * 0.45f, cy + dy * 0.45f, cx + dx * 0.45f, cy - dy * 0.45f, 4, withAlpha(kWhite, 0.9f));
    return c.toImage(true);
}

engine::Image pinchClosed() { return pinch(22); }
engine::Image pinchOpen() { return pinch(48); }

engine::Image bubble() {
    // A white speech bubble with a soft shadow and a small tail at the top.
    Canvas c(600, 150);
    c.roundRect(6, 22, 594, 146, 34, withAlpha(grey(0), 0.18f));
    c.roundRect(4, 16, 596, 140, 34, kWhite);
    c.polygon({{280, 18}, {300, 0}, {320, 18}}, kWhite);
    c.roundRect(14, 26, 586, 130, 28, hex(0xFFFDF5));
    return c.toImage(true);
}

engine::Image skipButton() {
    Canvas c(160, 64);
    c.roundRect(2, 4, 158, 62, 29, withAlpha(grey(0), 0.25f));
    c.roundRect(2, 2, 158, 58, 28, withAlpha(kWhite, 0.92f));
    // A fast-forward mark at the right.
    c.polygon({{118, 18}, {132, 30}, {118, 42}}, kInk);
    c.polygon({{132, 18}, {146, 30}, {132, 42}}, kInk);
    return c.toImage(true);
}

// ---- preview page -----------------------------------------------------------------------------

constexpr int kPreview = 200;

void previewFrame(Canvas& c, Colour ground) {
    c.roundRect(0, 0, kPreview, kPreview, 22, grey(0.86f));
    c.roundRect(4, 4, kPreview - 4, kPreview - 4, 19, ground);
}

engine::Image previewPlaceholder() {
    Canvas c(kPreview, kPreview);
    previewFrame(c, grey(0.95f));
    // Three dots: the picture is on its way.
    for (int i = 0; i < 3; ++i) c.circle(70.0f + i * 30, 100, 9, grey(0.72f));
    return c.toImage(true);
}

// One potted plant; N picks the ground, the pot, the leaves and the flowers.
template <int N>
engine::Image plantPreview() {
    static const unsigned grounds[] = {0xE8F4FB, 0xFDF1E4, 0xEEF7E8, 0xF7EAF3, 0xFFF8DE};
    static const unsigned pots[] = {0xC8553D, 0x3E7CB1, 0xE0A458, 0x7A4A26, 0x8E5CE8, 0x5FA8DC, 0xF27BA8};
    static const unsigned leaves[] = {0x58AE3C, 0x3E9A3A, 0x7CC957, 0x2F7D4F, 0x66C24F};
    static const unsigned flowers[] = {0xFFD23F, 0xF27BA8, 0xFFFFFF, 0xFFA62B, 0xE53935};
    Canvas c(kPreview, kPreview);
    previewFrame(c, hex(grounds[N % 5]));
    const Colour leaf = hex(leaves[(N * 3) % 5]);
    const Colour leafDark = mix(leaf, grey(0), 0.25f);
    const float cx = 100, potTop = 128;
    // Stems and leaves fanned around the middle, their number and spread set by N.
    const int count = 3 + N % 4;
    const float spread = 0.35f + 0.08f * static_cast<float>(N % 5);
    for (int i = 0; i < count; ++i) {
        const float t = count == 1 ? 0 : static_cast<float>(i) / static_cast<float>(count - 1) - 0.5f;
        const float angle = -kTau / 4 + t * spread * kTau / 2;
        const float length = 58 + 14 * std::cos(t * 3);
        const float tipX = cx + length * std::cos(angle), tipY = potTop + length * std::sin(angle);
        c.line(cx, potTop, tipX, tipY, 4, leafDark);
        c.ellipse((cx + tipX) / 2 + 6 * t, (potTop + tipY) / 2, 9, 24, angle * 360 / kTau + 90, leaf);
        if ((N + i) % 3 == 0) {
            const Colour petal = hex(flowers[(N + i) % 5]);
            for (int p = 0; p < 5; ++p) {
                const float a = kTau * static_cast<float>(p) / 5;
                c.circle(tipX + 8 * std::cos(a), tipY + 8 * std::sin(a), 6, petal);
            }
            c.circle(tipX, tipY, 5, hex(0xFFB300));
        }
    }
    // The pot: a rim and a tapering body.
    const Colour pot = hex(pots[N % 7]);
    c.polygon({{cx - 34, potTop + 10}, {cx + 34, potTop + 10}, {cx + 26, 182}, {cx - 26, 182}}, pot);
    c.roundRect(cx - 40, potTop, cx + 40, potTop + 14, 5, mix(pot, grey(1), 0.2f));
    c.rect(cx - 26, 176, cx + 26, 182, mix(pot, grey(0), 0.2f));
    return c.toImage(true);
}

}  // namespace

const std::vector<Drawing>& guideImages() {
    static const std::vector<Drawing> drawings = {
        {"guide/hand.png", handPoint},
        {"guide/hand_press.png", handPress},
        {"guide/pinch_closed.png", pinchClosed},
        {"guide/pinch_open.png", pinchOpen},
        {"guide/bubble.png", bubble},
        {"guide/skip.png", skipButton},
        {"preview_placeholder.png", previewPlaceholder},
        {"previews/Plant/522_1.png", plantPreview<0>},
        {"previews/Plant/522_2.png", plantPreview<1>},
        {"previews/Plant/522_3.png", plantPreview<2>},
        {"previews/Plant/522_4.png", plantPreview<3>},
        {"previews/Plant/a-1.png", plantPreview<4>},
        {"previews/Plant/a-2.png", plantPreview<5>},
        {"previews/Plant/m-1.png", plantPreview<6>},
        {"previews/Plant/m-2.png", plantPreview<7>},
        {"previews/Plant/s-1.png", plantPreview<8>},
        {"previews/Plant/s-2.png", plantPreview<9>},
        {"previews/Plant/s-3.png", plantPreview<10>},
        {"previews/Plant/s-4.png", plantPreview<11>},
        {"previews/Plant/w-1.png", plantPreview<12>},
        {"previews/Plant/w-2.png", plantPreview<13>},
        {"previews/Plant/w-3.png", plantPreview<14>},
        {"previews/Plant/w-4.png", plantPreview<15>},
        {"previews/Plant/w-5.png", plantPreview<16>},
        {"previews/Plant/w-6.png", plantPreview<17>},
        {"previews/Plant/w-7.png", plantPreview<18>},
        {"previews/Plant/w-8.png", plantPreview<19>},
    };
    return drawings;
}

}  // namespace art
