// The gift offer's images (the countdown ring's parts, the booster icon, the video badge) and
// those of the pop-up "ask_gift" that offers a video for a locked paper texture.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"
#include "Shapes.h"

namespace art {

namespace {

const Colour kRing = hex(0xFF5C8A);
const Colour kYellowLight = hex(0xFFE68A);
const Colour kGreen = hex(0x43B05C);

engine::Image ringBackground() {
    // The countdown ring: a full disc, of which the ring around the yellow face shows. The sector
    // that clears it has radius 50 and is a polygon of 100 chords per turn, which come as close as
    // 49.97 to the centre: the disc (with its soft edge and the texture filtering) stays inside
    // that, or a dotted rim of it would stay along the cleared part.
    Canvas c(104, 104);
    c.circle(52, 52, 48.5f, kRing);
    return c.toImage(true);
}

engine::Image ringFace() {
    Canvas c(88, 88);
    c.circle(44, 44, 43, kYellow);
    c.fill(
        0, 0, 88, 88, [](float x, float y) { return std::hypot(x - 44, y - 40) <= 34 && y < 44; },
        [](float, float) { return withAlpha(kYellowLight, 0.9f); });
    return c.toImage(true);
}

engine::Image ringShadow() {
    Canvas c(116, 116);
    c.circle(58, 62, 56, withAlpha(grey(0), 0.22f));
    return c.toImage(true);
}

engine::Image boosterIcon() {
    // A gift parcel: a box, a lid, a ribbon and a bow.
    Canvas c(64, 64);
    c.roundRect(10, 26, 54, 58, 5, hex(0x8E5CE8));
    c.roundRect(6, 18, 58, 30, 5, hex(0xA57CF2));
    c.rect(28, 18, 36, 58, kRed);
    c.ellipse(24, 14, 9, 6, -25, kRed);
    c.ellipse(40, 14, 9, 6, 25, kRed);
    c.circle(32, 16, 4, hex(0xB71C1C));
    return c.toImage(true);
}

engine::Image videoBadge() {
    Canvas c(40, 30);
    c.roundRect(1, 1, 39, 29, 7, kWhite);
    c.roundRect(3, 3, 37, 27, 6, kRed);
    playMark(c, 20, 15, 14, kWhite);
    return c.toImage(true);
}

// ---- "ask_gift" ---------------------------------------------------------------------------------

engine::Image askPanel() {
    Canvas c(520, 420);
    c.roundRect(4, 10, 516, 416, 36, withAlpha(grey(0), 0.2f));
    c.roundRect(2, 2, 518, 410, 36, kWhite);
    c.roundRect(14, 14, 506, 398, 28, hex(0xFFFBF0));
    return c.toImage(true);
}

engine::Image askWatchButton() {
    Canvas c(240, 90);
    c.roundRect(2, 6, 238, 88, 40, withAlpha(grey(0), 0.22f));
    c.roundRect(2, 2, 238, 84, 40, kGreen);
    c.circle(120, 43, 26, withAlpha(kWhite, 0.95f));
    playMark(c, 123, 43, 26, kGreen);
    return c.toImage(true);
}

engine::Image askCloseButton() {
    Canvas c(56, 56);
    c.circle(28, 28, 27, grey(0.85f));
    c.circle(28, 28, 24, kWhite);
    c.line(18, 18, 38, 38, 5, kInk);
    c.line(38, 18, 18, 38, 5, kInk);
    return c.toImage(true);
}

// The video offer's icon: a screen with a play mark; `glow` widens its halo.
template <int Glow>
engine::Image askVideo() {
    Canvas c(160, 160);
    const float halo = 66 + 6 * Glow;
    c.circle(80, 80, halo, withAlpha(kYellow, 0.35f));
    c.roundRect(26, 40, 134, 120, 14, kInk);
    c.roundRect(32, 46, 128, 114, 10, hex(0x5FA8DC));
    playMark(c, 82, 80, 40, kWhite);
    return c.toImage(true);
}

}  // namespace

const std::vector<Drawing>& giftImages() {
    static const std::vector<Drawing> drawings = {
        {"booster/ic_background.png", ringBackground},
        {"booster/ic_yellow.png", ringFace},
        {"booster/ic_shadow.png", ringShadow},
        {"booster/ic_booster.png", boosterIcon},
        {"booster/ic_ad.png", videoBadge},
        {"ask/panel.png", askPanel},
        {"ask/watch.png", askWatchButton},
        {"ask/close.png", askCloseButton},
        {"ask/video_0.png", askVideo<0>},
        {"ask/video_1.png", askVideo<1>},
    };
    return drawings;
}

}  // namespace art
