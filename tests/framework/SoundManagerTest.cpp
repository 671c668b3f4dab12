// The sound manager on the engine's recording audio backend.
#include <gtest/gtest.h>

#include "FrameworkFixture.h"
#include "engine/audio/Audio.h"
#include "qelCore/sound/SoundManager.h"

using cc::SoundManager;
using fwtest::step;

namespace {

// The manager is a singleton whose fields outlive a test. SetUp therefore sets the switches the
// tests rely on, and TearDown puts back the values that SoundDefaults expects. The recording
// backend stands in for real audio, so a test checks the calls that reached it.
struct Sound : ::testing::Test {
    std::shared_ptr<engine::RecordingAudioBackend> audio = std::make_shared<engine::RecordingAudioBackend>();
    std::shared_ptr<engine::AudioBackend> previous;
    SoundManager* sound = SoundManager::getInstance();

    void SetUp() override {
        fwtest::startScene();
        // setBackend hands back the backend it replaces, which TearDown installs again.
        previous = engine::AudioEngine::setBackend(audio);
        sound->soundOn = sound->musicOn = true;
        sound->limitOn = false;
        // A name left by an earlier test could make playMusic take its first file for a repeat.
        sound->musicFile.clear();
        step();  // a new frame: no starts counted
    }
    void TearDown() override {
        sound->limitOn = false;
        sound->musicFile.clear();
        // The music test changes the level and the loop flag, and SoundDefaults must pass in
        // whatever order the tests run.
        sound->musicLevel = 1;
        sound->musicLoop = true;
        engine::AudioEngine::setBackend(previous);
        engine::Director::getInstance()->end();
    }
};

}  // namespace

TEST(SoundDefaults, TheConstructorSetsTheManagersDefaults) {
    SoundManager* s = SoundManager::getInstance();
    // Fields the tests below change are restored by them; these are the constructor's values.
    EXPECT_FLOAT_EQ(s->musicVolume, 0.3f);
    EXPECT_FLOAT_EQ(s->soundVolume, 0.3f);
    EXPECT_EQ(s->playLimit, 5);
    EXPECT_TRUE(s->musicLoop);
    EXPECT_EQ(s->musicLevel, 1);
    EXPECT_EQ(s->musicProfile, nullptr);
}

TEST_F(Sound, EffectsPlayAtTheirShareOfTheVolume) {
    const int id = sound->playSound("sfx/tap.ogg", false, 1.0f);
    EXPECT_GT(id, 0);
    auto plays = audio->callsTo("playEffect");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "sfx/tap.ogg");
    // The share 1.0 times the manager's soundVolume of 0.3.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_EQ(sound->playSound("", false, 1.0f), -1);
    sound->soundOn = false;
    EXPECT_EQ(sound->playSound("sfx/tap.ogg"), -1);
    // Still one call: the empty name and the switched-off sound both returned -1 without reaching
    // the backend.
    EXPECT_EQ(audio->callsTo("playEffect").size(), 1u);
    sound->soundOn = true;
    sound->editorSounds = {"sfx/a.ogg", "sfx/b.ogg"};
    EXPECT_GT(sound->playSoundByIndex(1), 0);
    EXPECT_EQ(audio->callsTo("playEffect").back().file, "sfx/b.ogg");
    // Two entries make 0 and 1 the valid indexes; one past the end is refused.
    EXPECT_EQ(sound->playSoundByIndex(2), -1);
}

TEST_F(Sound, TheLimitCountsStartsPerFrame) {
    sound->limitOn = true;
    // Five starts use up playLimit, which is 5.
    for (int i = 0; i < 5; ++i) EXPECT_GT(sound->playSound("sfx/pop.ogg"), 0) << i;
    EXPECT_EQ(sound->playSound("sfx/pop.ogg"), -1);  // the sixth in this frame
    EXPECT_GT(sound->playSound("sfx/other.ogg"), 0);  // counted per file
    step();
    EXPECT_GT(sound->playSound("sfx/pop.ogg"), 0);  // the first of the next frame
    // Five pops, one other and one pop after the step make 7; the refused sixth was not recorded.
    EXPECT_EQ(audio->callsTo("playEffect").size(), 7u);
    sound->limitOn = false;
    // Eight starts in one frame are more than playLimit, so this shows that the limit does nothing
    // while limitOn is false.
    for (int i = 0; i < 8; ++i) EXPECT_GT(sound->playSound("sfx/pop.ogg"), 0);
}

TEST_F(Sound, StoppingAnIdThatIsNotPlayingChangesNothing) {
    // Looped, so that the effect does not end by itself before it is stopped.
    const int id = sound->playSound("sfx/tap.ogg", true);
    sound->setSoundStop(id + 100);
    EXPECT_EQ(audio->activeEffects(), (std::vector<int>{id}));
    sound->setSoundStop(id);
    EXPECT_TRUE(audio->activeEffects().empty());
    // The same id once more, now that its effect has ended.
    sound->setSoundStop(id);
    EXPECT_TRUE(audio->activeEffects().empty());
}

TEST_F(Sound, MusicStartsOnceUnlessForcedAndIsMutedWhileOff) {
    const int id = sound->playMusic("music/a.mp3", true, 1.0f);
    EXPECT_GT(id, 0);
    EXPECT_EQ(sound->musicId, id);
    EXPECT_EQ(sound->musicFile, "music/a.mp3");
    auto plays = audio->callsTo("playMusic");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.3f);
    EXPECT_TRUE(plays[0].loop);
    // The same file again: nothing; forced: the music stops and starts again.
    EXPECT_EQ(sound->playMusic("music/a.mp3"), -1);
    EXPECT_EQ(audio->callsTo("playMusic").size(), 1u);
    // With the log emptied, the two calls checked below can only come from the forced restart, and
    // their order matters: stop before play.
    audio->clearCalls();
    sound->playMusic("music/a.mp3", false, 2.5f, true);
    ASSERT_EQ(audio->calls().size(), 2u);
    EXPECT_EQ(audio->calls()[0].op, "stopMusic");
    EXPECT_EQ(audio->calls()[1].op, "playMusic");
    // 2.5 * 0.3 = 0.75, so the volume uses the full level, while musicLevel below holds 2 without
    // the fraction.
    EXPECT_FLOAT_EQ(audio->calls()[1].volume, 0.75f);
    EXPECT_EQ(sound->musicLevel, 2);
    EXPECT_FALSE(sound->musicLoop);
    // Music off: the next music still starts, at volume 0.
    sound->musicOn = false;
    // A different file needs no force to replace the one that is playing.
    sound->playMusic("music/b.mp3", true, 1.0f);
    EXPECT_FLOAT_EQ(audio->callsTo("playMusic").back().volume, 0.0f);
    EXPECT_EQ(audio->currentMusic(), "music/b.mp3");
    sound->musicOn = true;
    sound->setMusicStop();
    EXPECT_FALSE(engine::AudioEngine::isMusicPlaying());
    // The file name is the same as before, but it is no repeat once the music has been stopped.
    EXPECT_GT(sound->playMusic("music/b.mp3"), 0);  // stopped music starts again
}
