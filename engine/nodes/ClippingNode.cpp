/*
 * Clips children to a stencil node by queueing state changes around ordinary visits. The order in
 * the queue is what makes it work: prepare the stencil, draw the stencil node, switch to testing,
 * draw the children, restore. The stencil is not among the children, so the scene events are
 * forwarded to it by hand.
 */
#include "engine/nodes/ClippingNode.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/StencilClip.h"

namespace engine {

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
    // The old stencil must leave the scene while the reference still holds it; the assignment
    // below may release it.
    if (stencil_ && isRunning()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    // This node has already entered, so the new stencil gets both enter events at once instead of
    // waiting for the node's own.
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

// Walks the whole subtree at each visit, so sprites added to the stencil later are caught too. The
// comparison skips nodes that already use the state.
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
        // With nothing in the stencil, the inverted area is everything, so a plain visit gives the
        // right picture without touching the stencil buffer.
        if (inverted_) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    if (!stencilState_) stencilState_ = std::make_unique<StencilClip>();
    // The commands are drawn while the scene still holds the node, so they may point at its state.
    StencilClip* state = stencilState_.get();
    // Copied into the command, so a later setInverted does not affect a frame already queued.
    bool inverted = inverted_;
    renderer->addCustom([state, inverted] { state->beforeStencil(inverted); });
    if (alphaThreshold_ < 1.0f && alphaTestState_) applyAlphaTest(stencil_.get());
    stencil_->visit(renderer, modelViewTransform_, flags);
    // Must be queued between the stencil's commands and the children's, or the children would be
    // drawn under the stencil-writing state.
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

// Exits run in the reverse order of enters: the stencil enters after the node and leaves before
// it.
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
