/*
 * Holds which action and sequence play and in what state; choosing a different action or sequence
 * restarts playback, while a change of state does not.
 */
#include "qelCore/animation/BaseAniPlayer.h"

namespace cc {

// With force, choosing the current action again restarts it from the beginning.
void BaseAniPlayer::setActionID(int actionId, bool force) {
    if (!force && actionId == actionId_) return;
    actionId_ = actionId;
    restart();
}

void BaseAniPlayer::setSequenceID(int sequenceId) {
    if (sequenceId == sequenceId_) return;
    sequenceId_ = sequenceId;
    restart();
}

void BaseAniPlayer::setPlayState(int state, bool force) {
    // An unknown number is ignored, even with force.
    if (state != kStopped && state != kPlaying && state != kPaused) return;
    if (!force && state == playState_) return;
    playState_ = state;
}

void BaseAniPlayer::notifyEnd() {
    if (!endCallback_) return;
    std::function<void()> callback = endCallback_;  // the callback may clear itself
    callback();
}

}  // namespace cc
