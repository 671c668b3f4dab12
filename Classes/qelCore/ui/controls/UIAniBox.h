#pragma once
// Control type 0: an animation box. Its animation node (centred in the box) shows the control's
// image, or plays an animation of the scene data through the box's player.
//
// Props: "animation" (name in "Scene/scene.config"), "action" (action id, default 0),
// "loop" (override the action's own loop flag), "playing" (default true).
#include <memory>
#include <string>

#include "qelCore/animation/ClipAniPlayer.h"
#include "qelCore/ui/UIBase.h"

namespace cc {

class UIAniBox : public UIBase {
public:
    using UIBase::UIBase;
    bool init() override;

    // The node the animation plays on (also the node that shows a plain image).
    engine::Node* getAnimationNode() const { return animationNode_; }
    ClipAniPlayer* getAniPlayer() const { return player_.get(); }

    // Plays the named animation of the scene data: action actionId, sequence sequenceId, looping
    // or once, from frame startFrame. The change happens at the next tick when the animation
    // differs from the current one. False when the scene data has no such animation.
    bool setAnimationID(const std::string& animationName, int actionId, int sequenceId, bool loop, int startFrame);
    // Shows a plain image (no animation frames change it afterwards).
    void setImage(const std::string& image);
    const std::string& getImage() const { return image_; }

    void setContentSize(const engine::Size& size) override;

protected:
    ~UIAniBox() override;
    void update(float dt) override;

    engine::Node* animationNode_ = nullptr;
    std::unique_ptr<ClipAniPlayer> player_;
    std::string image_;
};

}  // namespace cc
