#include "tile/TileVideo.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/RenderTypes.h"

namespace {

// The frame buffer, viewport and scissor test of the caller, put back when this goes away.
class BoundTarget {
public:
    BoundTarget(unsigned framebuffer, int side) {
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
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
    vertices = {0, 0, s, 0, s, s, 0, 0, s, s, 0, s};

    engine::GLStateCache& cache = engine::GLStateCache::instance();
    glGenTextures(1, &texture);
    if (texture == 0) return;
    cache.bindTexture(0, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    cache.bindTexture(0, 0);

    unsigned name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0) return;
    BoundTarget bound(name, side);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::log("VideoPicture: frame buffer of %d x %d incomplete", side, side);
        glDeleteFramebuffers(1, &name);
        return;
    }
    framebuffer = name;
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
    Texture* pattern = canvas.texture;
    canvas.clear();
    canvas.texture = pattern;
}

void VideoPicture::draw(const engine::Mat4& projection, float alpha) {
    if (!valid() || !engine::gl::hasCurrentContext()) return;
    engine::GLStateCache& cache = engine::GLStateCache::instance();
    shader.use();
    shader.setUniformMatrix4(Shader::kMVPMatrix, projection);
    shader.setUniformFloat(Shader::kAlpha, alpha);
    cache.setBlendFunc(engine::BlendFunc::premultiplied());
    cache.bindTexture(0, texture);
    // Client-side arrays: the default vertex array object and no array buffer.
    cache.bindVertexArray(0);
    cache.bindArrayBuffer(0);
    cache.setEnabledVertexAttribs((1u << engine::kAttribPosition) | (1u << engine::kAttribTexCoord));
    glVertexAttribPointer(engine::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glVertexAttribPointer(engine::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    cache.setEnabledVertexAttribs(0);
    cache.bindTexture(0, 0);
    cache.useProgram(0);
}
