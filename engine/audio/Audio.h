#pragma once
// Sound effects and music by file name.
//
// AudioEngine is what the game calls; it forwards to the installed AudioBackend. The desktop has
// no audio output, so the default backend is silent: it keeps the state a caller can ask about
// (ids, whether music is playing, volumes) and makes no sound. Tests install a
// RecordingAudioBackend and read back every call in order.
//
// Effects are identified by the id playEffect returns (1, 2, ...; -1 when it cannot play, e.g. an
// empty file name; AudioEngine answers -1 for an empty name without asking the backend). Music is
// one track at a time: playing a new one replaces the old one.
// Volumes are 0..1; values outside are clamped. Engine thread only.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts an effect at `volume` (times the effects volume); returns its id or -1.
    virtual int playEffect(const std::string& file, bool loop, float volume) = 0;
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseEffect(int id) = 0;
    virtual void resumeEffect(int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    virtual void preloadMusic(const std::string& file) = 0;
    // Starts the music at `volume` (times the music volume), replacing what played; returns its id
    // or -1.
    virtual int playMusic(const std::string& file, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // True while music was started and is neither stopped nor paused.
    virtual bool isMusicPlaying() const = 0;

    virtual void setMusicVolume(float volume) = 0;
    virtual float getMusicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

// Makes no sound; keeps ids, music state and volumes so callers see consistent answers.
class SilentAudioBackend : public AudioBackend {
public:
    int playEffect(const std::string& file, bool loop, float volume) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseEffect(int) override {}
    void resumeEffect(int) override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}

    void preloadMusic(const std::string&) override {}
    int playMusic(const std::string& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !musicFile_.empty() && !musicPaused_; }

    void setMusicVolume(float volume) override;
    float getMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // The ids of effects started and not stopped (a silent effect never ends by itself).
    const std::vector<int>& activeEffects() const { return activeEffects_; }
    const std::string& currentMusic() const { return musicFile_; }

private:
    int nextId_ = 1;
    std::vector<int> activeEffects_;
    std::string musicFile_;  // empty while no music was started
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

// Silent, and records every call in order for tests.
class RecordingAudioBackend : public SilentAudioBackend {
public:
    struct Call {
        std::string op;    // the backend function's name, e.g. "playEffect"
        std::string file;  // for calls that take a file
        bool loop = false;
        float volume = 0.0f;  // play calls and the volume setters
        int id = 0;           // the id returned by play calls, or the id passed to effect calls
    };

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsTo(const std::string& op) const;
    void clearCalls() { calls_.clear(); }

    int playEffect(const std::string& file, bool loop, float volume) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    void pauseEffect(int id) override;
    void resumeEffect(int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void preloadMusic(const std::string& file) override;
    int playMusic(const std::string& file, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void setEffectsVolume(float volume) override;

private:
    void add(const char* op, const std::string& file = {}, bool loop = false, float volume = 0.0f, int id = 0);
    std::vector<Call> calls_;
};

// The game's entry to audio: static functions over the installed backend.
class AudioEngine {
public:
    // Installs the backend (null: a fresh silent one) and returns the previous one.
    static std::shared_ptr<AudioBackend> setBackend(std::shared_ptr<AudioBackend> backend);
    static AudioBackend& backend();

    static int playEffect(const std::string& file, bool loop = false, float volume = 1.0f);
    static void stopEffect(int id);
    static void stopAllEffects();
    static void pauseEffect(int id);
    static void resumeEffect(int id);
    static void preloadEffect(const std::string& file);
    static void unloadEffect(const std::string& file);

    static void preloadMusic(const std::string& file);
    static int playMusic(const std::string& file, bool loop = true, float volume = 1.0f);
    static void stopMusic();
    static void pauseMusic();
    static void resumeMusic();
    static bool isMusicPlaying();

    static void setMusicVolume(float volume);
    static float getMusicVolume();
    static void setEffectsVolume(float volume);
    static float getEffectsVolume();

    // The app going to the background and coming back: pauses music and every effect, and
    // resumes them; music that was not playing at pauseAll stays as it was.
    static void pauseAll();
    static void resumeAll();
};

}  // namespace engine
