/*
 * Loads an image file into a texture once and draws it as two triangles on request. The
 * constructor builds the program, decodes, premultiplies and uploads; draw adds the quad's offset
 * to the matrix and passes everything to drawTexturedQuad. A failure in the constructor leaves the
 * program or textureId at 0, and draw tests both.
 */
#include "engine/direct/ImageQuad.h"

#include <vector>

#include "engine/direct/GLObjects.h"
#include "engine/direct/Program.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace direct {

// u_MVPMatrix is not declared here because Program puts its declaration in front; u_alpha is not
// among those, so it is.
const char* const ImageQuad::kVertexSource =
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

// Colour and alpha are scaled together, as premultiplied blending needs. At opacity 0.5 an opaque
// red texel becomes (0.5, 0, 0, 0.5), and half of the background remains.
const char* const ImageQuad::kFragmentSource =
    "varying vec2 v_texCoord;\n"
    "varying float v_alpha;\n"
    "void main() {\n"
    "    gl_FragColor = v_alpha * texture2D(u_Texture0, v_texCoord);\n"
    "}\n";

ImageQuad::ImageQuad(const std::string& imagePath)
    : shader(new Program()), texCoords{0, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0} {
    if (!gl::hasCurrentContext()) return;
    shader->init(kVertexSource, kFragmentSource);

    Image image;
    if (!image.initWithImageFile(imagePath)) return;
    const int maxSize = gl::maxTextureSize();
    if (image.width() > maxSize || image.height() > maxSize) return;

    // Premultiplied like the engine's own textures.
    const std::vector<uint8_t> pixels = premultipliedPixels(image);
    const detail::Pixels layout = image.format() == Image::Format::RGB8 ? detail::Pixels::RGB : detail::Pixels::RGBA;
    textureId = detail::createTexture(image.width(), image.height(), true, layout, pixels.data());
    if (textureId == 0) return;
    // The size is set last, so a failed load keeps 0 x 0.
    width = image.width();
    height = image.height();
}

ImageQuad::~ImageQuad() {
    if (gl::hasCurrentContext()) detail::deleteTexture(textureId);
    textureId = 0;
}

void ImageQuad::draw(const Mat4& matrix) {
    if (!shader || shader->program == 0 || textureId == 0 || !gl::hasCurrentContext()) return;
    const Mat4 mvp = matrix * Mat4::translation(x, y, 0);
    detail::drawTexturedQuad(*shader, textureId, mvp, alpha, vertices, texCoords);
}

}  // namespace direct
}  // namespace engine
