#pragma once
// A frame buffer of its own for pulling timelapse frames off screen, where no host surface takes
// them (the desktop host's headless run, tests): bind it around each drawFrame call, then read
// the frame back or write it as a PNG.
//
//   OffscreenFrame frame(512, 512);
//   frame.bind();                        // current: this frame buffer, viewport all of it
//   bool done = scene->videoFrame();
//   frame.unbind();                      // the frame buffer and viewport of before are back
//   frame.writePng(folder + "frame_0001.png");
//
// Colour only (RGBA, 8 bits a channel). Needs the GL context current on this thread for its whole
// life; without one valid() is false and everything does nothing.
#include <string>

#include "engine/base/Color.h"
#include "engine/render/Image.h"

class OffscreenFrame {
public:
    OffscreenFrame(int width, int height);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return framebuffer_; }

    // Makes this the current frame buffer with the viewport over all of it, remembering the
    // frame buffer and viewport that were current; unbind puts them back.
    void bind();
    void unbind();

    // The pixel at (x, y) from the bottom left; transparent black outside or when not valid.
    engine::Color4B pixel(int x, int y) const;
    // The whole frame, upright (rows from the top), RGBA as drawn.
    bool readImage(engine::Image* image) const;
    // Writes the frame as an upright PNG with alpha at the path (atomically).
    bool writePng(const std::string& path) const;

private:
    int width_ = 0, height_ = 0;
    unsigned framebuffer_ = 0;
    unsigned texture_ = 0;
    int savedFramebuffer_ = 0;
    int savedViewport_[4] = {0, 0, 0, 0};
    bool bound_ = false;
};
