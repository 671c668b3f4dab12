#include "tile/OffscreenFrame.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"

namespace {

// Runs fn with the frame buffer bound, the previous binding put back afterwards.
template <class Fn>
void withFramebuffer(unsigned framebuffer, Fn fn) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fn();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

}  // namespace

OffscreenFrame::OffscreenFrame(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0 || !engine::gl::hasCurrentContext()) return;
    const int maxSize = engine::gl::maxTextureSize();
    if (width > maxSize || height > maxSize) return;
    engine::GLStateCache& cache = engine::GLStateCache::instance();
    glGenTextures(1, &texture_);
    if (texture_ == 0) return;
    cache.bindTexture(0, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    cache.bindTexture(0, 0);

    unsigned name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0) return;
    bool complete = false;
    withFramebuffer(name, [&] {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    });
    if (!complete) {
        engine::log("OffscreenFrame: frame buffer of %d x %d incomplete", width, height);
        glDeleteFramebuffers(1, &name);
        return;
    }
    framebuffer_ = name;
}

OffscreenFrame::~OffscreenFrame() {
    if (bound_) unbind();
    if (!engine::gl::hasCurrentContext()) return;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_ != 0) engine::GLStateCache::instance().deleteTexture(texture_);
}

void OffscreenFrame::bind() {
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

engine::Color4B OffscreenFrame::pixel(int x, int y) const {
    unsigned char p[4] = {0, 0, 0, 0};
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return engine::Color4B(0, 0, 0, 0);
    withFramebuffer(framebuffer_, [&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    });
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

bool OffscreenFrame::readImage(engine::Image* image) const {
    if (!image || !valid()) return false;
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    withFramebuffer(framebuffer_, [&] {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    });
    if (!image->initWithRawData(pixels.data(), pixels.size(), width_, height_, engine::Image::Format::RGBA8)) return false;
    image->flipVertically();
    return true;
}

bool OffscreenFrame::writePng(const std::string& path) const {
    engine::Image image;
    return readImage(&image) && image.saveToFile(path, true);
}
