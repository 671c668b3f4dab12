/*
 * Creates a texture with a framebuffer over it, redirects drawing into that texture between bind
 * and unbind, and reads the result back as one pixel, an image or a PNG. The read-backs switch to
 * the framebuffer themselves, so they need no bind first. All of it needs a current GL context.
 */
#include "tile/OffscreenFrame.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "tile/DirectGL.h"

OffscreenFrame::OffscreenFrame(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || !engine::gl::hasCurrentContext()) return;
    const int maxSize = engine::gl::maxTextureSize();
    if (width > maxSize || height > maxSize) return;
    texture_ = directgl::createTexture(width, height, GL_NEAREST, GL_RGBA, nullptr);
    if (texture_ == 0) return;
    framebuffer_ = directgl::createFramebuffer(texture_, width, height, "OffscreenFrame");
}

// Unbinds first, because deleting a bound framebuffer makes GL fall back to framebuffer 0 instead
// of the saved one.
OffscreenFrame::~OffscreenFrame() {
    if (bound_) unbind();
    if (!engine::gl::hasCurrentContext()) return;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) engine::GLStateCache::instance().deleteTexture(texture_);
}

void OffscreenFrame::bind() {
    // A second bind would save this object's own framebuffer and viewport as the state to restore.
    if (!valid() || bound_) return;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer_);
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    bound_ = true;
}

void OffscreenFrame::unbind() {
    if (!bound_) return;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFramebuffer_));
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    bound_ = false;
}

// y counts from the bottom row, as in GL; outside the frame the result is transparent black.
engine::Color4B OffscreenFrame::pixel(int x, int y) const {
    unsigned char p[4] = {0, 0, 0, 0};
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color4B(0, 0, 0, 0);
    directgl::withFramebuffer(framebuffer_, [&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    });
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

bool OffscreenFrame::readImage(engine::Image* image) const {
    if (!image || !valid()) return false;
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    directgl::withFramebuffer(framebuffer_, [&] {
        // With an alignment of 8, rows 3 pixels wide (12 bytes) would be padded to 16 and overrun
        // the tightly sized buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    if (!image->initWithRawData(pixels.data(), pixels.size(), width_, height_, engine::Image::Format::RGBA8)) return false;
    // GL returns the bottom row first; at height 4, pixel's y = 0 becomes image row 3.
    image->flipVertically();
    return true;
}

bool OffscreenFrame::writePng(const std::string& path) const {
    engine::Image image;
    return readImage(&image) && image.saveToFile(path, true);
}
