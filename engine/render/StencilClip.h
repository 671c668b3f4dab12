#pragma once
// The stencil state of one clipping node while its commands draw: one bit of the stencil buffer
// per level of nested clipping (8 with an 8-bit buffer). The node queues three custom commands a
// frame, run one after another in queue order:
//
//   clip.beforeStencil(inverted);   // the stencil node's fragments set (or clear) this level's bit
//   ... the stencil node draws ...
//   clip.afterStencil();            // children draw where this and every outer level's bit is set
//   ... the children draw ...
//   clip.afterChildren();           // the stencil state of before is back
//
// Without stencil bits, or past the last bit, the stencil node draws nowhere (colour writes off)
// and the children draw unclipped; that is logged once.
namespace engine {

class StencilClip {
public:
    void beforeStencil(bool inverted);
    void afterStencil();
    void afterChildren();

private:
    bool clipping_ = false;  // false: no stencil bit left, children are drawn unclipped
    int layer_ = 0;
    // The GL stencil state in force before, put back after the children.
    bool enabled_ = false;
    int writeMask_ = 0, func_ = 0, ref_ = 0, valueMask_ = 0, fail_ = 0, depthFail_ = 0, depthPass_ = 0;
    bool depthWriteMask_ = true;
    bool colorMask_[4] = {true, true, true, true};
};

}  // namespace engine
