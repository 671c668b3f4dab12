#pragma once
// Remembers the GL state the engine set last so that redundant binds are skipped. Every engine
// binding of textures, programs, buffers, blending and vertex attribute arrays goes through it;
// code that calls GL directly (custom commands, the game's drawing helpers) leaves it stale, so
// the renderer calls invalidate() after such code and at the start of every pass, and the next
// call of each kind reaches GL again.
//
// One cache per process: the engine has one GL context, used on the engine thread only.
#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

class GLStateCache {
public:
    static constexpr int kTextureUnits = 8;
    static constexpr int kVertexAttribs = 8;

    static GLStateCache& instance();

    // GL_TEXTURE_2D on the given unit (also makes that unit active).
    void bindTexture(int unit, unsigned texture);
    // Deletes the texture and forgets it wherever it was bound (GL may reuse the name).
    void deleteTexture(unsigned texture);

    void useProgram(unsigned program);
    void deleteProgram(unsigned program);

    // BlendFunc::disabled() (ONE, ZERO) turns blending off; anything else turns it on with the func.
    void setBlendFunc(const BlendFunc& blend);

    void bindArrayBuffer(unsigned buffer);
    void bindElementBuffer(unsigned buffer);
    void deleteBuffer(unsigned buffer);

    // Enables exactly the vertex attribute arrays whose bits are set (bit i = location i).
    void setEnabledVertexAttribs(uint32_t mask);

    // Vertex array object (GL_OES_vertex_array_object); 0 is the default one. A no-op without
    // the extension.
    void bindVertexArray(unsigned array);

    // Forgets everything: the next call of every kind goes to GL.
    void invalidate();

private:
    GLStateCache() { invalidate(); }

    // kUnknown never equals a real GL name or enum, so a forgotten value always mismatches.
    static constexpr uint32_t kUnknown = 0xFFFFFFFFu;

    int activeUnit_ = -1;
    uint32_t textures_[kTextureUnits];
    uint32_t program_ = kUnknown;
    int blendEnabled_ = -1;  // -1 unknown, 0 off, 1 on
    BlendFunc blend_;
    bool blendKnown_ = false;
    uint32_t arrayBuffer_ = kUnknown;
    uint32_t elementBuffer_ = kUnknown;
    uint32_t attribs_ = 0;
    bool attribsKnown_ = false;
    uint32_t vertexArray_ = kUnknown;
};

}  // namespace engine
