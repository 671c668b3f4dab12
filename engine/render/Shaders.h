#pragma once
// Sources of the engine's built-in programs. Custom programs may reuse a stage: the game pairs
// positionTextureColorVert with its own fragment source.
//
// Vertex stages take "a_position", "a_color", "a_texCoord" and "u_MVPMatrix"; the textured
// ones multiply the vertex colour by "u_tint" (white unless a draw tints a whole buffer).
// Fragment stages sample "u_texture" (unit 0). A default float precision is put in front of every
// fragment source that has no #version line, so sources need not declare one.
namespace engine {
namespace shaders {

extern const char* const positionTextureColorVert;
extern const char* const positionTextureColorFrag;
extern const char* const positionColorVert;
extern const char* const positionColorFrag;
extern const char* const positionTextureVert;
extern const char* const positionTextureFrag;
// Discards texels whose alpha is at most "u_alphaValue" (stencil masks of clipping nodes).
extern const char* const positionTextureAlphaTestFrag;
// Alpha from the texture, colour from the vertex (glyph textures in A8).
extern const char* const labelTextureColorFrag;

}  // namespace shaders
}  // namespace engine
