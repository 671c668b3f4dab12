/*
 * Starts effects and music through the engine's audio, applying the on/off switches, the volume
 * factors and the limit on repeated effects. The manager schedules its own update when
 * constructed, and that update empties the counts the effect limit works on. Music is tracked by
 * file name, so a repeated start of the current file can be recognised.
 */
#include "qelCore/sound/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace cc {

SoundManager::SoundManager() {
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}

// The scheduled callback captures this, so it has to be removed before the object is gone.
SoundManager::~SoundManager() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void SoundManager::update(float) { playCounts.clear(); }

int SoundManager::playSound(const std::string& file, bool loop, float volume) {
    if (file.empty() || !soundOn) return -1;
    if (limitOn) {
        // A file not yet counted starts at 0. With playLimit 5 the first five starts in a frame
        // pass and the sixth returns -1.
        int& count = playCounts[file];
        if (count >= playLimit) return -1;
        ++count;
    }
    // The caller's volume is relative: 0.5 with the default soundVolume of 0.3 plays at 0.15.
    return engine::AudioEngine::playEffect(file, loop, volume * soundVolume);
}

int SoundManager::playSoundByIndex(int index, bool loop, float volume) {
    if (index < 0 || static_cast<size_t>(index) >= editorSounds.size()) return -1;
    return playSound(editorSounds[static_cast<size_t>(index)], loop, volume);
}

int SoundManager::playMusic(const std::string& file, bool loop, float volume, bool force, const AudioProfile* profile) {
    if (file.empty()) return -1;
    if (!force && file == musicFile) return -1;
    musicFile = file;
    musicLoop = loop;
    musicLevel = static_cast<int>(volume);
    // Only the pointer is kept, so the profile must live as long as musicProfile may be read.
    musicProfile = profile;
    engine::AudioEngine::stopMusic();
    musicId = engine::AudioEngine::playMusic(file, loop, musicOn ? volume * musicVolume : 0.0f);
    return musicId;
}

void SoundManager::setMusicStop() {
    engine::AudioEngine::stopMusic();
    // Forgetting the name lets playMusic() start the same file again without force.
    musicFile.clear();
}

void SoundManager::setSoundStop(int audioId) { engine::AudioEngine::stopEffect(audioId); }

void SoundManager::setMusicOn(bool on) {
    musicOn = on;
    // The engine's music factor mutes or restores the music that plays now.
    engine::AudioEngine::setMusicVolume(on ? 1.0f : 0.0f);
}

void SoundManager::preloadMusic(const std::string& file) { engine::AudioEngine::preloadMusic(file); }
void SoundManager::preloadSound(const std::string& file) { engine::AudioEngine::preloadEffect(file); }

}  // namespace cc
