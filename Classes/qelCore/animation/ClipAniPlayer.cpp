/*
 * Plays a sequence of frames by elapsed time and writes the frame on show to the node. Only ids
 * and a frame index are kept, and the action, sequence and frame are looked up from them on each
 * use, so new data leaves no stale pointers behind. update moves the index on, while
 * setAnimationData and apply swap the data and call restart; both paths end in applyFrame.
 */
#include "qelCore/animation/ClipAniPlayer.h"

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "qelCore/data/SceneCommonDataManager.h"

namespace cc {

ClipAniPlayer::ClipAniPlayer(engine::Node* node, engine::Vec2 home) : BaseAniPlayer(node), home_(home) {}

void ClipAniPlayer::setAnimationData(AnimationDataPtr data) {
    data_ = std::move(data);
    animationNumber_ = data_ ? data_->id : -1;
    restart();
}

const AnimationAction* ClipAniPlayer::currentAction() const { return data_ ? data_->findAction(actionId_) : nullptr; }

const AnimationSequence* ClipAniPlayer::currentSequence() const {
    const AnimationAction* action = currentAction();
    if (!action || action->sequences.empty()) return nullptr;
    // A sequence id outside the action's list plays the first sequence: with 3 sequences, ids -1
    // and 5 both give sequence 0.
    size_t s = sequenceId_ >= 0 && static_cast<size_t>(sequenceId_) < action->sequences.size()
                   ? static_cast<size_t>(sequenceId_)
                   : 0;
    return &action->sequences[s];
}

const AnimationFrame* ClipAniPlayer::currentFrame() const {
    const AnimationSequence* seq = currentSequence();
    if (!seq || seq->frames.empty()) return nullptr;
    return &seq->frames[static_cast<size_t>(frame_) < seq->frames.size() ? static_cast<size_t>(frame_) : 0];
}

bool ClipAniPlayer::looping() const {
    if (playType_ == kLoop) return true;
    if (playType_ == kOnce) return false;
    const AnimationAction* action = currentAction();
    return action ? action->loop : false;
}

// Falls back to frame 0 when startFrame_ lies past the sequence, so start frame 4 of a 4-frame
// sequence begins at 0.
void ClipAniPlayer::restart() {
    const AnimationSequence* seq = currentSequence();
    const int count = seq ? static_cast<int>(seq->frames.size()) : 0;
    frame_ = count > 0 && startFrame_ < count ? startFrame_ : 0;
    elapsed_ = 0;
    applyFrame();
}

void ClipAniPlayer::applyFrame() {
    const AnimationFrame* f = currentFrame();
    // With no frame to show, the node keeps its last look and the frame callback does not run.
    if (!f || !node_) return;
    node_->setPosition(home_ + f->offset);
    node_->setScale(f->scale.x, f->scale.y);
    node_->setRotation(f->rotation);
    node_->setOpacity(static_cast<uint8_t>(f->opacity));
    if (frameCallback_) frameCallback_(*f);
}

void ClipAniPlayer::update(float dt) {
    if (playState_ != kPlaying || dt <= 0) return;
    const AnimationSequence* seq = currentSequence();
    if (!seq || seq->frames.empty()) return;
    const int count = static_cast<int>(seq->frames.size());
    const int shown = frame_;
    elapsed_ += dt;
    // At most one pass over the frames per step, so zero-length frames cannot spin.
    for (int steps = 0; steps <= count; ++steps) {
        const float duration = seq->frames[static_cast<size_t>(frame_)].duration;
        if (elapsed_ < duration) break;
        // The remainder carries over so that playback keeps time: with frames of length 1 and a
        // step of 2.5 from frame 0, frame 2 shows with 0.5 already used.
        elapsed_ -= duration;
        if (frame_ + 1 < count) {
            ++frame_;
        } else if (looping()) {
            // A loop goes back to frame 0, not to startFrame_, which counts only on a restart.
            frame_ = 0;
        } else {
            elapsed_ = 0;
            // Stopped is set before the callback runs, so a callback that starts another action
            // keeps its play state. The return then avoids using seq, which new data may have
            // replaced.
            playState_ = kStopped;
            applyFrame();
            notifyEnd();
            return;
        }
    }
    // The frame on the node stays until another one is due (showing it again would look its
    // image up in the texture cache every tick).
    if (frame_ != shown) applyFrame();
}

void ClipAniPlayer::apply(const AnimationID& id, AnimationDataPtr data) {
    data_ = std::move(data);
    animationNumber_ = id.animation;
    actionId_ = id.action;
    sequenceId_ = id.sequence;
    setPlayState(id.playState, true);
    playType_ = id.playType;
    restart();  // the action restarts even when its id is unchanged
}

void ClipAniPlayer::resetAnimation(const AnimationID& id) {
    resetAnimation(id, SceneCommonDataManager::getInstance()->getAnimationById(id.animation));
}

void ClipAniPlayer::resetAnimation(const AnimationID& id, AnimationDataPtr data) {
    if (!data) return;
    if (data == data_) {
        apply(id, std::move(data));
        return;
    }
    // The queued call may run after the player is destroyed; the guard then has expired with
    // token_, and `this` is not touched.
    LifeGuard guard = token_;
    engine::runOnEngineThread([this, guard, id, data = std::move(data)]() mutable {
        if (guard.expired()) return;
        apply(id, std::move(data));
    });
}

}  // namespace cc
