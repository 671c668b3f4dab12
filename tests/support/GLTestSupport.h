#pragma once
// One headless GL context (EGL pbuffer, 64 x 64) for the whole test program, made current before
// every test (GL caches are process-wide), plus helpers to draw and read pixels back. A test
// program gets the context when it uses anything declared here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/render/EglContext.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTypes.h"

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace testing_support {

constexpr int kWidth = 64;
constexpr int kHeight = 64;

// The context of the test program; made current before every test.
engine::EglContext& glContext();
// Resizes the context to width x height pixels when it has another size: for a program whose
// frames all have one size of their own.
void useSurfaceSize(int width, int height);

// Orthographic projection of the surface: one unit per pixel, origin at the bottom left.
engine::Mat4 screenProjection(int width = kWidth, int height = kHeight);

// One frame of width x height through `renderer`: cleared to `clear`, the node visited with
// screenProjection(width, height) (the node may be null), drawn.
void drawNodeFrame(engine::Renderer& renderer, engine::Node* node, int width, int height, const engine::Color4F& clear);

// The pixel at (x, y) counted from the bottom left of the current frame buffer.
engine::Color4B readPixel(int x, int y);
// The width x height pixels from the bottom left of the current frame buffer, rows bottom to top.
std::vector<engine::Color4B> readPixels(int width, int height);

// An axis-aligned quad from (x0, y0) to (x1, y1) with the whole texture (v = 0 at the top).
engine::Quad makeQuad(float x0, float y0, float x1, float y1, engine::Color4B color = engine::Color4B());

// An RGBA image of w x h filled by a function of (x, y) from the top left.
engine::Image makeImage(int w, int h, const std::function<engine::Color4B(int x, int y)>& pixel);
engine::Image solidImage(int w, int h, engine::Color4B color);

// Captures engine::log lines while alive.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    bool contains(const std::string& text) const;
    std::vector<std::string> lines;
};

}  // namespace testing_support

// Exact colour comparison with a readable failure message.
#define EXPECT_COLOR(actual, r_, g_, b_, a_)                                                       \
    do {                                                                                           \
        engine::Color4B c_ = (actual);                                                             \
        EXPECT_TRUE(c_.r == (r_) && c_.g == (g_) && c_.b == (b_) && c_.a == (a_))                 \
            << "got (" << int(c_.r) << ", " << int(c_.g) << ", " << int(c_.b) << ", " << int(c_.a) \
            << "), expected (" << (r_) << ", " << (g_) << ", " << (b_) << ", " << (a_) << ")";    \
    } while (0)
