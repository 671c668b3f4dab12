#pragma once
// One image as a textured quad with an opacity, drawn with direct GL into whatever frame buffer
// and viewport are current (the logo of the timelapse video, and the pattern a Canvas lays over
// its shapes). Not an engine node: the owner creates it, fills `vertices`, sets `alpha`, calls
// draw with a matrix each frame and deletes it. The picture scenes know it as `Texture`.
//
//   engine::direct::ImageQuad logo("logo.png");    // asset names resolve through FileUtils
//   float w = float(logo.width), h = float(logo.height);
//   logo.vertices = {0, 0, w, 0, w, h, 0, 0, w, h, 0, h};
//   logo.alpha = 1;
//   logo.draw(projection);                         // projection itself is not changed
//
// The texture holds premultiplied alpha, like every engine texture made from an image, and draw
// blends with ONE, ONE_MINUS_SRC_ALPHA, so "alpha" fades the whole image evenly over what is
// already in the frame buffer.
//
// GL state: every bind goes through the engine's GLStateCache, so the cache still matches GL when
// draw returns and the engine needs no invalidate() after it. draw leaves program 0, no texture on
// unit 0, array buffer 0, vertex array object 0 and the attribute arrays disabled; blending stays
// on with ONE, ONE_MINUS_SRC_ALPHA (recorded in the cache). The attribute pointers of locations 0
// and 2 are left pointing at this object's arrays; the engine sets its own before each draw.
//
// An image that cannot be decoded (or is larger than GL allows) gives width = height = 0 and
// textureId 0; such a texture draws nothing, and so does one whose program did not build.
// Needs the GL context current on this thread for construction, draw and destruction.
#include <array>
#include <memory>
#include <string>

#include "engine/base/Math.h"

namespace engine {
namespace direct {

class Program;

class ImageQuad {
public:
    // Sources of the alpha-texture program: position = "u_MVPMatrix" x "a_position", output =
    // "u_alpha" x texel of "u_Texture0".
    static const char* const kVertexSource;
    static const char* const kFragmentSource;

    explicit ImageQuad(const std::string& imagePath);
    ~ImageQuad();
    ImageQuad(const ImageQuad&) = delete;
    ImageQuad& operator=(const ImageQuad&) = delete;

    // Draws the six vertices as two triangles with matrix x translation(x, y); the caller's
    // matrix is not changed.
    void draw(const engine::Mat4& matrix);

    std::unique_ptr<Program> shader;
    unsigned textureId = 0;
    int width = 0, height = 0;   // image pixels
    float x = 0, y = 0;          // translation applied by draw
    float alpha = 0;             // opacity; 0 keeps the quad invisible until the owner sets it
    // Two triangles whose first corner is the image's bottom-left:
    // (0, 1), (1, 1), (1, 0), (0, 1), (1, 0), (0, 0).
    std::array<float, 12> texCoords;
    // The six matching corners (x, y), filled by the owner; all zero (nothing drawn) until then.
    std::array<float, 12> vertices{};
};

}  // namespace direct
}  // namespace engine
