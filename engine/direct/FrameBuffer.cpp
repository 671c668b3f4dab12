/*
 * Creates off-screen frame buffers, sends drawing into them and copies pixels back to memory. Each
 * binding rests on one pair of helpers: enter records the caller's GL state and switches to the
 * target, leave restores the record. bind and unbind keep that record in the frame buffer itself,
 * while FrameBufferBinding keeps its own, so the reading methods can bind for themselves even
 * inside a bind. Since a binding restores what it found, nested ones must end in reverse order.
 */
#include "engine/direct/FrameBuffer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include "engine/base/Log.h"
#include "engine/direct/GLObjects.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"

namespace engine {
namespace direct {

FrameBuffer::FrameBuffer(int width, int height) : FrameBuffer(FrameBufferDef{width, height}) {}

// framebuffer_, which valid() tests, is assigned only in the last step, so each early return
// leaves an invalid object. width_ and height_ keep the requested size even then.
FrameBuffer::FrameBuffer(const FrameBufferDef& def) : width_(def.width), height_(def.height) {
    if (width_ <= 0 || height_ <= 0 || !gl::hasCurrentContext()) return;
    const int maxSize = gl::maxTextureSize();
    if (width_ > maxSize || height_ > maxSize) return;
    // A texture handed in by the caller leaves ownsTexture_ false, so the destructor does not
    // delete it.
    texture_ = def.colourTexture;
    if (texture_ == 0) {
        texture_ = detail::createTexture(width_, height_, def.linear,
                                         def.rgb ? detail::Pixels::RGB : detail::Pixels::RGBA, nullptr);
        if (texture_ == 0) return;
        ownsTexture_ = true;
    }

    GLuint name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0) return;
    // The binding is asked of GL rather than assumed to be 0, because this object may be built
    // while another frame buffer is being drawn into.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, name);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    if (def.depthStencil) {
        if (gl::supportsPackedDepthStencil()) {
            // One buffer serves both attachment points. depthStencil_[1] stays 0, so the
            // destructor deletes the buffer once.
            glGenRenderbuffers(1, &depthStencil_[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
        } else {
            // Without the packed format, depth and stencil get a buffer each, and depth has 16
            // bits instead of 24.
            glGenRenderbuffers(2, depthStencil_);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width_, height_);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_[1]);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // Start transparent (black for RGB) rather than with whatever the memory held.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The caller's frame buffer comes back before the status is acted on, so success and failure
    // both leave it current.
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("%s: frame buffer of %d x %d incomplete (0x%x)", def.owner, width_, height_, unsigned(status));
        // Only the local name needs deleting here; the texture and renderbuffers are already in
        // members and go with the destructor.
        glDeleteFramebuffers(1, &name);
        return;
    }
    framebuffer_ = name;
}

FrameBuffer::~FrameBuffer() {
    // Unbinding has to come before the deletion: GL falls back to frame buffer 0 when the bound
    // one is deleted, not to the one the caller had.
    if (bound_) unbind();
    if (!gl::hasCurrentContext()) return;
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    for (unsigned& buffer : depthStencil_) {
        if (buffer != 0) glDeleteRenderbuffers(1, &buffer);
    }
    if (ownsTexture_) detail::deleteTexture(texture_);
}

FrameBuffer::Saved FrameBuffer::enter(unsigned framebuffer, int width, int height) {
    Saved saved;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &saved.framebuffer);
    glGetIntegerv(GL_VIEWPORT, saved.viewport);
    saved.scissor = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // With the test left on, clears and draws would be cut to the caller's scissor rectangle. The
    // rectangle itself is not touched, so it needs no saving.
    if (saved.scissor) glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    return saved;
}

void FrameBuffer::leave(const Saved& saved) {
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(saved.framebuffer));
    glViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    if (saved.scissor) glEnable(GL_SCISSOR_TEST);
}

// bound_ is cleared as well, so a later unbind or the destructor does not restore a frame buffer
// name that belonged to the lost context.
void FrameBuffer::forgetGLObjects() {
    framebuffer_ = 0;
    texture_ = 0;
    ownsTexture_ = false;
    depthStencil_[0] = depthStencil_[1] = 0;
    bound_ = false;
}

void FrameBuffer::bind() {
    // A second bind must not reach enter: it would overwrite saved_ with this frame buffer's own
    // state, and unbind would then restore that. Binds are not counted, so the first unbind ends
    // the binding.
    if (!valid() || bound_) return;
    saved_ = enter(framebuffer_, width_, height_);
    bound_ = true;
}

void FrameBuffer::unbind() {
    if (!bound_) return;
    bound_ = false;
    if (gl::hasCurrentContext()) leave(saved_);
}

Color4B FrameBuffer::pixel(int x, int y) const {
    if (!valid() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const FrameBufferBinding bound(*this);
    return readPixel(x, y);
}

bool FrameBuffer::readPixels(std::vector<uint8_t>& rgba) const {
    if (!valid()) return false;
    // The widening to size_t comes before the multiplication, so the product is not computed in
    // int. A 512 x 512 frame takes 1,048,576 bytes.
    rgba.resize(size_t(width_) * size_t(height_) * 4);
    const FrameBufferBinding bound(*this);
    // The buffer has no row padding. Under an alignment of 8, a frame 3 pixels wide would step 16
    // bytes a row instead of 12 and run past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return true;
}

namespace {

// GL's rows bottom first, turned upright into an RGBA image.
bool uprightImage(const std::vector<uint8_t>& pixels, int width, int height, Image* image) {
    if (!image->initWithRawData(pixels.data(), pixels.size(), width, height, Image::Format::RGBA8)) return false;
    image->flipVertically();
    return true;
}

}  // namespace

bool FrameBuffer::readImage(Image* image) const {
    std::vector<uint8_t> pixels;
    // The null test comes first, so nothing is read from GL when there is no image to fill.
    return image && readPixels(pixels) && uprightImage(pixels, width_, height_, image);
}

bool FrameBuffer::writePng(const std::string& path) const {
    Image image;
    return readImage(&image) && image.saveToFile(path, true);
}

FrameBufferBinding::FrameBufferBinding(const FrameBuffer& target) {
    if (!target.valid() || !gl::hasCurrentContext()) return;
    saved_ = FrameBuffer::enter(target.framebuffer(), target.width(), target.height());
    // Set only after enter has filled saved_; otherwise the destructor would restore an empty
    // record.
    active_ = true;
}

FrameBufferBinding::~FrameBufferBinding() {
    if (active_ && gl::hasCurrentContext()) FrameBuffer::leave(saved_);
}

// ---- the current frame buffer -------------------------------------------------------------------

void clearFrame(const Color4F& colour, bool depthStencil) {
    if (!gl::hasCurrentContext()) return;
    GLbitfield bits = GL_COLOR_BUFFER_BIT;
    // glClear obeys the write masks, so a channel masked off by earlier drawing would keep its old
    // content. The masks stay fully open afterwards.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(colour.r, colour.g, colour.b, colour.a);
    if (depthStencil) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearDepthf(1.0f);
        glClearStencil(0);
        bits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    glClear(bits);
}

Color4B readPixel(int x, int y) {
    // These zeros are the answer when no context is current.
    unsigned char p[4] = {0, 0, 0, 0};
    if (gl::hasCurrentContext()) {
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    }
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool readFrameImage(int width, int height, Image* image) {
    if (!image || width <= 0 || height <= 0 || !gl::hasCurrentContext()) return false;
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return uprightImage(pixels, width, height, image);
}

// The translation acts on a point before the projection does. With side 512, (0, 0) moves to
// (-256, -256) and lands on (-1, -1), the bottom left corner; (512, 512) moves to (256, 256) and
// lands on (1, 1).
Mat4 frameProjection(float side) {
    const float half = side / 2;
    return Mat4::orthographic(-half, half, -half, half, -1, 99) * Mat4::translation(-half, -half, 0);
}

}  // namespace direct
}  // namespace engine
