/*
 * Draws the shapes that several image sets reuse: playMark adds to a canvas its caller owns, while
 * the others create a canvas, layer it from back to front and return a finished image.
 */
#include "Shapes.h"

#include "Palette.h"

namespace art {

void playMark(Canvas& c, float cx, float cy, float h, Colour colour) {
    // The triangle is 0.9 h wide: with cx = 23 and h = 16 it runs from x 16.6 to 31.
    c.polygon({{cx - h * 0.4f, cy - h / 2}, {cx + h * 0.5f, cy}, {cx - h * 0.4f, cy + h / 2}}, colour);
}

engine::Image crossedDisc(int side, Colour disc, float inset, float thickness) {
    Canvas c(side, side);
    const float r = side / 2.0f;
    c.circle(r, r, r - 2, disc);
    c.line(inset, inset, side - inset, side - inset, thickness, kWhite);
    c.line(side - inset, inset, inset, side - inset, thickness, kWhite);
    return c.toImage(true);
}

engine::Image shadowedPanel(float radius, Colour face, float shadowAlpha) {
    Canvas c(96, 96);
    c.roundRect(2, 5, 94, 95, radius, withAlpha(grey(0), shadowAlpha));
    c.roundRect(2, 1, 94, 91, radius, face);
    return c.toImage(true);
}

engine::Image pillButton(int width, Colour face, Colour rim, Colour shine) {
    const float w = static_cast<float>(width);
    Canvas c(width, 96);
    c.roundRect(2, 6, w - 2, 94, 40, rim);
    c.roundRect(2, 2, w - 2, 88, 40, face);
    // The shine keeps 10 pixels from the face's sides and 6 from its top, so a plain edge remains
    // around it.
    c.fill(
        2, 2, w - 2, 88, [w](float x, float y) { return roundRectDistance(x, y, 12, 8, w - 12, 44, 26) < 0; },
        [shine](float, float) { return withAlpha(shine, 0.8f); });
    return c.toImage(true);
}

}  // namespace art
