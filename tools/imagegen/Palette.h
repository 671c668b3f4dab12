#pragma once
// Colours that the HUD, the gift offer and the tutorial overlay share, so their images match.
#include "Canvas.h"

namespace art {

inline const Colour kWhite = grey(1);
inline const Colour kInk = hex(0x4A4A4A);     // marks and strokes on white
inline const Colour kRed = hex(0xE53935);     // badges and alerts
inline const Colour kYellow = hex(0xFFD54A);  // stars, sparks and ribbons

}  // namespace art
