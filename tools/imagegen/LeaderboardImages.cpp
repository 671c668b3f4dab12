// The leaderboard's images: the board screen "lb" (background, tabs and their indicator, the
// header with its badges, rows, buttons), the login form "lb_login", the waiting spinner and the
// avatar placeholder.
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"

namespace art {

namespace {

// The unnamed namespace matters: other image files define names such as kGold and roundButton with
// different contents.
const Colour kViolet = hex(0x5C46A0);
const Colour kVioletLight = hex(0x8E7CE0);
const Colour kSky = hex(0x6FB7F0);
const Colour kPaper = hex(0xFFFBF4);
const Colour kGold = hex(0xF2A20F);
const Colour kShadow = withAlpha(grey(0), 0.18f);

// A panel with a soft shadow below it.
void panel(Canvas& c, float x0, float y0, float x1, float y1, float radius, Colour face) {
    // The given box includes the shadow, so callers can pass their full canvas. For a row 110 high
    // the face covers y 0 to 106 and the shadow 4 to 110, which leaves a strip of 4 visible below.
    c.roundRect(x0, y0 + 4, x1, y1, radius, kShadow);
    c.roundRect(x0, y0, x1, y1 - 4, radius, face);
}

// A round white button with a violet rim, 80 x 80.
Canvas roundButton() {
    Canvas c(80, 80);
    // Centred 2 lower than the disks, the shadow just touches the canvas's bottom edge at y 80, so
    // it can't move or grow further down without being cut.
    c.circle(40, 42, 38, kShadow);
    c.circle(40, 40, 37, kWhite);
    // The pale disk leaves 4 pixels of the white one visible around it.
    c.circle(40, 40, 33, hex(0xF3EFFF));
    return c;
}

engine::Image background() {
    // Stretched over the screen: a violet-to-sky gradient with a few soft circles.
    Canvas c(180, 320);
    // The divisor must equal the canvas height, so that the gradient runs from pure kViolet at the
    // top to kSky at the bottom, with an even mix at y 160.
    c.shade([](float, float y) { return mix(kViolet, kSky, y / 320.0f); });
    c.circle(30, 60, 40, withAlpha(kWhite, 0.06f));
    c.circle(160, 140, 60, withAlpha(kWhite, 0.05f));
    c.circle(50, 280, 50, withAlpha(kWhite, 0.05f));
    // The gradient covers the whole canvas, so the image is opaque; the faint circles blend into
    // it.
    return c.toImage(false);
}

engine::Image backButton() {
    Canvas c = roundButton();
    c.line(46, 24, 31, 40, 7, kViolet);
    c.line(31, 40, 46, 56, 7, kViolet);
    return c.toImage(true);
}

engine::Image shareButton() {
    Canvas c = roundButton();
    // Three linked dots.
    c.line(30, 40, 50, 27, 4, kViolet);
    c.line(30, 40, 50, 53, 4, kViolet);
    c.circle(30, 40, 8, kViolet);
    c.circle(50, 27, 8, kViolet);
    c.circle(50, 53, 8, kViolet);
    return c.toImage(true);
}

engine::Image tabBar() {
    Canvas c(640, 96);
    c.roundRect(0, 0, 640, 96, 30, withAlpha(kWhite, 0.22f));
    return c.toImage(true);
}

engine::Image tab() {
    Canvas c(200, 72);
    c.roundRect(6, 6, 194, 66, 26, withAlpha(kWhite, 0.35f));
    return c.toImage(true);
}

engine::Image tabTicked() {
    Canvas c(200, 72);
    // The ticked face lies 2 higher than the plain tab's, at y 4 instead of 6, with a shadow
    // below. Both canvases are 200 x 72, so swapping the images keeps the layout.
    c.roundRect(6, 8, 194, 68, 26, kShadow);
    c.roundRect(6, 4, 194, 64, 26, kWhite);
    return c.toImage(true);
}

engine::Image indicator() {
    // Three tabs wide; only the right third is drawn, so the form slides it by thirds.
    Canvas c(600, 8);
    // The bar spans x 440 to 580. Sliding the image left by 200 puts it at 240 to 380, and by 400
    // at 40 to 180.
    c.roundRect(440, 1, 580, 7, 3, kGold);
    return c.toImage(true);
}

engine::Image header() {
    Canvas c(660, 300);
    panel(c, 0, 0, 660, 300, 34, kPaper);
    // The tinted area ends at y 292, 4 above the end of the panel's face at 296, so it stays clear
    // of the shadow strip.
    c.roundRect(12, 190, 648, 292, 26, hex(0xF4EEFF));
    return c.toImage(true);
}

engine::Image avatarRing() {
    Canvas c(124, 124);
    c.circle(62, 62, 61, kGold);
    // The middle is filled with white, not left open, so an avatar has to be drawn over this image
    // to be seen.
    c.circle(62, 62, 57, kWhite);
    return c.toImage(true);
}

engine::Image crown() {
    Canvas c(40, 32);
    // The points zigzag from the lower left corner over three tips, the middle one highest at y 3.
    // The band drawn next covers the bottom edge.
    c.polygon({{2, 28}, {4, 8}, {13, 18}, {20, 3}, {27, 18}, {36, 8}, {38, 28}}, kGold);
    c.rect(2, 26, 38, 31, hex(0xD98A00));
    return c.toImage(true);
}

engine::Image line() {
    Canvas c(8, 2);
    c.rect(0, 0, 8, 2, hex(0xE4DDF4));
    return c.toImage(true);
}

engine::Image gapMark() {
    // An up arrow: how far the top is.
    Canvas c(40, 40);
    c.circle(20, 20, 19, hex(0xFFE5E4));
    c.polygon({{20, 7}, {32, 21}, {24, 21}, {24, 33}, {16, 33}, {16, 21}, {8, 21}}, kRed);
    return c.toImage(true);
}

engine::Image inviteButton() {
    Canvas c(200, 64);
    c.roundRect(2, 6, 198, 64, 30, kShadow);
    c.roundRect(2, 2, 198, 60, 30, hex(0x43B05C));
    return c.toImage(true);
}

engine::Image footer() {
    Canvas c(720, 90);
    c.rect(0, 0, 720, 90, withAlpha(kViolet, 0.85f));
    return c.toImage(true);
}

engine::Image row() {
    Canvas c(640, 110);
    panel(c, 0, 0, 640, 110, 24, kWhite);
    return c.toImage(true);
}

engine::Image rowHighlight() {
    Canvas c(640, 110);
    // This box equals the face that panel gives a plain row, y 0 to 106, so the two line up when
    // placed at the same position.
    c.roundRect(0, 0, 640, 106, 24, hex(0xFFF1C9));
    // The distance is negative inside the box, so the test selects a band 4 wide along the inner
    // edge. At (2, 53) it is -2, which gives gold; at (20, 53) it is -20, which keeps the cream.
    c.fill(
        0, 0, 640, 110,
        [](float x, float y) { return roundRectDistance(x, y, 0, 0, 640, 106, 24) > -4 &&
                                      roundRectDistance(x, y, 0, 0, 640, 106, 24) <= 0; },
        [](float, float) { return kGold; });
    return c.toImage(true);
}

engine::Image rowRing() {
    Canvas c(90, 90);
    c.circle(45, 45, 44, hex(0xDCD3F2));
    c.circle(45, 45, 41, kWhite);
    return c.toImage(true);
}

// The page badges: friends (two heads), this week (a calendar), all time (a globe).
engine::Image badgeFriends() {
    Canvas c(120, 120);
    c.circle(60, 60, 58, hex(0xFFB74D));
    c.circle(44, 46, 14, kWhite);
    c.ellipse(44, 84, 24, 18, 0, kWhite);
    c.circle(78, 50, 12, withAlpha(kWhite, 0.8f));
    // The two bodies overlap between x 60 and 68. Translucent white over solid white changes
    // nothing there, so the front figure keeps its outline.
    c.ellipse(80, 84, 20, 16, 0, withAlpha(kWhite, 0.8f));
    return c.toImage(true);
}

engine::Image badgeWeek() {
    Canvas c(120, 120);
    c.circle(60, 60, 58, hex(0x4FC3F7));
    c.roundRect(28, 32, 92, 92, 8, kWhite);
    c.roundRect(28, 32, 92, 48, 8, kRed);
    for (int i = 0; i < 3; ++i) {
        // Columns step by 18 and rows by 11. The last cell spans x 72 to 84 and y 78 to 86, inside
        // the page that ends at 92.
        for (int j = 0; j < 3; ++j) c.rect(36 + 18.0f * j, 56 + 11.0f * i, 48 + 18.0f * j, 64 + 11.0f * i, kViolet);
    }
    return c.toImage(true);
}

engine::Image badgeWorld() {
    Canvas c(120, 120);
    c.circle(60, 60, 58, hex(0x81C784));
    c.circle(60, 60, 34, kWhite);
    c.circle(60, 60, 30, hex(0x4FC3F7));
    // Both patches of land stay within the blue disk's radius of 30, so they never touch its white
    // edge.
    c.ellipse(50, 52, 12, 8, 20, hex(0x66BB6A));
    c.ellipse(70, 72, 10, 7, -30, hex(0x66BB6A));
    return c.toImage(true);
}

engine::Image spinner() {
    // Eight dots fading round a circle; the animation turns it by eighths.
    Canvas c(80, 80);
    for (int i = 0; i < 8; ++i) {
        const float a = kTau * float(i) / 8;
        // Sine for x and minus cosine for y start at the top and go clockwise. Opacity rises from
        // 0.3 at i = 0 to 1 at i = 7; dividing by 7 is what makes the last dot solid. Dot 2 lies
        // at (68, 40) with opacity 0.5.
        c.circle(40 + 28 * std::sin(a), 40 - 28 * std::cos(a), 7, withAlpha(kWhite, 0.3f + 0.7f * float(i) / 7));
    }
    return c.toImage(true);
}

engine::Image loginPanel() {
    Canvas c(560, 520);
    panel(c, 0, 0, 560, 520, 40, kPaper);
    return c.toImage(true);
}

engine::Image loginArt() {
    // A cup on a podium.
    Canvas c(220, 150);
    c.roundRect(40, 110, 180, 148, 8, kVioletLight);
    c.roundRect(78, 92, 142, 112, 4, kViolet);
    c.ellipse(110, 44, 44, 40, 0, kGold);
    // The stem starts inside the cup, which reaches y 84, and ends 2 pixels into the plinth, so
    // the three parts join.
    c.rect(100, 70, 120, 94, kGold);
    c.line(66, 28, 58, 52, 6, kGold);
    c.line(154, 28, 162, 52, 6, kGold);
    c.star(110, 42, 16, 7, 5, 0, kWhite);
    return c.toImage(true);
}

engine::Image loginButton() {
    Canvas c(320, 90);
    c.roundRect(2, 8, 318, 90, 42, kShadow);
    c.roundRect(2, 2, 318, 84, 42, hex(0x3B5998));
    return c.toImage(true);
}

engine::Image loginWaiting() {
    Canvas c(320, 90);
    // Same canvas and face box as loginButton but without the shadow, so changing to the waiting
    // state doesn't shift the button.
    c.roundRect(2, 2, 318, 84, 42, hex(0x9AA3B8));
    return c.toImage(true);
}

engine::Image avatarPlaceholder() {
    // A grey head and shoulders on light grey; opaque, like the avatars the cache keeps.
    Canvas c(130, 130);
    c.rect(0, 0, 130, 130, hex(0xD9DDE4));
    c.circle(65, 50, 26, hex(0xA7AFBD));
    // The ellipse runs down to y 164 and is cut by the canvas at 130, which leaves just the
    // shoulders. Their top at y 84 keeps 8 pixels from the head.
    c.ellipse(65, 124, 48, 40, 0, hex(0xA7AFBD));
    return c.toImage(false);
}

}  // namespace

const std::vector<Drawing>& leaderboardImages() {
    // Filled on the first call and then shared by reference. Each entry pairs an output path with
    // its drawing function, and the avatar placeholder goes under "vfs/" instead of "lb/".
    static const std::vector<Drawing> drawings = {
        {"lb/bg.png", background},
        {"lb/back.png", backButton},
        {"lb/share.png", shareButton},
        {"lb/tabbar.png", tabBar},
        {"lb/tab.png", tab},
        {"lb/tab_on.png", tabTicked},
        {"lb/indicator.png", indicator},
        {"lb/header.png", header},
        {"lb/avatar_ring.png", avatarRing},
        {"lb/crown.png", crown},
        {"lb/line.png", line},
        {"lb/gap.png", gapMark},
        {"lb/invite.png", inviteButton},
        {"lb/footer.png", footer},
        {"lb/row.png", row},
        {"lb/row_me.png", rowHighlight},
        {"lb/row_ring.png", rowRing},
        {"lb/badge_friends.png", badgeFriends},
        {"lb/badge_week.png", badgeWeek},
        {"lb/badge_world.png", badgeWorld},
        {"lb/loading.png", spinner},
        {"lb/login_panel.png", loginPanel},
        {"lb/login_art.png", loginArt},
        {"lb/login_button.png", loginButton},
        {"lb/login_wait.png", loginWaiting},
        {"vfs/lb_avatar_fail.png", avatarPlaceholder},
    };
    return drawings;
}

}  // namespace art
