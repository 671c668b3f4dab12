#pragma once
// What the current GL context offers, and the extension entry points the engine uses.
// Everything here is safe to call without a current context: queries then answer false / 0 and
// the entry points do nothing. Capabilities are read once per context and remembered.

#include <cstddef>

namespace engine {
namespace gl {

// True when this thread has a current EGL context. The renderer and GL objects check it so that
// the scene graph can run (in unit tests, before the surface exists) without GL.
bool hasCurrentContext();

// GL_OES_element_index_uint: 32-bit indices in glDrawElements.
bool supportsUintIndices();
// GL_OES_vertex_array_object: vertex array objects through the functions below.
bool supportsVertexArrayObjects();
// GL_OES_packed_depth_stencil: one render buffer holding 24-bit depth and 8-bit stencil.
bool supportsPackedDepthStencil();
// Texture side limit of the context (0 without a context).
int maxTextureSize();

// A new GL buffer object (0 without a context or when GL gives none).
unsigned genBuffer();
// Storage of `bytes` for the array buffer bound now (GLStateCache::bindArrayBuffer), holding
// `data` or undefined contents for null; `dynamic` asks for DYNAMIC_DRAW usage, else STREAM_DRAW.
void arrayBufferData(size_t bytes, const void* data, bool dynamic);
// Replaces `bytes` at `offset` of the array buffer bound now.
void arrayBufferSubData(size_t offset, size_t bytes, const void* data);
// The same for the element (index) buffer bound now (GLStateCache::bindElementBuffer), with
// DYNAMIC_DRAW usage.
void elementBufferData(size_t bytes, const void* data);
void elementBufferSubData(size_t offset, size_t bytes, const void* data);
void genVertexArrays(int count, unsigned* arrays);
void bindVertexArray(unsigned array);
void deleteVertexArrays(int count, const unsigned* arrays);

}  // namespace gl
}  // namespace engine
