#pragma once
// GL objects and the one draw that the direct-GL helpers (Texture, VideoPicture, OffscreenFrame)
// share. Textures and programs are bound through the engine's GLStateCache, so the cache still
// matches GL afterwards; frame buffers are bound directly and the previous binding put back.
// Everything needs the GL context current on this thread.
#include <GLES2/gl2.h>

#include <array>

#include "engine/base/Math.h"

class Shader;

namespace directgl {

// A 2D texture of width x height pixels, clamped at the edges, filtered with `filter` (GL_LINEAR
// or GL_NEAREST) both ways. It holds `pixels` (rows tightly packed, one byte a component, in
// `format`: GL_RGBA or GL_RGB), or undefined contents when pixels is null. 0 when GL gives no
// texture name. Leaves unit 0 without a texture.
unsigned createTexture(int width, int height, GLenum filter, GLenum format, const void* pixels);

// Runs fn with the frame buffer bound, the previous binding put back afterwards.
template <class Fn>
void withFramebuffer(unsigned framebuffer, Fn fn) {
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fn();
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

// A frame buffer drawing into `texture` (width x height, for the log line). 0 when GL gives no
// name or the frame buffer is incomplete; the latter is logged as "<owner>: frame buffer of
// <width> x <height> incomplete".
unsigned createFramebuffer(unsigned texture, int width, int height, const char* owner);

// Draws six corners (x, y) with the matching texture coordinates as two triangles, textured with
// `texture` on unit 0 by `shader` (the alpha-texture program of Texture) at matrix `mvp` and
// opacity `alpha`, blended premultiplied over the current frame buffer. Leaves program 0, no
// texture on unit 0, array buffer 0, vertex array object 0 and the attribute arrays disabled.
void drawTexturedQuad(const Shader& shader, unsigned texture, const engine::Mat4& mvp, float alpha,
                      const std::array<float, 12>& vertices, const std::array<float, 12>& texCoords);

}  // namespace directgl
