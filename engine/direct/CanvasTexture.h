#pragma once
// A picture that canvases are drawn into once and that is then shown as one textured quad: a
// texture of side x side pixels with a frame buffer of its own.
//
// A timelapse frame of a big picture drawn whole from a canvas costs hundreds of thousands of
// triangles. The squares never move once drawn, so the video keeps the picture built so far in a
// CanvasTexture: each frame draws only its new shapes into it and shows the picture as one quad.
//
//   engine::direct::CanvasTexture picture(512);       // needs the GL context
//   canvas->drawSolidRect(...);                       // the frame's new shapes
//   picture.add(*canvas, frameProjection(512));       // into the texture; the canvas is emptied
//   picture.draw(frameProjection(512), 1.0f);         // over the current frame buffer
//
// GL state: add binds the picture's frame buffer through a FrameBufferBinding and puts back the
// frame buffer, viewport and scissor test that were current; programs, textures and buffers go
// through the engine's GLStateCache as in Canvas and ImageQuad.
#include <array>

#include "engine/base/Math.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/direct/Program.h"

namespace engine {
namespace direct {

class Canvas;

class CanvasTexture {
public:
    // A transparent picture of side x side pixels. valid() is false when GL cannot make it.
    explicit CanvasTexture(int side);
    CanvasTexture(const CanvasTexture&) = delete;
    CanvasTexture& operator=(const CanvasTexture&) = delete;

    bool valid() const { return frame_.valid() && program_.program != 0; }
    int side() const { return side_; }
    unsigned texture() const { return frame_.texture(); }

    // Draws the canvas (with its scale, pattern and alpha) into the picture with `matrix`, a
    // projection of the picture's side x side pixels, then empties the canvas (its capacity and
    // pattern stay).
    void add(Canvas& canvas, const Mat4& matrix);
    // Draws the picture as the quad (0, 0) to (side, side) with opacity alpha into the current
    // frame buffer, blended premultiplied over what it holds.
    void draw(const Mat4& projection, float alpha);

private:
    int side_ = 0;
    FrameBuffer frame_;
    Program program_;  // ImageQuad's alpha-texture program
    std::array<float, 12> vertices_{};
    // Frame buffer textures hold the bottom row first: v = 0 at the bottom.
    std::array<float, 12> texCoords_{0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
};

}  // namespace direct
}  // namespace engine
