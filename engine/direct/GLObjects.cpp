/*
 * Makes and deletes textures and issues a textured draw straight from client memory. Bindings,
 * blending and the enabled arrays are changed through GLStateCache, while texture parameters,
 * uploads and attribute pointers are plain GL calls. A draw selects the program before setting its
 * uniforms, since those go to the program in use.
 */
#include "engine/direct/GLObjects.h"

#include <GLES2/gl2.h>

#include "engine/direct/Program.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTypes.h"

namespace engine {
namespace direct {
namespace detail {

unsigned createTexture(int width, int height, bool linear, Pixels layout, const void* pixels) {
    GLStateCache& cache = GLStateCache::instance();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return 0;
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // One value serves as internal format and as format, because GL ES 2.0 requires the two to
    // match.
    const GLenum format = layout == Pixels::RGB ? GL_RGB : GL_RGBA;
    cache.bindTexture(0, texture);
    // GL's default minifying filter expects mipmaps, and this texture has level 0 only. Clamping
    // is what lets GL ES 2.0 sample sizes that are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // RGB rows may not be multiples of 4 bytes: 3 pixels take 9, and the default alignment would
    // step 12.
    if (pixels) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    cache.bindTexture(0, 0);
    return texture;
}

void deleteTexture(unsigned texture) {
    if (texture != 0) GLStateCache::instance().deleteTexture(texture);
}

void useClientArrays(uint32_t attribs) {
    GLStateCache& cache = GLStateCache::instance();
    cache.bindVertexArray(0);
    cache.bindArrayBuffer(0);
    cache.setEnabledVertexAttribs(attribs);
}

void drawTexturedQuad(const Program& program, unsigned texture, const Mat4& mvp, float alpha,
                      const std::array<float, 12>& vertices, const std::array<float, 12>& texCoords) {
    GLStateCache& cache = GLStateCache::instance();
    program.use();
    program.setUniformMatrix4(Program::kMVPMatrix, mvp);
    program.setUniformFloat(Program::kAlpha, alpha);
    cache.setBlendFunc(BlendFunc::premultiplied());
    cache.bindTexture(0, texture);
    useClientArrays((1u << kAttribPosition) | (1u << kAttribTexCoord));
    // GL reads both arrays during glDrawArrays, so they must live until then. Twelve floats at two
    // a corner give the six vertices drawn.
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    glDrawArrays(GL_TRIANGLES, 0, 6);
    cache.setEnabledVertexAttribs(0);
    cache.bindTexture(0, 0);
    cache.useProgram(0);
}

}  // namespace detail
}  // namespace direct
}  // namespace engine
