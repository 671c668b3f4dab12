#pragma once
// Frame animations of the animation boxes, as "Scene/scene.config" describes them.
//
// An animation (by number and by name) holds actions by id; an action holds one or more
// sequences; a sequence is a list of frames. A frame shows an image for a duration with an
// offset, scale, rotation and opacity applied to the box's animation node.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace cc {

struct AnimationFrame {
    std::string image;
    float duration = 0.1f;
    engine::Vec2 offset;
    engine::Vec2 scale{1, 1};
    float rotation = 0;
    int opacity = 255;
};

struct AnimationSequence {
    std::vector<AnimationFrame> frames;
};

struct AnimationAction {
    int id = 0;
    bool loop = true;
    std::vector<AnimationSequence> sequences;
};

struct AnimationData {
    int id = 0;
    std::string name;
    engine::Size size;
    std::vector<AnimationAction> actions;

    const AnimationAction* findAction(int actionId) const {
        for (const auto& a : actions)
            if (a.id == actionId) return &a;
        return nullptr;
    }
};

using AnimationDataPtr = std::shared_ptr<const AnimationData>;

// What a player is told to show: the record that ClipAniPlayer::resetAnimation takes.
struct AnimationID {
    int animation = 0;  // animation number in the scene data
    int action = 0;     // action id inside it
    int sequence = 0;   // sequence inside the action
    int reserved = 0;
    int playState = 1;  // BaseAniPlayer::PlayState
    int playType = 0;   // BaseAniPlayer::PlayType
};

}  // namespace cc
