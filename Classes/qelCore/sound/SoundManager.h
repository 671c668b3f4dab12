#pragma once
// Sound effects and music by file name, over the engine's audio (engine::AudioEngine).
//
// Effects play at (volume x soundVolume) while soundOn; with limitOn, one file starts at most
// playLimit times per frame (the per-frame update empties the counts). Music plays at
// (volume x musicVolume), or at volume 0 while musicOn is false; starting the file that is already
// the current music does nothing unless forced.
#include <map>
#include <string>
#include <vector>

#include "qelCore/base/SingletonT.h"

namespace cc {

// An audio profile: limits a caller may attach to a music start (kept for the caller's queries).
struct AudioProfile {
    std::string name;
    int maxInstances = 0;
    float minDelay = 0;
};

class SoundManager : public SingletonT<SoundManager> {
public:
    std::vector<std::string> editorSounds;  // from the editor data; playSoundByIndex looks up here
    bool soundOn = true;
    bool musicOn = true;
    float musicVolume = 0.3f;
    float soundVolume = 0.3f;
    int musicId = 0;
    std::map<std::string, int> playCounts;  // effect starts of the current frame, per file
    int playLimit = 5;
    bool limitOn = false;
    std::string musicFile;
    bool musicLoop = true;
    int musicLevel = 1;  // volume of the last music start, truncated
    const AudioProfile* musicProfile = nullptr;

    // The audio id, or -1 when the effect does not play.
    int playSound(const std::string& file, bool loop = false, float volume = 1.0f);
    int playSoundByIndex(int index, bool loop = false, float volume = 1.0f);
    // The music's audio id, or -1 when nothing was started.
    int playMusic(const std::string& file, bool loop = true, float volume = 1.0f, bool force = false,
                  const AudioProfile* profile = nullptr);
    void setMusicStop();
    void setSoundStop(int audioId);
    void setMusicOn(bool on);
    void setSoundOn(bool on) { soundOn = on; }
    void preloadMusic(const std::string& file);
    void preloadSound(const std::string& file);

    // The per-frame update: a new frame starts with no effect starts counted.
    void update(float dt);

private:
    friend class SingletonT<SoundManager>;
    SoundManager();
    ~SoundManager();
};

}  // namespace cc
