#pragma once
// Frame buffers of our own, and the few calls on whatever frame buffer is current, for drawing
// outside the renderer's queue: render textures, the timelapse's picture texture, the desktop
// host's and the tests' off-screen timelapse frames.
//
//   engine::direct::FrameBuffer frame(512, 512);          // RGBA, 8 bits a channel
//   {
//       engine::direct::FrameBufferBinding bound(frame);  // current: frame, viewport all of it
//       engine::direct::clearFrame(engine::Color4F(1, 1, 1, 1));
//       scene->videoFrame();                              // draws into it
//   }                                                     // the caller's frame buffer is back
//   frame.writePng(folder + "frame_0001.png");
//
// Binding. A binding makes the frame buffer current with the viewport over all of it and the
// scissor test off, and puts back the frame buffer, viewport and scissor test that were current.
// FrameBufferBinding does that for a scope; bind() / unbind() for a binding that spans calls (the
// desktop host binds around each drawFrame native, a render texture around its queued group).
//
// Pixels. GL keeps a frame buffer's rows bottom first: pixel(x, y) counts from the bottom left,
// readPixels gives rows bottom to top, readImage and writePng give the picture upright.
//
// Needs the GL context current on this thread for its whole life; without one valid() is false
// and everything does nothing (reads answer transparent black or false).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"

namespace engine {

class Image;

namespace direct {

struct FrameBufferDef {
    int width = 0;
    int height = 0;
    bool depthStencil = false;   // a 24-bit depth and 8-bit stencil buffer beside the colour
    bool linear = false;         // the colour texture filters linearly (else to the nearest texel)
    bool rgb = false;            // RGB colour instead of RGBA
    // Draw into this texture (width x height, owned by the caller) instead of one of our own.
    unsigned colourTexture = 0;
    // Named in the log line of a frame buffer that GL cannot complete.
    const char* owner = "FrameBuffer";
};

class FrameBuffer {
public:
    explicit FrameBuffer(const FrameBufferDef& def);
    // RGBA, nearest filtering, no depth or stencil.
    FrameBuffer(int width, int height);
    ~FrameBuffer();
    FrameBuffer(const FrameBuffer&) = delete;
    FrameBuffer& operator=(const FrameBuffer&) = delete;

    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    bool hasDepthStencil() const { return depthStencil_[0] != 0; }
    // GL names of the frame buffer and of the colour texture it draws into.
    unsigned framebuffer() const { return framebuffer_; }
    unsigned texture() const { return texture_; }

    void bind();
    void unbind();
    // The context that held the frame buffer is gone: forget its names without deleting them.
    void forgetGLObjects();
    bool isBound() const { return bound_; }

    // The pixel at (x, y) from the bottom left; transparent black outside or when not valid.
    Color4B pixel(int x, int y) const;
    // Every pixel as RGBA bytes, rows bottom to top.
    bool readPixels(std::vector<uint8_t>& rgba) const;
    // The whole frame upright (rows from the top), RGBA as drawn.
    bool readImage(Image* image) const;
    // Writes the frame as an upright PNG with alpha at the path (atomically).
    bool writePng(const std::string& path) const;

private:
    friend class FrameBufferBinding;
    struct Saved {
        int framebuffer = 0;
        int viewport[4] = {0, 0, 0, 0};
        bool scissor = false;
    };
    static Saved enter(unsigned framebuffer, int width, int height);
    static void leave(const Saved& saved);

    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    bool ownsTexture_ = false;
    unsigned depthStencil_[2] = {0, 0};  // one packed buffer, or depth and stencil
    Saved saved_;
    bool bound_ = false;
};

// Binds a frame buffer for the life of this object (see the header comment). An invalid frame
// buffer changes nothing.
class FrameBufferBinding {
public:
    explicit FrameBufferBinding(const FrameBuffer& target);
    ~FrameBufferBinding();
    FrameBufferBinding(const FrameBufferBinding&) = delete;
    FrameBufferBinding& operator=(const FrameBufferBinding&) = delete;

private:
    FrameBuffer::Saved saved_;
    bool active_ = false;
};

// ---- the current frame buffer -------------------------------------------------------------------

// Clears the current frame buffer's colour to `colour` (every channel written); with depthStencil
// also its depth to 1 and its stencil to 0 (all bits written).
void clearFrame(const Color4F& colour, bool depthStencil = false);
// The pixel at (x, y) from the bottom left of the current frame buffer.
Color4B readPixel(int x, int y);
// The current frame buffer's pixels from (0, 0) to (width, height), upright, into `image` (RGBA);
// false for an empty size or without a GL context.
bool readFrameImage(int width, int height, Image* image);
// The projection of a square frame of side pixels: orthographic (near -1, far 99) moved by
// (-side / 2, -side / 2), so (0, 0) to (side, side) fill the viewport.
Mat4 frameProjection(float side);

}  // namespace direct
}  // namespace engine
