#pragma once
// Draws its children only where its stencil node draws (or, inverted, only where it does not),
// using one bit of the stencil buffer per level of nested clipping nodes (8 with an 8-bit buffer).
//
// The stencil node is drawn into the stencil buffer only, never in colour. With an alpha threshold
// below 1, the stencil's sprites (and sprite batches) are drawn with the alpha-test program, so
// only their texels with alpha above the threshold count; at 1 (the default) every fragment the
// stencil draws counts. A clipping node without a (visible) stencil shows nothing, or everything
// when inverted. Without stencil bits, or past the last bit, the children are drawn unclipped.
#include <memory>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"
#include "engine/render/GLProgramState.h"

namespace engine {

class StencilClip;

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold);
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    // The stencil follows the node into and out of the running scene.
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    ClippingNode() = default;

protected:
    ~ClippingNode() override;

private:
    void applyAlphaTest(Node* node);

    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
    RefPtr<GLProgramState> alphaTestState_;
    std::unique_ptr<StencilClip> stencilState_;  // saved GL stencil state while its commands draw
};

}  // namespace engine
