/*
 * Answers capability questions about the current EGL context and forwards buffer and vertex array
 * calls to GL. The capability queries and vertex array functions go through caps(), which refills
 * a static record when the current context differs from the recorded one. The buffer functions
 * check for a context themselves and work on whatever buffer is bound, so callers bind first.
 */
#include "engine/render/GLSupport.h"

#include <EGL/egl.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace engine {
namespace gl {
namespace {

struct Capabilities {
    EGLContext context = EGL_NO_CONTEXT;
    bool uintIndices = false;
    bool vertexArrays = false;
    bool packedDepthStencil = false;
    int maxTextureSize = 0;
    // These entry points are looked up at run time and called only while vertexArrays is true.
    PFNGLGENVERTEXARRAYSOESPROC genVertexArrays = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bindVertexArray = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC deleteVertexArrays = nullptr;
};

// Matches whole words in the space-separated list. Searching "GL_OES_depth24 GL_OES_depth" for
// GL_OES_depth rejects the first hit, because '2' follows it, and accepts the second. A null list
// counts as no extensions.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t len = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += len) {
        bool startOk = p == list || p[-1] == ' ';
        bool endOk = p[len] == ' ' || p[len] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// The capabilities of the current context, re-read when the current context changes.
const Capabilities& caps() {
    static Capabilities c;
    EGLContext current = eglGetCurrentContext();
    if (current == c.context) return c;
    // Starting from the defaults keeps anything of the previous context from surviving, also when
    // there is no context now.
    c = Capabilities();
    c.context = current;
    if (current == EGL_NO_CONTEXT) return c;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    c.uintIndices = hasExtension(ext, "GL_OES_element_index_uint");
    c.packedDepthStencil = hasExtension(ext, "GL_OES_packed_depth_stencil");
    if (hasExtension(ext, "GL_OES_vertex_array_object")) {
        c.genVertexArrays =
            reinterpret_cast<PFNGLGENVERTEXARRAYSOESPROC>(eglGetProcAddress("glGenVertexArraysOES"));
        c.bindVertexArray =
            reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(eglGetProcAddress("glBindVertexArrayOES"));
        c.deleteVertexArrays = reinterpret_cast<PFNGLDELETEVERTEXARRAYSOESPROC>(
            eglGetProcAddress("glDeleteVertexArraysOES"));
        // All three functions have to resolve, since a partial set could create array objects
        // without a way to bind or delete them.
        c.vertexArrays = c.genVertexArrays && c.bindVertexArray && c.deleteVertexArrays;
    }
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    c.maxTextureSize = size;
    return c;
}

}  // namespace

bool hasCurrentContext() { return eglGetCurrentContext() != EGL_NO_CONTEXT; }
bool supportsUintIndices() { return caps().uintIndices; }
bool supportsVertexArrayObjects() { return caps().vertexArrays; }
bool supportsPackedDepthStencil() { return caps().packedDepthStencil; }
int maxTextureSize() { return caps().maxTextureSize; }

unsigned genBuffer() {
    if (!hasCurrentContext()) return 0;
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    return buffer;
}

void arrayBufferData(size_t bytes, const void* data, bool dynamic) {
    if (!hasCurrentContext()) return;
    // This replaces the whole storage, so ranges passed to arrayBufferSubData later must lie
    // within the size given here.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), data, dynamic ? GL_DYNAMIC_DRAW : GL_STREAM_DRAW);
}

void arrayBufferSubData(size_t offset, size_t bytes, const void* data) {
    if (!hasCurrentContext()) return;
    glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
}

void elementBufferData(size_t bytes, const void* data) {
    if (!hasCurrentContext()) return;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
}

void elementBufferSubData(size_t offset, size_t bytes, const void* data) {
    if (!hasCurrentContext()) return;
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(bytes), data);
}

void genVertexArrays(int count, unsigned* arrays) {
    const Capabilities& c = caps();
    if (c.vertexArrays) {
        c.genVertexArrays(count, arrays);
    } else {
        // 0 names the default vertex array object, so callers get defined values without the
        // extension, and binding them does nothing.
        for (int i = 0; i < count; ++i) arrays[i] = 0;
    }
}

void bindVertexArray(unsigned array) {
    const Capabilities& c = caps();
    if (c.vertexArrays) c.bindVertexArray(array);
}

void deleteVertexArrays(int count, const unsigned* arrays) {
    const Capabilities& c = caps();
    if (c.vertexArrays) c.deleteVertexArrays(count, arrays);
}

}  // namespace gl
}  // namespace engine
