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

}  // namespace

// The stencil state in force before the node's stencil is drawn, put back after its children.
// The node's three custom commands of a frame run one after another, so one saved state per node
// serves every frame without an allocation.
struct ClippingNode::StencilState {
    bool clipping = false;  // false: no stencil bit left, children are drawn unclipped
    GLboolean enabled = GL_FALSE;
    GLint writeMask = 0, func = GL_ALWAYS, ref = 0, valueMask = 0, fail = GL_KEEP, depthFail = GL_KEEP,
          depthPass = GL_KEEP;
    GLboolean depthWriteMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    int layer = 0;

    void beforeStencil(bool inverted);
    void afterStencil();
    void afterChildren();
};

void ClippingNode::StencilState::beforeStencil(bool inverted) {
    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    layer = ++g_layer;
    clipping = layer < bits && layer < 8;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    if (!clipping) {
        static bool warned = false;
        if (!warned) {
            log("ClippingNode: no stencil bit left (%d bits); drawing unclipped", int(bits));
            warned = true;
        }
        // The stencil node must not show in colour.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        return;
    }
    enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    glGetIntegerv(GL_STENCIL_FUNC, &func);
    glGetIntegerv(GL_STENCIL_REF, &ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &valueMask);
    glGetIntegerv(GL_STENCIL_FAIL, &fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &depthPass);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWriteMask);

    GLuint mask = 1u << layer;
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

void ClippingNode::StencilState::afterStencil() {
    if (!clipping) {
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        return;
    }
    glDepthMask(depthWriteMask);
    // Children draw where this bit and every outer clipping node's bit are set.
    GLuint mask = 1u << layer;
    GLuint upToHere = mask | (mask - 1);
    glStencilFunc(GL_EQUAL, GLint(upToHere), upToHere);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void ClippingNode::StencilState::afterChildren() {
    --g_layer;
    if (!clipping) return;
    glStencilFunc(GLenum(func), ref, GLuint(valueMask));
    glStencilOp(GLenum(fail), GLenum(depthFail), GLenum(depthPass));
    glStencilMask(GLuint(writeMask));
    if (!enabled) glDisable(GL_STENCIL_TEST);
}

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
    if (!stencilState_) stencilState_ = std::make_unique<StencilState>();
    // The commands are drawn while the scene still holds the node, so they may point at its state.
    StencilState* state = stencilState_.get();
    bool inverted = inverted_;
    renderer->addCustom([state, inverted] { state->beforeStencil(inverted); });
    if (alphaThreshold_ < 1.0f && alphaTestState_) applyAlphaTest(stencil_.get());
    stencil_->visit(renderer, modelViewTransform_, flags);
    renderer->addCustom([state] { state->afterStencil(); });

    sortAllChildren();
    visitChildren(renderer, modelViewTransform_, flags, true);
    draw(renderer, modelViewTransform_, flags);
    visitChildren(renderer, modelViewTransform_, flags, false);
    renderer->addCustom([state] { state->afterChildren(); });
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
