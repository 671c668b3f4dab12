#include "engine/nodes/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Frame buffer binding and viewport a group replaced, put back at its end.
struct SavedTarget {
    GLint framebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
};

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    RenderTexture* target = createWithInit<RenderTexture>();
    return target && target->initWithSize(width, height, format, depthStencil) ? target : nullptr;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format, DepthStencil depthStencil) {
    if (format != PixelFormat::RGBA8888 && format != PixelFormat::RGB888) {
        log("RenderTexture: only RGBA8888 and RGB888 targets are supported");
        return false;
    }
    if (!gl::hasCurrentContext()) {
        log("RenderTexture: no GL context");
        return false;
    }
    texture_ = Texture2D::createWithData(nullptr, format, width, height);
    if (!texture_) return false;

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->name(), 0);
    if (depthStencil == DepthStencil::Depth24Stencil8) {
        hasDepthStencil_ = true;
        if (gl::supportsPackedDepthStencil()) {
            glGenRenderbuffers(1, &depthStencil_[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
        } else {
            glGenRenderbuffers(2, depthStencil_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[1]);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // Start transparent (or black for RGB) rather than with whatever the memory held.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: frame buffer of %d x %d incomplete (0x%x)", width, height, status);
        return false;
    }

    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setFlippedY(true);
    return true;
}

RenderTexture::~RenderTexture() {
    if (!gl::hasCurrentContext()) return;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    for (unsigned& buffer : depthStencil_) {
        if (buffer != 0) glDeleteRenderbuffers(1, &buffer);
    }
}

// ---- drawing into the texture -----------------------------------------------------------------

void RenderTexture::pushGroup(bool clear, float r, float g, float b, float a, Renderer* renderer) {
    if (renderer_) {
        log("RenderTexture: begin while already begun; ignored");
        return;
    }
    renderer_ = renderer ? renderer : Director::getInstance()->getRenderer();
    if (!renderer_) return;
    auto saved = std::make_shared<SavedTarget>();
    RefPtr<RenderTexture> self(this);  // alive until the group is drawn
    GroupCommand group;
    group.onBegin = [self, saved, clear, r, g, b, a] {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved->framebuffer);
        glGetIntegerv(GL_VIEWPORT, saved->viewport);
        glBindFramebuffer(GL_FRAMEBUFFER, self->framebuffer_);
        glViewport(0, 0, self->pixelsWide(), self->pixelsHigh());
        if (clear) {
            GLbitfield bits = GL_COLOR_BUFFER_BIT;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glClearColor(r, g, b, a);
            if (self->hasDepthStencil_) {
                glDepthMask(GL_TRUE);
                glStencilMask(0xFF);
                glClearDepthf(1.0f);
                glClearStencil(0);
                bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
            }
            glClear(bits);
        }
    };
    group.onEnd = [saved] {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved->framebuffer));
        glViewport(saved->viewport[0], saved->viewport[1], saved->viewport[2], saved->viewport[3]);
    };
    group.hasProjection = true;
    group.projection = Mat4::orthographic(0, float(pixelsWide()), 0, float(pixelsHigh()), -1024, 1024);
    renderer_->pushGroup(std::move(group));
}

void RenderTexture::begin(Renderer* renderer) { pushGroup(false, 0, 0, 0, 0, renderer); }

void RenderTexture::beginWithClear(float r, float g, float b, float a, Renderer* renderer) {
    pushGroup(true, r, g, b, a, renderer);
}

void RenderTexture::end() {
    if (!renderer_) return;
    Renderer* renderer = renderer_;
    renderer_ = nullptr;
    renderer->popGroup();
    if (!renderer->isInFrame()) renderer->flush();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitNode(Node* node, const Mat4& parentTransform) {
    if (!node || !renderer_) return;
    node->visit(renderer_, parentTransform, kFlagTransformDirty);
}

void RenderTexture::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (sprite_) sprite_->visit(renderer, transform, flags | kFlagTransformDirty);
}

// ---- reading back -----------------------------------------------------------------------------

bool RenderTexture::readPixels(Image* image, bool withAlpha) {
    if (!image || !gl::hasCurrentContext() || framebuffer_ == 0) return false;
    int w = pixelsWide(), h = pixelsHigh();
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (withAlpha) {
        // Drawing leaves premultiplied colours; a PNG holds straight ones.
        for (size_t i = 0; i < pixels.size(); i += 4) {
            unsigned alpha = pixels[i + 3];
            if (alpha == 255) continue;
            for (int c = 0; c < 3; ++c) {
                pixels[i + c] = alpha == 0 ? 0 : uint8_t(std::min(255u, (pixels[i + c] * 255u + alpha / 2) / alpha));
            }
        }
        if (!image->initWithRawData(pixels.data(), pixels.size(), w, h, Image::Format::RGBA8)) return false;
    } else {
        for (size_t i = 0, o = 0; i < pixels.size(); i += 4, o += 3) {
            pixels[o] = pixels[i];
            pixels[o + 1] = pixels[i + 1];
            pixels[o + 2] = pixels[i + 2];
        }
        if (!image->initWithRawData(pixels.data(), size_t(w) * size_t(h) * 3, w, h, Image::Format::RGB8)) return false;
    }
    image->flipVertically();
    return true;
}

bool RenderTexture::newImage(Image* image, bool withAlpha) {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer && !renderer->isInFrame()) renderer->flush();
    return readPixels(image, withAlpha);
}

bool RenderTexture::writeFile(const std::string& path, bool withAlpha) {
    Image image;
    if (!readPixels(&image, withAlpha)) {
        log("RenderTexture: cannot read the pixels for \"%s\"", path.c_str());
        return false;
    }
    return image.saveToFile(path, withAlpha);
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha, SaveCallback callback) {
    RefPtr<RenderTexture> self(this);
    auto report = [self, path, callback](bool written) {
        if (callback) runOnEngineThread([self, path, callback, written] { callback(self.get(), path, written); });
    };
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (!renderer || !renderer->isInFrame()) {
        if (renderer) renderer->flush();
        bool written = writeFile(path, withAlpha);
        report(written);
        return written;
    }
    renderer->addCustom([self, path, withAlpha, report] { report(self->writeFile(path, withAlpha)); });
    return true;
}

}  // namespace engine
