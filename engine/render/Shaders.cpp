/*
 * Holds the GLSL text of the built-in vertex and fragment stages. A vertex stage places the vertex
 * with u_MVPMatrix and passes colour, texture coordinate or both on through v_color and
 * v_texCoord. A pair links only when the vertex stage declares the varyings its fragment stage
 * reads, with the same types, so change both sides together.
 */
#include "engine/render/Shaders.h"

namespace engine {
namespace shaders {

const char* const positionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
uniform vec4 u_tint;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color * u_tint;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureColorFrag = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const positionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
uniform vec4 u_tint;
varying lowp vec4 v_color;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color * u_tint;
}
)";

const char* const positionColorFrag = R"(
varying lowp vec4 v_color;
void main() {
    gl_FragColor = v_color;
}
)";

// Reads neither a_color nor u_tint, so vertex colours and a buffer's tint have no effect here, and
// a fragment stage that reads v_color cannot be paired with it.
const char* const positionTextureVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureFrag = R"(
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

const char* const positionTextureAlphaTestFrag = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaValue) discard;
    gl_FragColor = v_color * texel;
}
)";

const char* const labelTextureColorFrag = R"(
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

}  // namespace shaders
}  // namespace engine
