#pragma once
// The GL side of the text tests: the shared headless test context at this program's surface size,
// asset search paths for the bundled and generated fonts, and frame helpers that draw a node and
// read the pixels back.
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace texttest {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

engine::Renderer& renderer();
// Clears to `clear`, visits the node with an orthographic projection of one unit per pixel
// (origin bottom-left) and draws the frame.
void drawFrame(engine::Node* node, const engine::Color4F& clear = engine::Color4F(0, 0, 0, 1));

// The whole surface, rows bottom to top.
struct Frame {
    std::vector<engine::Color4B> pixels;
    engine::Color4B at(int x, int y) const { return pixels[size_t(y) * kWidth + size_t(x)]; }
};
Frame readFrame();

// Bounding box of the pixels whose red, green or blue channel is above `threshold`.
struct Box {
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;  // inclusive
    int count = 0;
    bool empty() const { return count == 0; }
};
Box litBox(const Frame& frame, int threshold = 0);
// Lit pixels inside and outside the rectangle [x0, x1) x [y0, y1).
int litInside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold = 0);
int litOutside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold = 0);

}  // namespace texttest
