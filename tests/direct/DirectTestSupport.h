#pragma once
// The direct drawing helpers (engine/direct) draw timelapse frames, 512 x 512: the shared test
// context (support/GLTestSupport.h) is resized to that before every test of this program, with the
// viewport set to all of it. Also the timelapse frame projection, image files for textures, and a
// fixture for suites that run with and without vertex array objects.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/direct/Canvas.h"
#include "engine/direct/ImageQuad.h"
#include "engine/direct/Program.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"

namespace directtest {

constexpr int kSide = 512;

using testing_support::readPixel;
using engine::direct::Canvas;
using engine::direct::CanvasVertex;
using engine::direct::ImageQuad;
using engine::direct::Program;

// The projection a timelapse frame uses: orthographic 512 x 512 (near -1, far 99) moved by
// (-256, -256), so (0, 0) to (512, 512) fill the viewport.
engine::Mat4 frameProjection();

// Clears the current frame buffer to the colour (bytes) through GL directly.
void clearTo(engine::Color4B color);

// Writes a PNG of w x h pixels; rows from the top, the top `topRows` rows in `top`, the rest in
// `bottom`. withAlpha false writes an RGB file. Returns the path.
std::string writePng(const testing_support::TempDir& dir, const std::string& name, int w, int h, int topRows,
                     engine::Color4B top, engine::Color4B bottom, bool withAlpha = true);

// Every test of a suite of this fixture runs twice: with vertex array objects (skipped where the
// context has none) and with the path that binds the buffer and points the attributes on each
// pass. Instantiate it with ::testing::Values(true, false) and vertexArraysName.
class VertexArraysTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override;
    void TearDown() override;
};
std::string vertexArraysName(const ::testing::TestParamInfo<bool>& info);

}  // namespace directtest
