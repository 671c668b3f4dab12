#pragma once
// Animation players: what an animation box uses to play an action of its animation.
//
// A player has an action id (restarted by setActionID), a sequence id, a play state (stopped,
// playing, paused) and a play type (the action's own loop flag, loop, or once). When an action
// played once reaches its end, the player stops on the last frame and calls its end callback.
#include <functional>

namespace engine {
class Node;
}

namespace cc {

class BaseAniPlayer {
public:
    enum PlayState { kStopped = 0, kPlaying = 1, kPaused = 2 };
    enum PlayType { kByData = 0, kLoop = 1, kOnce = 2 };

    virtual ~BaseAniPlayer() = default;

    // Makes the action current and starts it from its beginning; an unchanged id restarts only
    // when forced.
    virtual void setActionID(int actionId, bool force);
    int getActionID() const { return actionId_; }
    virtual void setSequenceID(int sequenceId);
    int getSequenceID() const { return sequenceId_; }
    // Changes the play state; an unchanged state is applied again only when forced.
    virtual void setPlayState(int state, bool force);
    int getPlayState() const { return playState_; }
    void setPlayType(int type) { playType_ = type; }
    int getPlayType() const { return playType_; }
    // Runs when an action played once ends; the player keeps the callback (clear it to run once).
    void setEndCallback(std::function<void()> callback) { endCallback_ = std::move(callback); }

    virtual void update(float dt) = 0;
    // The node the player animates.
    engine::Node* getAnimationNode() const { return node_; }

protected:
    explicit BaseAniPlayer(engine::Node* node) : node_(node) {}
    // Back to the first frame of the current action and sequence.
    virtual void restart() = 0;
    void notifyEnd();

    engine::Node* node_;  // owned by the animation box
    int actionId_ = 0;
    int sequenceId_ = 0;
    int playState_ = kPlaying;
    int playType_ = kByData;
    std::function<void()> endCallback_;
};

}  // namespace cc
