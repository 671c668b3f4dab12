#pragma once
// Shapes that images of several screens share, so that their panels, buttons and marks match.
#include "Canvas.h"
#include "engine/render/Image.h"

namespace art {

// A play triangle centred on (cx, cy), h high.
void playMark(Canvas& c, float cx, float cy, float h, Colour colour);

// A disc of `side` pixels with a white cross, its arms `inset` from the disc's box.
engine::Image crossedDisc(int side, Colour disc, float inset, float thickness);

// A nine-slice panel of 96 x 96 pixels: a rounded box of `face` over a soft shadow below it.
engine::Image shadowedPanel(float radius, Colour face, float shadowAlpha);

// A pill button `width` x 96 pixels: a darker `rim` below the `face`, a `shine` over its top half.
engine::Image pillButton(int width, Colour face, Colour rim, Colour shine);

}  // namespace art
