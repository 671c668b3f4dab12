#include "qelCore/sound/SoundManager.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace cc {

SoundManager::SoundManager() {
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float dt) { update(dt); });
}

SoundManager::~SoundManager() { engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void SoundManager::update(float) { playCounts.clear(); }

int SoundManager::playSound(const std::string& file, bool loop, float volume) {
    if (file.empty() || !soundOn) return -1;
    if (limitOn) {
        int& count = playCounts[file];
        if (count >= playLimit) return -1;
        ++count;
    }
    return audio::play(file, loop, volume * soundVolume);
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
    musicProfile = profile;
    // musicId starts at 0, which may be a sound effect's id: stop only music this manager started.
    if (hasMusic_) audio::stop(musicId);
    const int id = audio::play(file, loop, musicOn ? volume * musicVolume : 0.0f);
    musicId = id;
    hasMusic_ = id != audio::kInvalidId;
    return id;
}

void SoundManager::setMusicStop() {
    if (hasMusic_) audio::stop(musicId);
    hasMusic_ = false;
    musicFile.clear();
}

void SoundManager::setSoundStop(int audioId) { audio::stop(audioId); }

void SoundManager::setMusicOn(bool on) {
    musicOn = on;
    if (hasMusic_) audio::setVolume(musicId, on ? static_cast<float>(musicLevel) * musicVolume : 0.0f);
}

void SoundManager::preloadMusic(const std::string& file) { audio::preload(file); }
void SoundManager::preloadSound(const std::string& file) { audio::preload(file); }

}  // namespace cc
