#pragma once
// The GL side of the particle tests: the shared headless test context at this program's surface
// size, and a frame helper that draws a node and reads the pixels back. The pool of deferred
// releases drains after every test.
#include <vector>

#include "engine/base/Color.h"
#include "engine/core/Node.h"
#include "engine/render/Renderer.h"

namespace particletest {

constexpr int kWidth = 128;
constexpr int kHeight = 128;

engine::Renderer& renderer();
// Clears to black, visits the node (one unit per pixel, origin bottom-left) and draws the frame.
void drawFrame(engine::Node* node);
// The whole surface, rows bottom to top.
std::vector<engine::Color4B> readFrame();
inline engine::Color4B at(const std::vector<engine::Color4B>& f, int x, int y) { return f[size_t(y) * kWidth + size_t(x)]; }

}  // namespace particletest
