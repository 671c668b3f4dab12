#pragma once
// One headless 512 x 512 GL context for the whole test program (the engine's GL caches are
// process-wide), the timelapse frame projection, pixel read-back and image files for textures.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "support/TempDir.h"

namespace helpertest {

constexpr int kSide = 512;

// The projection a timelapse frame uses: orthographic 512 x 512 (near -1, far 99) moved by
// (-256, -256), so (0, 0) to (512, 512) fill the viewport.
engine::Mat4 frameProjection();

// Clears the current frame buffer to the colour (bytes) through GL directly.
void clearTo(engine::Color4B color);

// The pixel at (x, y) counted from the bottom left of the current frame buffer.
engine::Color4B readPixel(int x, int y);

// Writes a PNG of w x h pixels; rows from the top, the top `topRows` rows in `top`, the rest in
// `bottom`. withAlpha false writes an RGB file. Returns the path.
std::string writePng(const testing_support::TempDir& dir, const std::string& name, int w, int h, int topRows,
                     engine::Color4B top, engine::Color4B bottom, bool withAlpha = true);

}  // namespace helpertest

#define EXPECT_PIXEL(actual, r_, g_, b_, a_)                                                       \
    do {                                                                                           \
        engine::Color4B c_ = (actual);                                                             \
        EXPECT_TRUE(c_.r == (r_) && c_.g == (g_) && c_.b == (b_) && c_.a == (a_))                 \
            << "got (" << int(c_.r) << ", " << int(c_.g) << ", " << int(c_.b) << ", " << int(c_.a) \
            << "), expected (" << (r_) << ", " << (g_) << ", " << (b_) << ", " << (a_) << ")";    \
    } while (0)
