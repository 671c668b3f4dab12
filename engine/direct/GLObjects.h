#pragma once
// Private to engine/direct: the GL objects and the one textured draw that the module's classes
// share. Textures, programs and buffers are bound through the engine's GLStateCache, so the cache
// still matches GL afterwards. Nothing outside engine/direct includes this header.
//
// Everything needs the GL context current on this thread.
#include <array>
#include <cstdint>

#include "engine/base/Math.h"

namespace engine {
namespace direct {

class Program;

namespace detail {

// Pixel layout of a texture made here: four or three bytes a pixel, rows tightly packed.
enum class Pixels { RGBA, RGB };

// A 2D texture of width x height pixels, clamped at the edges, filtered linearly or to the nearest
// texel both ways. It holds `pixels` (bottom row first, as GL takes them), or undefined contents
// when pixels is null. 0 when GL gives no texture name. Leaves unit 0 without a texture.
unsigned createTexture(int width, int height, bool linear, Pixels layout, const void* pixels);
void deleteTexture(unsigned texture);

// Client-side vertex arrays are read only with the default vertex array object and no array
// buffer bound (pointers set under another object would change that object): binds both to 0 and
// enables exactly the attribute arrays whose location bits are set in `attribs`.
void useClientArrays(uint32_t attribs);

// Draws six corners (x, y) with the matching texture coordinates as two triangles, textured with
// `texture` on unit 0 by `program` (the alpha-texture program of ImageQuad) at matrix `mvp` and
// opacity `alpha`, blended premultiplied over the current frame buffer. Leaves program 0, no
// texture on unit 0, array buffer 0, vertex array object 0 and the attribute arrays disabled.
void drawTexturedQuad(const Program& program, unsigned texture, const Mat4& mvp, float alpha,
                      const std::array<float, 12>& vertices, const std::array<float, 12>& texCoords);

}  // namespace detail
}  // namespace direct
}  // namespace engine
