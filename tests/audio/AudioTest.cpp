/*
 * Drives the static AudioEngine calls against a recording backend and checks both what reaches
 * that backend and what the engine reports. Each fixture test gets a fresh recorder and acts
 * through the engine, then reads back the recorded calls or the resulting state. The last test
 * runs with a null backend and expects ids and music state to be kept all the same.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;

class AudioTest : public ::testing::Test {
protected:
    // The engine's backend is shared static state, so a new recorder per test keeps the calls of
    // one test out of the next.
    void SetUp() override {
        backend = std::make_shared<RecordingAudioBackend>();
        AudioEngine::setBackend(backend);
    }
    void TearDown() override { AudioEngine::setBackend(nullptr); }

    std::vector<std::string> ops() const {
        std::vector<std::string> out;
        for (const auto& c : backend->calls()) out.push_back(c.op);
        return out;
    }

    std::shared_ptr<RecordingAudioBackend> backend;
};

TEST_F(AudioTest, EffectsAreRecordedWithFileLoopVolumeAndId) {
    AudioEngine::preloadEffect("sfx/tap.mp3");
    const int a = AudioEngine::playEffect("sfx/tap.mp3");
    const int b = AudioEngine::playEffect("sfx/loop.mp3", true, 0.3f);
    AudioEngine::stopEffect(a);

    EXPECT_GT(a, 0);
    // Ids are positive and rise, which leaves -1 free to mean that nothing was played.
    EXPECT_GT(b, a);
    const auto& calls = backend->calls();
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ("preloadEffect", calls[0].op);
    EXPECT_EQ("sfx/tap.mp3", calls[0].file);
    EXPECT_EQ("playEffect", calls[1].op);
    EXPECT_FALSE(calls[1].loop);
    EXPECT_FLOAT_EQ(1.0f, calls[1].volume);
    EXPECT_EQ(a, calls[1].id);
    EXPECT_TRUE(calls[2].loop);
    EXPECT_FLOAT_EQ(0.3f, calls[2].volume);
    EXPECT_EQ("stopEffect", calls[3].op);
    EXPECT_EQ(a, calls[3].id);
    EXPECT_EQ(std::vector<int>{b}, backend->activeEffects());
}

TEST_F(AudioTest, EmptyNamesAndBadIdsNeverReachTheBackend) {
    EXPECT_EQ(-1, AudioEngine::playEffect(""));
    EXPECT_EQ(-1, AudioEngine::playMusic(""));
    AudioEngine::stopEffect(-1);
    AudioEngine::stopEffect(0);
    AudioEngine::pauseEffect(-1);
    AudioEngine::preloadEffect("");
    AudioEngine::preloadMusic("");
    // This has to come before the next call: a positive id may be passed on even if it is unknown,
    // so after it just the active list is compared.
    EXPECT_TRUE(backend->calls().empty());
    AudioEngine::stopEffect(12345);  // an id that is not playing changes nothing
    EXPECT_TRUE(backend->activeEffects().empty());
}

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::playMusic("bgm/a.mp3", true, 0.3f);
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::pauseMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::resumeMusic();
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::playMusic("bgm/b.mp3", false);
    EXPECT_EQ("bgm/b.mp3", backend->currentMusic());
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::resumeMusic();  // nothing to resume after a stop
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    // A resume with no music is still passed on; it just leaves the state as it was. The second
    // playMusic replaces the first without a stopMusic in between.
    EXPECT_EQ((std::vector<std::string>{"playMusic", "pauseMusic", "resumeMusic", "playMusic", "stopMusic",
                                        "resumeMusic"}),
              ops());
}

TEST_F(AudioTest, VolumesAreClampedToZeroOne) {
    // NaN fails ordinary range comparisons, so it needs a result of its own: 0, which is silence.
    const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [given, expected] : cases) {
        AudioEngine::setMusicVolume(given);
        AudioEngine::setEffectsVolume(given);
        EXPECT_FLOAT_EQ(expected, AudioEngine::getMusicVolume()) << given;
        EXPECT_FLOAT_EQ(expected, AudioEngine::getEffectsVolume()) << given;
    }
    AudioEngine::playEffect("x.mp3", false, 7.0f);
    EXPECT_FLOAT_EQ(1.0f, backend->callsTo("playEffect").at(0).volume);
}

TEST_F(AudioTest, BackgroundResumesOnlyMusicThatWasPlaying) {
    AudioEngine::playMusic("bgm/a.mp3");
    AudioEngine::pauseAll();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    AudioEngine::resumeAll();
    EXPECT_TRUE(AudioEngine::isMusicPlaying());

    AudioEngine::pauseMusic();  // paused by the game
    // pauseAll must remember whether music was playing at that moment. Here it was not, so
    // resumeAll leaves it paused.
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
    // Effects are paused and resumed in both rounds, whatever the music was doing.
    EXPECT_EQ(2u, backend->callsTo("pauseAllEffects").size());
    EXPECT_EQ(2u, backend->callsTo("resumeAllEffects").size());
}

TEST(AudioEngineDefault, IsSilentButConsistent) {
    AudioEngine::setBackend(nullptr);
    // Even with a null backend a caller gets a usable id, and the music state follows play and
    // stop.
    const int id = AudioEngine::playEffect("a.mp3");
    EXPECT_GT(id, 0);
    AudioEngine::playMusic("m.mp3");
    EXPECT_TRUE(AudioEngine::isMusicPlaying());
    AudioEngine::stopMusic();
    EXPECT_FALSE(AudioEngine::isMusicPlaying());
}

}  // namespace
