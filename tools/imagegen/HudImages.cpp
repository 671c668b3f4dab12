// The colouring HUD's images: buttons, colour blocks and their marks, the booster buttons, the
// panels, and the frames of the boosters' first-use pop-up "item".
//
// Images that the HUD tints (the colour block, the block marks, the flying icons) are drawn white
// or light grey, so the tint gives them their colour.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"

namespace art {

namespace {

// Shared by the round buttons, the colour block and the intro panel, so a change here shifts the
// edges of them all.
const Colour kRim = grey(0.82f);
// Also tints, at 18% opacity, the circle behind the introWand frames; kBombDisk does the same for
// introBomb.
const Colour kWandDisk = hex(0x8E5CE8);
const Colour kWandDiskLight = hex(0xA57CF2);
const Colour kBombDisk = hex(0xFF8A3D);
const Colour kBombDiskLight = hex(0xFFA566);
const Colour kEmptyDisk = hex(0x9E9E9E);
const Colour kEmptyDiskLight = hex(0xB8B8B8);

// A disk button: a rim, a face and a lighter upper half for a little depth.
void diskButton(Canvas& c, float size, Colour face, Colour light) {
    // The translucent black circle sits 1.5 lower than the face and is 2 larger in radius, so it
    // shows mostly at the bottom. For size 110 it ends at y 109 and the face at 105.5.
    const float r = size / 2;
    c.circle(r, r, r - 1, withAlpha(grey(0), 0.18f));
    c.circle(r, r - 1.5f, r - 3, face);
    // The test keeps a circle of radius r - 9 centred 4 above the middle, cut flat at y = r. For
    // size 110 that is radius 46 about (55, 51), so the light part runs from y 5 down to 55.
    c.fill(
        0, 0, size, size,
        [=](float x, float y) { return std::hypot(x - r, y - r + 4) <= r - 9 && y < r; },
        [=](float, float) { return withAlpha(light, 0.9f); });
}

// The "watch a video" badge: a red rounded box with a white play triangle.
void videoBadge(Canvas& c, float x0, float y0, float x1, float y1) {
    // The border is 2 wider on each side and its corner radius is 2 larger too, which keeps it
    // equally wide round the corners.
    c.roundRect(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 9, kWhite);
    c.roundRect(x0, y0, x1, y1, 7, kRed);
    // Here h is half the triangle's height. A badge from y 70 to 98 gives h = 7.84, so the
    // triangle is about 15.7 high.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, h = (y1 - y0) * 0.28f;
    c.polygon({{cx - h * 0.8f, cy - h}, {cx + h, cy}, {cx - h * 0.8f, cy + h}}, kWhite);
}

// A wand from (x0, y0) to its star tip at (x1, y1).
void wand(Canvas& c, float x0, float y0, float x1, float y1, float scale, float starTurn) {
    // The scale changes the stroke and the star but not the end points, so a caller must choose
    // those to suit its canvas.
    c.line(x0, y0, x1, y1, 9 * scale, hex(0x3A2A5A));
    // The white grip has the stick's width and covers its first 30%, so it must come after the
    // dark line.
    c.line(x0, y0, x0 + (x1 - x0) * 0.3f, y0 + (y1 - y0) * 0.3f, 9 * scale, kWhite);
    c.star(x1, y1, 17 * scale, 7 * scale, 5, starTurn, kYellow);
}

// A round bomb with its fuse and a spark of the given size.
void bomb(Canvas& c, float cx, float cy, float r, float spark) {
    // The fuse starts inside the body's circle, about 0.92 r from the centre. Drawing it first
    // lets the cap and the body hide that end.
    c.line(cx + r * 0.45f, cy - r * 0.8f, cx + r * 0.95f, cy - r * 1.3f, r * 0.2f, hex(0x8D6E63));
    c.roundRect(cx + r * 0.2f, cy - r * 1.05f, cx + r * 0.75f, cy - r * 0.6f, 3, hex(0x555555));
    c.circle(cx, cy, r, hex(0x333333));
    c.circle(cx - r * 0.35f, cy - r * 0.35f, r * 0.22f, grey(0.6f));
    // The spark sits just past the fuse's end and reaches up to cy - 1.38 r - spark, which must
    // stay on the canvas. A spark of zero or less leaves the fuse bare.
    if (spark > 0) c.star(cx + r * 1.0f, cy - r * 1.38f, spark, spark * 0.45f, 8, 0, kYellow);
}

// The small round button, 80 x 80: a grey rim around a white face.
Canvas roundButton() {
    // Returns the canvas, not an image, so that callers can draw their mark on the face before
    // converting it.
    Canvas c(80, 80);
    c.circle(40, 40, 38, kRim);
    c.circle(40, 40, 35, kWhite);
    return c;
}

engine::Image back() {
    Canvas c = roundButton();
    c.line(46, 24, 31, 40, 7, kInk);
    c.line(31, 40, 46, 56, 7, kInk);
    return c.toImage(true);
}

engine::Image colourBlock() {
    Canvas c(104, 104);
    // Both circles are free of hue, since a colour drawn here would mix with the HUD's tint.
    c.circle(52, 52, 50, kRim);
    c.circle(52, 52, 46.5f, kWhite);
    return c.toImage(true);
}

// Nothing is drawn, but the size matches the other two marks, so the three can replace one another
// without moving anything.
engine::Image markNormal() { return Canvas(124, 124).toImage(true); }

engine::Image markSelected() {
    Canvas c(124, 124);
    // With centres aligned, the inner radius of 54 leaves a gap of 4 around the colour block's
    // radius of 50.
    c.ring(62, 62, 54, 61, kWhite);
    return c.toImage(true);
}

engine::Image markDone() {
    Canvas c(124, 124);
    c.line(38, 64, 54, 80, 10, kWhite);
    c.line(54, 80, 86, 44, 10, kWhite);
    return c.toImage(true);
}

// A booster button, 110 x 110: the booster drawn by drawBooster on a disk of the given colours,
// with the video badge when withBadge (the button of a used-up booster, on the grey disk).
engine::Image boosterButton(void (*drawBooster)(Canvas&), Colour face, Colour light, bool withBadge) {
    // drawBooster is a plain function pointer, so it carries no state and has to place its drawing
    // for a canvas of 110 x 110.
    Canvas c(110, 110);
    diskButton(c, 110, face, light);
    drawBooster(c);
    // Drawn last because it overlaps the bomb: the bomb's lower right edge, near (69, 79), lies
    // under the badge.
    if (withBadge) videoBadge(c, 62, 70, 100, 98);
    return c.toImage(true);
}

void buttonWand(Canvas& c) { wand(c, 32, 80, 70, 40, 1, 0); }
void buttonBomb(Canvas& c) { bomb(c, 52, 62, 24, 11); }

// These wrappers take no arguments, which lets the table in hudImages list them beside the other
// drawings.
engine::Image wandReady() { return boosterButton(buttonWand, kWandDisk, kWandDiskLight, false); }
engine::Image wandEmpty() { return boosterButton(buttonWand, kEmptyDisk, kEmptyDiskLight, true); }
engine::Image bombReady() { return boosterButton(buttonBomb, kBombDisk, kBombDiskLight, false); }
engine::Image bombEmpty() { return boosterButton(buttonBomb, kEmptyDisk, kEmptyDiskLight, true); }

engine::Image countBadge() {
    Canvas c(48, 48);
    c.circle(24, 24, 23, kWhite);
    c.circle(24, 24, 20, kRed);
    return c.toImage(true);
}

engine::Image magnifier(Colour colour) {
    Canvas c = roundButton();
    // The handle starts about 18.4 from the lens centre, just past the ring's outer radius of 18,
    // so the lens stays clear.
    c.ring(35, 35, 12, 18, colour);
    c.line(48, 48, 60, 60, 8, colour);
    return c.toImage(true);
}

engine::Image finderCalm() { return magnifier(hex(0x78909C)); }
engine::Image finderAlert() { return magnifier(kRed); }

engine::Image barBackground(int w, int h) {
    Canvas c(w, h);
    // The fill covers the whole bar, so the darker 3-pixel line along the top edge has to follow
    // it.
    c.rect(0, 0, float(w), float(h), grey(0.97f));
    c.rect(0, 0, float(w), 3, grey(0.86f));
    return c.toImage(true);
}

engine::Image paletteBackground() { return barBackground(720, 160); }
engine::Image completionBackground() { return barBackground(720, 260); }
engine::Image texturePanelBackground() { return barBackground(720, 200); }

engine::Image downloadButton() {
    Canvas c(120, 120);
    diskButton(c, 120, hex(0x43A047), hex(0x5CB860));
    // The shaft ends at y 70, inside the arrow head that starts at y 60, so no gap opens between
    // them.
    c.line(60, 30, 60, 70, 10, kWhite);
    c.polygon({{38, 60}, {82, 60}, {60, 84}}, kWhite);
    c.line(36, 92, 84, 92, 8, kWhite);
    return c.toImage(true);
}

engine::Image shareButton() {
    Canvas c(120, 120);
    diskButton(c, 120, hex(0x1E88E5), hex(0x42A0F0));
    c.line(42, 60, 78, 38, 6, kWhite);
    c.line(42, 60, 78, 82, 6, kWhite);
    for (Vec2 p : {Vec2{42, 60}, Vec2{78, 38}, Vec2{78, 82}}) c.circle(p.x, p.y, 11, kWhite);
    return c.toImage(true);
}

engine::Image replayButton() {
    Canvas c(120, 120);
    diskButton(c, 120, hex(0xFB8C00), hex(0xFFA22E));
    // Three quarters of a circle, and an arrow head where it opens.
    c.fill(
        24, 24, 96, 96,
        [](float x, float y) {
            // With y growing downwards, angles between -90 degrees and 0 are the upper right
            // quarter, which is left out. The point (79, 41) is 26.9 away at -45 degrees and stays
            // clear; (41, 41), at -135 degrees, turns white.
            float d = std::hypot(x - 60, y - 60);
            float a = std::atan2(y - 60, x - 60);
            return d >= 22 && d <= 31 && !(a > -kTau / 4 && a < 0);
        },
        [](float, float) { return kWhite; });
    c.polygon({{70, 18}, {90, 40}, {60, 46}}, kWhite);
    return c.toImage(true);
}

engine::Image textureButton() {
    Canvas c = roundButton();
    const unsigned swatches[4] = {0xEF5350, 0x66BB6A, 0x42A5F5, 0xFFCA28};
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the integer division the row, so i / 2 must be
        // divided before the cast. Squares of 16 at steps of 19 leave gaps of 3; the last one
        // starts at (41, 41).
        float x = 22 + float(i % 2) * 19, y = 22 + float(i / 2) * 19;
        c.roundRect(x, y, x + 16, y + 16, 4, hex(swatches[i]));
    }
    return c.toImage(true);
}

engine::Image textureMark() {
    Canvas c(32, 18);
    c.polygon({{2, 16}, {30, 16}, {16, 2}}, kInk);
    return c.toImage(true);
}

engine::Image giftButton() {
    Canvas c(100, 100);
    c.circle(50, 50, 48, withAlpha(grey(0), 0.15f));
    c.rect(24, 46, 76, 86, kRed);
    // The lid overlaps the box by 2 pixels to avoid a seam. The ribbon and bow come later, as they
    // cross both.
    c.rect(18, 34, 82, 48, hex(0xC62828));
    c.rect(45, 34, 55, 86, kYellow);
    c.circle(40, 28, 9, kYellow);
    c.circle(60, 28, 9, kYellow);
    return c.toImage(true);
}

engine::Image giftBox() {
    Canvas c(220, 220);
    c.rect(44, 96, 176, 196, kRed);
    c.rect(30, 66, 190, 100, hex(0xC62828));
    c.rect(100, 66, 120, 196, kYellow);
    c.circle(86, 52, 20, kYellow);
    c.circle(134, 52, 20, kYellow);
    return c.toImage(true);
}

engine::Image wandIcon() {
    Canvas c(64, 64);
    // At scale 0.8 the star's outer radius is 13.6, so it reaches x 57.6 and y 6.4 and stays
    // inside the 64-pixel icon.
    wand(c, 14, 52, 44, 20, 0.8f, 0);
    return c.toImage(true);
}

engine::Image bombIcon() {
    Canvas c(64, 64);
    bomb(c, 30, 38, 17, 8);
    return c.toImage(true);
}

engine::Image dim() {
    // One sample per pixel is enough for a flat colour, and being flat it can be stretched to any
    // size.
    Canvas c(8, 8, 1);
    c.clear(withAlpha(grey(0), 0.55f));
    return c.toImage(true);
}

engine::Image introPanel() {
    Canvas c(560, 640);
    c.roundRect(0, 0, 560, 640, 40, kRim);
    c.roundRect(4, 4, 556, 636, 36, kWhite);
    return c.toImage(true);
}

engine::Image okButton() {
    Canvas c(240, 90);
    // The shadow has the face's size, moved down by 4. The radius of 43 is half the height of 86,
    // which makes the ends half circles.
    c.roundRect(0, 4, 240, 90, 43, withAlpha(grey(0), 0.18f));
    c.roundRect(0, 0, 240, 86, 43, hex(0x43A047));
    return c.toImage(true);
}

// The first-use animations: the wand's star turns and its sparkles circle; the bomb's spark
// flickers.
template <int Frame>
engine::Image introWand() {
    // Frame is a template parameter so that each frame becomes its own function without arguments,
    // as the table needs.
    Canvas c(260, 260);
    c.circle(130, 130, 118, withAlpha(kWandDisk, 0.18f));
    // The star turns 18 degrees a frame. Four frames make 72 degrees, the angle between two of its
    // five points, so frame 3 leads back into frame 0 without a jump.
    wand(c, 70, 196, 166, 94, 2.2f, float(Frame) * 18);
    for (int i = 0; i < 5; ++i) {
        // The sparkles loop in the same way: a twentieth of a turn per frame adds up to a fifth
        // after four frames, which is the spacing between sparkles.
        float a = kTau * (float(i) / 5 + float(Frame) / 20);
        c.star(166 + 58 * std::cos(a), 94 + 58 * std::sin(a), 10, 4, 4, 0, withAlpha(kYellow, 0.9f));
    }
    return c.toImage(true);
}

template <int Frame>
engine::Image introBomb() {
    Canvas c(260, 260);
    c.circle(130, 130, 118, withAlpha(kBombDisk, 0.18f));
    // Both Frame terms use integer arithmetic, giving spark sizes of 18, 28, 22 and 32 for frames
    // 0 to 3.
    bomb(c, 120, 150, 62, 18 + float(Frame % 2) * 10 + float(Frame / 2) * 4);
    return c.toImage(true);
}

engine::Image textureRow() {
    Canvas c(100, 100);
    c.roundRect(2, 2, 98, 98, 14, grey(0.9f));
    return c.toImage(true);
}

engine::Image textureSelected() {
    Canvas c(100, 100);
    c.fill(
        0, 0, 100, 100,
        [](float x, float y) {
            // Keeps what is inside the outer box but outside the inner one, a frame 6 wide. The
            // point (4, 50) is green, while (50, 50) stays clear so that whatever lies beneath
            // shows through.
            return roundRectDistance(x, y, 1, 1, 99, 99, 15) <= 0 && roundRectDistance(x, y, 7, 7, 93, 93, 10) > 0;
        },
        [](float, float) { return hex(0x43A047); });
    return c.toImage(true);
}

engine::Image badgeVideo() {
    Canvas c(40, 32);
    // The box is inset by 3 because videoBadge draws its white border 2 beyond the given corners.
    videoBadge(c, 3, 3, 37, 29);
    return c.toImage(true);
}

engine::Image badgeGold() {
    Canvas c(36, 36);
    c.circle(18, 18, 17, hex(0xB8860B));
    c.circle(18, 18, 14, hex(0xFFC107));
    c.star(18, 18, 8, 3.5f, 5, 0, hex(0xFFF3C4));
    return c.toImage(true);
}

}  // namespace

const std::vector<Drawing>& hudImages() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The drawing functions are private to this file, so a new one needs an entry here to
    // be reachable.
    static const std::vector<Drawing> drawings = {
        {"hud/back.png", back},
        {"hud/block.png", colourBlock},
        {"hud/mark_normal.png", markNormal},
        {"hud/mark_selected.png", markSelected},
        {"hud/mark_done.png", markDone},
        {"hud/wand.png", wandReady},
        {"hud/wand_ad.png", wandEmpty},
        {"hud/bomb.png", bombReady},
        {"hud/bomb_ad.png", bombEmpty},
        {"hud/count.png", countBadge},
        {"hud/finder.png", finderCalm},
        {"hud/finder_alert.png", finderAlert},
        {"hud/palette_bg.png", paletteBackground},
        {"hud/complete_bg.png", completionBackground},
        {"hud/download.png", downloadButton},
        {"hud/share.png", shareButton},
        {"hud/replay.png", replayButton},
        {"hud/texture.png", textureButton},
        {"hud/texture_mark.png", textureMark},
        {"hud/gift.png", giftButton},
        {"hud/giftbox.png", giftBox},
        {"hud/wand_icon.png", wandIcon},
        {"hud/bomb_icon.png", bombIcon},
        {"hud/dim.png", dim},
        {"hud/tex_panel.png", texturePanelBackground},
        {"hud/tex_row.png", textureRow},
        {"hud/tex_selected.png", textureSelected},
        {"hud/badge_ad.png", badgeVideo},
        {"hud/badge_gold.png", badgeGold},
        {"item/panel.png", introPanel},
        {"item/ok.png", okButton},
        {"item/wand_0.png", introWand<0>},
        {"item/wand_1.png", introWand<1>},
        {"item/wand_2.png", introWand<2>},
        {"item/wand_3.png", introWand<3>},
        {"item/bomb_0.png", introBomb<0>},
        {"item/bomb_1.png", introBomb<1>},
        {"item/bomb_2.png", introBomb<2>},
        {"item/bomb_3.png", introBomb<3>},
    };
    return drawings;
}

}  // namespace art
