// The dot HUD's images: the bottom panel, the eraser button with its "on" mark, and the selection
// ring that the HUD tints with the chosen colour (drawn white for that reason). The preview of
// the default dot texture ("tex/dot_def.png") is drawn with the other previews (GameImages.cpp).
#include <cmath>

#include "Assets.h"
#include "Canvas.h"
#include "Palette.h"

namespace art {

namespace {

const Colour kEraserPink = hex(0xF48FB1);
const Colour kEraserBand = hex(0x90A4AE);
const Colour kOnGreen = hex(0x43A047);

engine::Image panel() {
    Canvas c(720, 250);
    c.rect(0, 0, 720, 250, grey(0.97f));
    c.rect(0, 0, 720, 3, grey(0.86f));
    // A faint line between the texture row and the palette.
    c.rect(16, 124, 704, 126, grey(0.9f));
    return c.toImage(true);
}

// A round button with an eraser lying across it, its pink end down to the left.
engine::Image eraser() {
    Canvas c(80, 80);
    c.circle(40, 40, 38, grey(0.82f));
    c.circle(40, 40, 35, kWhite);
    const float angle = -kTau / 8;  // rising to the right
    const float ca = std::cos(angle), sa = std::sin(angle);
    auto at = [&](float u, float v) { return Vec2{40 + u * ca - v * sa, 40 + u * sa + v * ca}; };
    // The body, the metal band, then the pink rubber end.
    c.polygon({at(-6, -10), at(22, -10), at(22, 10), at(-6, 10)}, hex(0x5C6BC0));
    c.polygon({at(-12, -10), at(-6, -10), at(-6, 10), at(-12, 10)}, kEraserBand);
    c.polygon({at(-24, -10), at(-12, -10), at(-12, 10), at(-24, 10)}, kEraserPink);
    c.line(18, 60, 34, 60, 3, grey(0.75f));
    return c.toImage(true);
}

// Shown over the eraser while it is on: a green ring round the button and a tick at its corner.
engine::Image eraserOn() {
    Canvas c(96, 96);
    c.ring(48, 48, 39, 45, kOnGreen);
    c.circle(78, 20, 14, kWhite);
    c.circle(78, 20, 12, kOnGreen);
    c.line(71, 20, 76, 26, 3.5f, kWhite);
    c.line(76, 26, 86, 14, 3.5f, kWhite);
    return c.toImage(true);
}

// The ring round the selected swatch, white so that the HUD's tint gives it the colour.
engine::Image selectionRing() {
    // It fits the swatch's 68-unit pitch, so the next swatch never covers it.
    Canvas c(68, 68);
    c.ring(34, 34, 28.5f, 33.5f, kWhite);
    c.ring(34, 34, 27, 28.5f, grey(1, 0.5f));
    return c.toImage(true);
}

}  // namespace

const std::vector<Drawing>& dotImages() {
    static const std::vector<Drawing> drawings = {
        {"dot/panel.png", panel},
        {"dot/eraser.png", eraser},
        {"dot/eraser_on.png", eraserOn},
        {"vfs/dot_circle.png", selectionRing},
    };
    return drawings;
}

}  // namespace art
