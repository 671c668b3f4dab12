#pragma once
// The sound manager's only door to the engine's audio: sound effects and music by file name.
#include <string>

namespace cc {

// An audio profile: limits a caller may attach to a music start (kept for the caller's queries).
struct AudioProfile {
    std::string name;
    int maxInstances = 0;
    float minDelay = 0;
};

namespace audio {

constexpr int kInvalidId = -1;

// Starts a file; its audio id, or kInvalidId when it cannot play.
int play(const std::string& file, bool loop, float volume);
void stop(int audioId);
void setVolume(int audioId, float volume);
bool isPlaying(int audioId);
void preload(const std::string& file);

}  // namespace audio
}  // namespace cc
