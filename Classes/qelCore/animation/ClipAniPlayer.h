#pragma once
// The frame player of the animation boxes: plays an action of an animation from the scene data
// on the box's animation node, one frame after another.
#include <memory>

#include "engine/base/Math.h"
#include "qelCore/animation/AnimationData.h"
#include "qelCore/animation/BaseAniPlayer.h"
#include "qelCore/base/NullClass.h"

namespace cc {

class ClipAniPlayer : public BaseAniPlayer {
public:
    // node: the animation node (not owned); home: its position when no frame offset applies.
    ClipAniPlayer(engine::Node* node, engine::Vec2 home);

    // Installs animation data at once and restarts the current action.
    void setAnimationData(AnimationDataPtr data);
    const AnimationDataPtr& getAnimationData() const { return data_; }
    int getAnimationNumber() const { return animationNumber_; }

    // Shows what the record names. When that animation differs from the current data, the change
    // happens at the next tick (installs the data, records the number, then sets the action id
    // with a restart, the sequence id, the play state and the play type, and rebuilds the frame);
    // otherwise it applies at once. Unknown animation numbers change nothing.
    void resetAnimation(const AnimationID& id);
    // The same with the animation data given directly (animations looked up by name).
    void resetAnimation(const AnimationID& id, AnimationDataPtr data);

    void setStartFrame(int frame) { startFrame_ = frame < 0 ? 0 : frame; }
    void setHome(engine::Vec2 home) { home_ = home; }

    void update(float dt) override;
    int getFrameIndex() const { return frame_; }
    const AnimationFrame* currentFrame() const;
    const AnimationAction* currentAction() const;
    // Called with each frame shown (the box shows its image).
    void setFrameCallback(std::function<void(const AnimationFrame&)> fn) { frameCallback_ = std::move(fn); }

protected:
    void restart() override;

private:
    const AnimationSequence* currentSequence() const;
    void applyFrame();
    void apply(const AnimationID& id, AnimationDataPtr data);
    bool looping() const;

    AnimationDataPtr data_;
    int animationNumber_ = -1;
    int startFrame_ = 0;
    int frame_ = 0;
    float elapsed_ = 0;
    engine::Vec2 home_;
    std::function<void(const AnimationFrame&)> frameCallback_;
    LifeToken token_ = std::make_shared<NullClass>();
};

}  // namespace cc
