#include "engine/nodes/ClippingNode.h"

#include <GLES2/gl2.h>

#include <memory>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Stencil bit of the clipping node being drawn, -1 outside any; walked at draw time, since the
// three commands of each node run in queue order.
int g_layer = -1;

// The stencil state in force before a clipping node, put back after its children.
struct StencilState {
    bool clipping = false;  // false: no stencil bit left, children are drawn unclipped
    GLboolean enabled = GL_FALSE;
    GLint writeMask = 0, func = GL_ALWAYS, ref = 0, valueMask = 0, fail = GL_KEEP, depthFail = GL_KEEP,
          depthPass = GL_KEEP;
    GLboolean depthWriteMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    int layer = 0;
};

void beforeStencil(StencilState& s, bool inverted) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    s.layer = ++g_layer;
    s.clipping = s.layer < bits && s.layer < 8;
    glGetBooleanv(GL_COLOR_WRITEMASK, s.colorMask);
    if (!s.clipping) {
        static bool warned = false;
        if (!warned) {
            log("ClippingNode: no stencil bit left (%d bits); drawing unclipped", int(bits));
            warned = true;
        }
        // The stencil node must not show in colour.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    s.enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &s.writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &s.func);
    glGetIntegerv(GL_STENCIL_REF, &s.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &s.valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &s.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &s.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &s.depthPass);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthWriteMask);

    GLuint mask = 1u << s.layer;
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

void afterStencil(StencilState& s) {
    if (!s.clipping) {
        glColorMask(s.colorMask[0], s.colorMask[1], s.colorMask[2], s.colorMask[3]);
        return;
    }
    glDepthMask(s.depthWriteMask);
    // Children draw where this bit and every outer clipping node's bit are set.
    GLuint mask = 1u << s.layer;
    GLuint upToHere = mask | (mask - 1);
    glStencilFunc(GL_EQUAL, GLint(upToHere), upToHere);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void afterChildren(StencilState& s) {
    --g_layer;
    if (!s.clipping) return;
    glStencilFunc(GLenum(s.func), s.ref, GLuint(s.valueMask));
    glStencilOp(GLenum(s.fail), GLenum(s.depthFail), GLenum(s.depthPass));
    glStencilMask(GLuint(s.writeMask));
    if (!s.enabled) glDisable(GL_STENCIL_TEST);
}

}  // namespace

ClippingNode* ClippingNode::create() { return createWithInit<ClippingNode>(); }

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = createWithInit<ClippingNode>();
    if (node) node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() { return Node::init(); }

ClippingNode::~ClippingNode() = default;

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && isRunning()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold) {
    alphaThreshold_ = threshold;
    if (threshold < 1.0f) {
        if (!alphaTestState_) {
            alphaTestState_ = GLProgramState::createWithProgramName(ProgramName::PositionTextureAlphaTest);
        }
        if (alphaTestState_) alphaTestState_->setUniformFloat("u_alphaValue", threshold);
    }
}

void ClippingNode::applyAlphaTest(Node* node) {
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (sprite->getGLProgramState() != alphaTestState_.get()) sprite->setGLProgramState(alphaTestState_.get());
    } else if (auto* batch = dynamic_cast<SpriteBatchNode*>(node)) {
        if (batch->getGLProgramState() != alphaTestState_.get()) batch->setGLProgramState(alphaTestState_.get());
    }
    for (Node* child : node->getChildren()) applyAlphaTest(child);
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible() || !renderer) return;
    if (!stencil_ || !stencil_->isVisible()) {
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    auto state = std::make_shared<StencilState>();
    bool inverted = inverted_;
    renderer->addCustom([state, inverted] { beforeStencil(*state, inverted); });
    if (alphaThreshold_ < 1.0f && alphaTestState_) applyAlphaTest(stencil_.get());
    stencil_->visit(renderer, modelViewTransform_, flags);
    renderer->addCustom([state] { afterStencil(*state); });

    sortAllChildren();
    visitChildren(renderer, modelViewTransform_, flags, true);
    draw(renderer, modelViewTransform_, flags);
    visitChildren(renderer, modelViewTransform_, flags, false);
    renderer->addCustom([state] { afterChildren(*state); });
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

}  // namespace engine
