#include "qelCore/sound/AudioBridge.h"

#include <map>

namespace cc::audio {
namespace {
// Stand-in playback until the engine's audio module is part of the build: it keeps the ids and
// volumes of what was started so the manager's bookkeeping behaves the same.
struct Playing {
    std::string file;
    float volume = 1;
    bool loop = false;
};
std::map<int, Playing>& playing() {
    static std::map<int, Playing> p;
    return p;
}
int& nextId() {
    static int id = 0;
    return id;
}
}  // namespace

int play(const std::string& file, bool loop, float volume) {
    if (file.empty()) return kInvalidId;
    int id = nextId()++;
    playing()[id] = Playing{file, volume, loop};
    return id;
}

void stop(int audioId) { playing().erase(audioId); }

void setVolume(int audioId, float volume) {
    auto it = playing().find(audioId);
    if (it != playing().end()) it->second.volume = volume;
}

bool isPlaying(int audioId) { return playing().count(audioId) != 0; }

void preload(const std::string&) {}

}  // namespace cc::audio
