#include "engine/render/StencilClip.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Stencil bit of the clipping node being drawn, -1 outside any; walked at draw time, since the
// three commands of each node run in queue order.
int g_layer = -1;

}  // namespace

void StencilClip::beforeStencil(bool inverted) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    layer_ = ++g_layer;
    clipping_ = layer_ < bits && layer_ < 8;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    for (int i = 0; i < 4; ++i) colorMask_[i] = colorMask[i] == GL_TRUE;
    if (!clipping_) {
        static bool warned = false;
        if (!warned) {
            log("ClippingNode: no stencil bit left (%d bits); drawing unclipped", int(bits));
            warned = true;
        }
        // The stencil node must not show in colour.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    enabled_ = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask_);
    glGetIntegerv(GL_STENCIL_FUNC, &func_);
    glGetIntegerv(GL_STENCIL_REF, &ref_);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask_);
    glGetIntegerv(GL_STENCIL_FAIL, &fail_);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail_);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &depthPass_);
    GLboolean depthWriteMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);
    depthWriteMask_ = depthWriteMask == GL_TRUE;

    GLuint mask = 1u << layer_;
    glEnable(GL_STENCIL_TEST);
    glStencilMask(mask);
    // This node's bit starts as "drawable" when inverted, "hidden" otherwise.
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The stencil's fragments never reach the colour buffer; they set (or, inverted, clear) the bit.
    glDepthMask(GL_FALSE);
    glStencilFunc(GL_NEVER, GLint(mask), mask);
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void StencilClip::afterStencil() {
    if (!clipping_) {
        glColorMask(colorMask_[0], colorMask_[1], colorMask_[2], colorMask_[3]);
        return;
    }
    glDepthMask(depthWriteMask_ ? GL_TRUE : GL_FALSE);
    // Children draw where this bit and every outer clipping node's bit are set.
    GLuint mask = 1u << layer_;
    GLuint upToHere = mask | (mask - 1);
    glStencilFunc(GL_EQUAL, GLint(upToHere), upToHere);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void StencilClip::afterChildren() {
    --g_layer;
    if (!clipping_) return;
    glStencilFunc(GLenum(func_), ref_, GLuint(valueMask_));
    glStencilOp(GLenum(fail_), GLenum(depthFail_), GLenum(depthPass_));
    glStencilMask(GLuint(writeMask_));
    if (!enabled_) glDisable(GL_STENCIL_TEST);
}

}  // namespace engine
