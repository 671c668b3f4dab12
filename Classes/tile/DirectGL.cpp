/*
 * Creates textures and frame buffers and draws a textured quad for the direct-GL helpers. A name
 * from createTexture can be given to createFramebuffer as its colour attachment, and
 * drawTexturedQuad then draws into whichever frame buffer is bound. Both creators return 0 on
 * failure, and the names they return are the caller's to delete.
 */
#include "tile/DirectGL.h"

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/RenderTypes.h"
#include "tile/Shader.h"

namespace directgl {

unsigned createTexture(int width, int height, GLenum filter, GLenum format, const void* pixels) {
    engine::GLStateCache& cache = engine::GLStateCache::instance();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    if (texture == 0) return 0;
    cache.bindTexture(0, texture);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL assumes rows padded to 4 bytes by default: an RGB row 3 pixels wide has 9 bytes but would
    // be read as 12, skewing the image.
    if (pixels) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    cache.bindTexture(0, 0);
    return texture;
}

unsigned createFramebuffer(unsigned texture, int width, int height, const char* owner) {
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    if (name == 0) return 0;
    bool complete = false;
    // The status check applies to the bound frame buffer, so it runs inside the callback and hands
    // its result out through the captured flag.
    withFramebuffer(name, [&] {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    });
    if (!complete) {
        engine::log("%s: frame buffer of %d x %d incomplete", owner, width, height);
        // By now the previous binding is back, so the deleted name is not the one just bound here.
        // The texture is left to the caller.
        glDeleteFramebuffers(1, &name);
        return 0;
    }
    return name;
}

void drawTexturedQuad(const Shader& shader, unsigned texture, const engine::Mat4& mvp, float alpha,
                      const std::array<float, 12>& vertices, const std::array<float, 12>& texCoords) {
    engine::GLStateCache& cache = engine::GLStateCache::instance();
    shader.use();
    shader.setUniformMatrix4(Shader::kMVPMatrix, mvp);
    shader.setUniformFloat(Shader::kAlpha, alpha);
    cache.setBlendFunc(engine::BlendFunc::premultiplied());
    cache.bindTexture(0, texture);
    // Client-side arrays are read only with the default vertex array object and no array buffer
    // bound; pointers set under another object would also change that object.
    cache.bindVertexArray(0);
    cache.bindArrayBuffer(0);
    cache.setEnabledVertexAttribs((1u << engine::kAttribPosition) | (1u << engine::kAttribTexCoord));
    glVertexAttribPointer(engine::kAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, vertices.data());
    glVertexAttribPointer(engine::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, 0, texCoords.data());
    // The vertex data is read during this call, so both arrays need to live only until the
    // function returns.
    glDrawArrays(GL_TRIANGLES, 0, 6);
    cache.setEnabledVertexAttribs(0);
    cache.bindTexture(0, 0);
    cache.useProgram(0);
}

}  // namespace directgl
