/*
 * Builds up a picture in an off-screen square texture. The constructor makes the texture and its
 * frame buffer, add() draws a canvas node's pending triangles over what is already there, and
 * draw() shows the result as one textured quad. Drawing into the texture goes through a scoped
 * guard, so the caller's render target is back in place afterwards.
 */
#include "tile/TileVideo.h"

#include <GLES2/gl2.h>

#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "tile/DirectGL.h"

namespace {

// The frame buffer, viewport and scissor test of the caller, put back when this goes away.
class BoundTarget {
public:
    BoundTarget(unsigned framebuffer, int side) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
        // The scissor box also limits glClear, so a box left on by the caller would cut both the
        // clearing and the drawing.
        if (scissor_) glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, side, side);
    }
    ~BoundTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        if (scissor_) glEnable(GL_SCISSOR_TEST);
    }
    BoundTarget(const BoundTarget&) = delete;
    BoundTarget& operator=(const BoundTarget&) = delete;

private:
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {0, 0, 0, 0};
    GLboolean scissor_ = GL_FALSE;
};

}  // namespace

VideoPicture::VideoPicture(int side_) : side(side_) {
    if (side <= 0 || side > engine::gl::maxTextureSize() || !engine::gl::hasCurrentContext()) return;
    shader.init(Texture::kVertexSource, Texture::kFragmentSource);
    const float s = float(side);
    // Two triangles covering the square: with side 512, (0,0) (512,0) (512,512) and (0,0)
    // (512,512) (0,512).
    vertices = {0, 0, s, 0, s, s, 0, 0, s, s, 0, s};

    texture = directgl::createTexture(side, side, GL_LINEAR, GL_RGBA, nullptr);
    if (texture == 0) return;
    framebuffer = directgl::createFramebuffer(texture, side, side, "VideoPicture");
    if (framebuffer == 0) return;
    // Storage made without pixels has undefined content, so it is cleared to transparent before
    // anything is added.
    BoundTarget bound(framebuffer, side);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

VideoPicture::~VideoPicture() {
    if (!engine::gl::hasCurrentContext()) return;
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (texture != 0) engine::GLStateCache::instance().deleteTexture(texture);
}

void VideoPicture::add(CanvasNode& canvas, const engine::Mat4& matrix) {
    if (valid() && canvas.triangleCount != 0) {
        BoundTarget bound(framebuffer, side);
        engine::Mat4 m = matrix;
        canvas.draw(m, 0);
    }
    // The canvas is emptied even when nothing was drawn; its texture pointer is kept across
    // clear() for the next batch.
    Texture* pattern = canvas.texture;
    canvas.clear();
    canvas.texture = pattern;
}

void VideoPicture::draw(const engine::Mat4& projection, float alpha) {
    if (!valid() || !engine::gl::hasCurrentContext()) return;
    directgl::drawTexturedQuad(shader, texture, projection, alpha, vertices, texCoords);
}
