#include "tile/Texture.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/Color.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "tile/DirectGL.h"
#include "tile/Shader.h"

const char* const Texture::kVertexSource =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform float u_alpha;\n"
    "varying vec2 v_texCoord;\n"
    "varying float v_alpha;\n"
    "void main() {\n"
    "    gl_Position = u_MVPMatrix * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "    v_alpha = u_alpha;\n"
    "}\n";

const char* const Texture::kFragmentSource =
    "varying vec2 v_texCoord;\n"
    "varying float v_alpha;\n"
    "void main() {\n"
    "    gl_FragColor = v_alpha * texture2D(u_Texture0, v_texCoord);\n"
    "}\n";

namespace {

// GL upload format of each decoded image format (always one byte per component).
GLenum uploadFormat(engine::Image::Format format) {
    switch (format) {
        case engine::Image::Format::RGBA8: return GL_RGBA;
        case engine::Image::Format::RGB8: return GL_RGB;
    }
    return GL_RGBA;
}

}  // namespace

Texture::Texture(const std::string& imagePath)
    : shader(new Shader()), texCoords{0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0} {
    if (!engine::gl::hasCurrentContext()) return;
    shader->init(kVertexSource, kFragmentSource);

    engine::Image image;
    if (!image.initWithImageFile(imagePath)) return;
    int maxSize = engine::gl::maxTextureSize();
    if (image.width() > maxSize || image.height() > maxSize) return;

    // Premultiplied like the engine's own textures.
    const std::vector<uint8_t> pixels = engine::premultipliedPixels(image);

    textureId = directgl::createTexture(image.width(), image.height(), GL_LINEAR, uploadFormat(image.format()),
                                        pixels.data());
    if (textureId == 0) return;
    width = image.width();
    height = image.height();
}

Texture::~Texture() {
    if (textureId != 0 && engine::gl::hasCurrentContext()) {
        engine::GLStateCache::instance().deleteTexture(textureId);
    }
    textureId = 0;
}

void Texture::draw(const engine::Mat4& matrix) {
    if (!shader || shader->program == 0 || textureId == 0 || !engine::gl::hasCurrentContext()) return;
    engine::Mat4 mvp = matrix * engine::Mat4::translation(x, y, 0);

    directgl::drawTexturedQuad(*shader, textureId, mvp, alpha, vertices, texCoords);
}
