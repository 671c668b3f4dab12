// The share screens' images (layout "share": backdrop, title bar, navigation and share buttons,
// score and gold icons, the double-gold button and mark, the clock, the watermark) and those of
// their pop-ups "videopop", "videosave" and "watchvideo".
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"
#include "Shapes.h"

namespace art {

namespace {

const Colour kLavender = hex(0xF1ECFA);
const Colour kPurple = hex(0x7E57C2);
const Colour kPurpleDark = hex(0x5E35B1);
const Colour kGreen = hex(0x43B05C);
const Colour kGreenDark = hex(0x2E7D46);
const Colour kGold = hex(0xF2B705);
const Colour kGoldDark = hex(0xC88A00);
const Colour kCream = hex(0xFFF6E5);

// A round button of `side` pixels: a darker rim below, the face above it.
Canvas roundButton(int side, Colour face, Colour rim) {
    Canvas c(side, side);
    const float r = side / 2.0f;
    c.circle(r, r + 2, r - 2, rim);
    c.circle(r, r - 1, r - 3, face);
    return c;
}

engine::Image backdrop() {
    // The screen behind the share screen's parts; stretched, so one soft colour.
    Canvas c(16, 16, 1);
    c.clear(kLavender);
    return c.toImage(false);
}

engine::Image titleBar() {
    Canvas c(96, 96);
    c.rect(0, 0, 96, 96, kWhite);
    return c.toImage(true);
}

engine::Image backButton() {
    Canvas c = roundButton(80, kPurple, kPurpleDark);
    c.line(46, 24, 30, 39, 7, kWhite);
    c.line(30, 39, 46, 54, 7, kWhite);
    return c.toImage(true);
}

engine::Image homeButton() {
    Canvas c = roundButton(80, kPurple, kPurpleDark);
    c.polygon({{40, 18}, {62, 38}, {18, 38}}, kWhite);
    c.rect(25, 37, 55, 58, kWhite);
    c.rect(35, 44, 45, 58, kPurple);
    return c.toImage(true);
}

// Nine-slice panels: the screen's white ones and the pop-ups' cream one.
engine::Image panel() { return shadowedPanel(26, kWhite, 0.16f); }
engine::Image popUpPanel() { return shadowedPanel(30, kCream, 0.2f); }

engine::Image star() {
    Canvas c(56, 56);
    c.star(28, 30, 26, 11, 5, 0, kYellow);
    c.star(28, 30, 18, 8, 5, 0, hex(0xFFE68A));
    return c.toImage(true);
}

// A gold coin of `side` pixels with a rim and a shine.
engine::Image coin(int side) {
    Canvas c(side, side);
    const float r = side / 2.0f;
    c.circle(r, r, r - 1, kGoldDark);
    c.circle(r, r - side * 0.03f, r * 0.86f, kGold);
    c.ring(r, r - side * 0.03f, r * 0.58f, r * 0.66f, withAlpha(kGoldDark, 0.6f));
    c.ellipse(r - r * 0.35f, r - r * 0.4f, r * 0.22f, r * 0.12f, -35, withAlpha(kWhite, 0.7f));
    return c.toImage(true);
}

engine::Image smallCoin() { return coin(56); }
engine::Image bigCoin() { return coin(140); }

engine::Image doubleButton() {
    // A green pill; its "x2" is a label of the layout.
    Canvas c(150, 64);
    c.roundRect(2, 6, 148, 62, 28, kGreenDark);
    c.roundRect(2, 2, 148, 58, 28, kGreen);
    return c.toImage(true);
}

engine::Image videoMark() {
    Canvas c(44, 44);
    c.circle(22, 22, 21, kWhite);
    c.circle(22, 22, 18, kRed);
    playMark(c, 23, 22, 16, kWhite);
    return c.toImage(true);
}

engine::Image clock() {
    Canvas c(44, 44);
    c.circle(22, 22, 21, kPurple);
    c.circle(22, 22, 16, kWhite);
    c.line(22, 22, 22, 11, 3.5f, kPurple);
    c.line(22, 22, 30, 26, 3.5f, kPurple);
    return c.toImage(true);
}

engine::Image watermark() {
    // A translucent pill with a little palette; the name is a label of the layout.
    Canvas c(220, 56);
    c.roundRect(1, 1, 219, 55, 26, withAlpha(grey(0.1f), 0.45f));
    c.ellipse(30, 28, 17, 14, 0, kWhite);
    c.circle(24, 22, 3.5f, kRed);
    c.circle(34, 20, 3.5f, kYellow);
    c.circle(38, 30, 3.5f, hex(0x42A5F5));
    c.circle(26, 34, 4, withAlpha(grey(0.1f), 0.45f));
    return c.toImage(true);
}

engine::Image watermarkClose() {
    Canvas c(44, 44);
    c.circle(22, 22, 21, kWhite);
    c.circle(22, 22, 18, grey(0.25f));
    c.line(15, 15, 29, 29, 4, kWhite);
    c.line(29, 15, 15, 29, 4, kWhite);
    return c.toImage(true);
}

engine::Image facebookButton() {
    // A blue disc with a lower-case "f" of strokes.
    Canvas c = roundButton(110, hex(0x3B5998), hex(0x2D4373));
    c.line(60, 82, 60, 42, 10, kWhite);
    c.fill(
        40, 22, 80, 50,
        [](float x, float y) {
            const float d = std::hypot(x - 72, y - 42);
            return d >= 7 && d <= 17 && y < 42 && x < 72 + 4;
        },
        [](float, float) { return kWhite; });
    c.line(47, 54, 72, 54, 9, kWhite);
    return c.toImage(true);
}

engine::Image photoButton() {
    // A pink-orange disc with a camera outline.
    Canvas c = roundButton(110, hex(0xE1306C), hex(0xA8224F));
    c.fill(
        28, 28, 82, 82, [](float x, float y) {
            const float d = roundRectDistance(x, y, 30, 30, 80, 80, 14);
            return d < 0 && d > -5;
        },
        [](float, float) { return kWhite; });
    c.ring(55, 55, 9, 14, kWhite);
    c.circle(70, 40, 3.5f, kWhite);
    return c.toImage(true);
}

engine::Image moreButton() {
    Canvas c = roundButton(110, hex(0x42A5F5), hex(0x1E88E5));
    // Three joined dots: the usual "share with ..." mark.
    c.line(38, 55, 70, 38, 5, kWhite);
    c.line(38, 55, 70, 72, 5, kWhite);
    c.circle(38, 55, 9, kWhite);
    c.circle(70, 38, 9, kWhite);
    c.circle(70, 72, 9, kWhite);
    return c.toImage(true);
}

engine::Image saveButton() {
    Canvas c = roundButton(110, kGreen, kGreenDark);
    c.line(55, 28, 55, 64, 8, kWhite);
    c.polygon({{38, 54}, {72, 54}, {55, 72}}, kWhite);
    c.line(34, 80, 76, 80, 7, kWhite);
    return c.toImage(true);
}

engine::Image popUpButton() { return pillButton(300, kGreen, kGreenDark, hex(0x66C97D)); }

engine::Image popUpClose() { return crossedDisc(64, withAlpha(hex(0x2E2A4F), 0.75f), 21, 6); }

engine::Image burst() {
    // The burst behind "x2" while the doubling is offered.
    Canvas c(130, 130);
    c.star(65, 65, 62, 46, 12, 0, kRed);
    c.star(65, 65, 54, 40, 12, 15, hex(0xFF7043));
    return c.toImage(true);
}

engine::Image videoIcon() {
    Canvas c(140, 110);
    c.roundRect(4, 8, 136, 106, 18, hex(0x2E2A4F));
    c.roundRect(10, 14, 130, 100, 14, kPurple);
    playMark(c, 72, 57, 44, kWhite);
    return c.toImage(true);
}

// A choice card of the save pop-up: a white card with a coloured top holding its icon.
Canvas choiceCard(Colour top) {
    Canvas c(220, 200);
    c.roundRect(2, 6, 218, 198, 22, withAlpha(grey(0), 0.15f));
    c.roundRect(2, 2, 218, 194, 22, kWhite);
    c.roundRect(12, 12, 208, 130, 16, top);
    return c;
}

engine::Image saveVideoCard() {
    Canvas c = choiceCard(kPurple);
    // A film strip with a play mark.
    c.roundRect(50, 32, 170, 112, 8, hex(0x2E2A4F));
    for (int i = 0; i < 6; ++i) {
        const float x = 58.0f + i * 20;
        c.rect(x, 38, x + 10, 46, kWhite);
        c.rect(x, 98, x + 10, 106, kWhite);
    }
    playMark(c, 112, 72, 32, kWhite);
    return c.toImage(true);
}

engine::Image savePictureCard() {
    Canvas c = choiceCard(hex(0x42A5F5));
    // A framed picture: a sun over two hills.
    c.roundRect(50, 30, 170, 114, 8, kWhite);
    c.rect(58, 38, 162, 106, hex(0xBBDEFB));
    c.circle(138, 56, 11, kYellow);
    c.polygon({{58, 106}, {92, 62}, {126, 106}}, kGreen);
    c.polygon({{100, 106}, {132, 74}, {162, 106}}, kGreenDark);
    return c.toImage(true);
}

const std::vector<Drawing> kShareImages = {
    {"share/backdrop.png", backdrop},
    {"share/title_bar.png", titleBar},
    {"share/back.png", backButton},
    {"share/home.png", homeButton},
    {"share/panel.png", panel},
    {"share/star.png", star},
    {"share/coin.png", smallCoin},
    {"share/double.png", doubleButton},
    {"share/video_mark.png", videoMark},
    {"share/clock.png", clock},
    {"share/watermark.png", watermark},
    {"share/watermark_close.png", watermarkClose},
    {"share/facebook.png", facebookButton},
    {"share/photo.png", photoButton},
    {"share/more.png", moreButton},
    {"share/save.png", saveButton},
    {"share/pop_panel.png", popUpPanel},
    {"share/pop_button.png", popUpButton},
    {"share/pop_close.png", popUpClose},
    {"share/coin_big.png", bigCoin},
    {"share/burst.png", burst},
    {"share/video.png", videoIcon},
    {"share/save_video.png", saveVideoCard},
    {"share/save_picture.png", savePictureCard},
};

}  // namespace

const std::vector<Drawing>& shareImages() { return kShareImages; }

}  // namespace art
