/*
 * Routes sound calls to one replaceable backend shared by the whole program. AudioEngine filters
 * out empty file names and ids below 1 and clamps volumes, then forwards the call to the backend
 * held in state(). The same state has a flag that lets resumeAll restart only the music that
 * pauseAll stopped. SilentAudioBackend makes no sound but keeps ids and music state as if it did;
 * RecordingAudioBackend does that same bookkeeping and also logs the calls.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The test is written as a negation because comparisons with NaN are false, so NaN would slip
// through v <= 0.
float clampVolume(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return std::min(v, 1.0f);
}

struct AudioState {
    // Not null from the start, and setBackend keeps it so; the engine calls dereference it without
    // a check.
    std::shared_ptr<AudioBackend> backend = std::make_shared<SilentAudioBackend>();
    // Set when pauseAll pauses playing music; cleared by resumeAll, by starting, stopping or
    // pausing music, and by a change of backend.
    bool musicPausedByPauseAll = false;
};

// Built on first use, so sound calls made during static initialization find it ready.
AudioState& state() {
    static AudioState s;
    return s;
}

}  // namespace

// ---- SilentAudioBackend ----

int SilentAudioBackend::playEffect(const std::string& file, bool, float) {
    if (file.empty()) return -1;
    // Effects and music draw ids from the same counter.
    const int id = nextId_++;
    // The loop flag is ignored, so one-shot effects are listed just like looping ones.
    activeEffects_.push_back(id);
    return id;
}

void SilentAudioBackend::stopEffect(int id) {
    // An id that is not in the list leaves it unchanged.
    activeEffects_.erase(std::remove(activeEffects_.begin(), activeEffects_.end(), id), activeEffects_.end());
}

void SilentAudioBackend::stopAllEffects() { activeEffects_.clear(); }

int SilentAudioBackend::playMusic(const std::string& file, bool, float) {
    if (file.empty()) return -1;
    // Replaces the music before it without a stop call, and the new music starts unpaused even if
    // the old was paused. An empty name has already returned and leaves the current music alone.
    musicFile_ = file;
    musicPaused_ = false;
    return nextId_++;
}

void SilentAudioBackend::stopMusic() {
    // An empty name is the mark for having no music, which pauseMusic checks.
    musicFile_.clear();
    musicPaused_ = false;
}

void SilentAudioBackend::pauseMusic() {
    if (!musicFile_.empty()) musicPaused_ = true;
}

void SilentAudioBackend::resumeMusic() { musicPaused_ = false; }

// Clamps here too, since a backend can be called directly and not just through AudioEngine.
void SilentAudioBackend::setMusicVolume(float volume) { musicVolume_ = clampVolume(volume); }

void SilentAudioBackend::setEffectsVolume(float volume) { effectsVolume_ = clampVolume(volume); }

// ---- RecordingAudioBackend ----

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::callsTo(const std::string& op) const {
    // Returns copies in the order the calls were made.
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.op == op) out.push_back(c);
    return out;
}

void RecordingAudioBackend::add(const char* op, const std::string& file, bool loop, float volume, int id) {
    calls_.push_back(Call{op, file, loop, volume, id});
}

int RecordingAudioBackend::playEffect(const std::string& file, bool loop, float volume) {
    // The base call comes first because its id goes into the log; a failed play is logged too,
    // with id -1.
    const int id = SilentAudioBackend::playEffect(file, loop, volume);
    add("playEffect", file, loop, volume, id);
    return id;
}

void RecordingAudioBackend::stopEffect(int id) {
    SilentAudioBackend::stopEffect(id);
    add("stopEffect", {}, false, 0.0f, id);
}

void RecordingAudioBackend::stopAllEffects() {
    SilentAudioBackend::stopAllEffects();
    add("stopAllEffects");
}

// The pause, resume and preload calls for effects are only logged; the list of active effects does
// not change.
void RecordingAudioBackend::pauseEffect(int id) { add("pauseEffect", {}, false, 0.0f, id); }
void RecordingAudioBackend::resumeEffect(int id) { add("resumeEffect", {}, false, 0.0f, id); }
void RecordingAudioBackend::pauseAllEffects() { add("pauseAllEffects"); }
void RecordingAudioBackend::resumeAllEffects() { add("resumeAllEffects"); }
void RecordingAudioBackend::preloadEffect(const std::string& file) { add("preloadEffect", file); }
void RecordingAudioBackend::unloadEffect(const std::string& file) { add("unloadEffect", file); }
void RecordingAudioBackend::preloadMusic(const std::string& file) { add("preloadMusic", file); }

int RecordingAudioBackend::playMusic(const std::string& file, bool loop, float volume) {
    const int id = SilentAudioBackend::playMusic(file, loop, volume);
    add("playMusic", file, loop, volume, id);
    return id;
}

void RecordingAudioBackend::stopMusic() {
    SilentAudioBackend::stopMusic();
    add("stopMusic");
}

void RecordingAudioBackend::pauseMusic() {
    SilentAudioBackend::pauseMusic();
    add("pauseMusic");
}

void RecordingAudioBackend::resumeMusic() {
    SilentAudioBackend::resumeMusic();
    add("resumeMusic");
}

void RecordingAudioBackend::setMusicVolume(float volume) {
    SilentAudioBackend::setMusicVolume(volume);
    // Logs the volume as passed, while the base stores the clamped one: 1.5 is logged as 1.5 and
    // kept as 1.
    add("setMusicVolume", {}, false, volume);
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    SilentAudioBackend::setEffectsVolume(volume);
    add("setEffectsVolume", {}, false, volume);
}

// ---- AudioEngine ----

std::shared_ptr<AudioBackend> AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_shared<SilentAudioBackend>();
    // After the swap the local pointer holds the previous backend, which is returned so the caller
    // can put it back later.
    std::swap(state().backend, backend);
    // The flag was about music on the previous backend, so it must not resume anything on the new
    // one.
    state().musicPausedByPauseAll = false;
    return backend;
}

// The reference is good only while that backend is alive; setBackend gives up the engine's share
// of it.
AudioBackend& AudioEngine::backend() { return *state().backend; }

int AudioEngine::playEffect(const std::string& file, bool loop, float volume) {
    if (file.empty()) return -1;
    return backend().playEffect(file, loop, clampVolume(volume));
}

void AudioEngine::stopEffect(int id) {
    // The -1 of a failed play can be passed on here and is ignored.
    if (id > 0) backend().stopEffect(id);
}

void AudioEngine::stopAllEffects() { backend().stopAllEffects(); }

void AudioEngine::pauseEffect(int id) {
    if (id > 0) backend().pauseEffect(id);
}

void AudioEngine::resumeEffect(int id) {
    if (id > 0) backend().resumeEffect(id);
}

void AudioEngine::preloadEffect(const std::string& file) {
    if (!file.empty()) backend().preloadEffect(file);
}

void AudioEngine::unloadEffect(const std::string& file) {
    if (!file.empty()) backend().unloadEffect(file);
}

void AudioEngine::preloadMusic(const std::string& file) {
    if (!file.empty()) backend().preloadMusic(file);
}

int AudioEngine::playMusic(const std::string& file, bool loop, float volume) {
    if (file.empty()) return -1;
    // The new music starts unpaused, so a later resumeAll has nothing left to restore.
    state().musicPausedByPauseAll = false;
    return backend().playMusic(file, loop, clampVolume(volume));
}

void AudioEngine::stopMusic() {
    state().musicPausedByPauseAll = false;
    backend().stopMusic();
}

void AudioEngine::pauseMusic() {
    // An explicit pause wins: after pauseAll, pauseMusic and resumeAll, the music is still paused.
    state().musicPausedByPauseAll = false;
    backend().pauseMusic();
}

void AudioEngine::resumeMusic() { backend().resumeMusic(); }

bool AudioEngine::isMusicPlaying() { return backend().isMusicPlaying(); }

void AudioEngine::setMusicVolume(float volume) { backend().setMusicVolume(clampVolume(volume)); }
float AudioEngine::getMusicVolume() { return backend().getMusicVolume(); }
void AudioEngine::setEffectsVolume(float volume) { backend().setEffectsVolume(clampVolume(volume)); }
float AudioEngine::getEffectsVolume() { return backend().getEffectsVolume(); }

void AudioEngine::pauseAll() {
    // Music the game had paused itself stays paused when the app comes back.
    if (backend().isMusicPlaying()) {
        backend().pauseMusic();
        // The flag is only ever set here, not cleared, so a second pauseAll that finds the music
        // already paused still lets resumeAll restart it.
        state().musicPausedByPauseAll = true;
    }
    // No such flag is kept for effects; which of them come back is up to the backend.
    backend().pauseAllEffects();
}

void AudioEngine::resumeAll() {
    if (state().musicPausedByPauseAll) backend().resumeMusic();
    // Cleared after use, so a second resumeAll does not restart music the game has paused since.
    state().musicPausedByPauseAll = false;
    backend().resumeAllEffects();
}

}  // namespace engine
