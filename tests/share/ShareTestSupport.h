#pragma once
// Shared set-up of the share screens' tests, on the game set-up of support/GameTestSupport.h: real
// GL, a 720 x 1280 view, the application's assets, a fresh writable directory with the settings
// store and game data reloaded from it, a recording Java backend that has a rewarded video ready,
// and a watcher that records the calls of ShareExternInterface's hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "support/TempDir.h"

class ShareMainForm;
class ShareScene;
namespace cc {
class UIBase;
}

namespace sharetest {

// A picture's save name used by the tests.
extern const std::string kSaveName;

struct ShareTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string writable;
    std::shared_ptr<engine::RecordingJavaBackend> java;
    // The hook calls seen: "hook(arg, arg)".
    std::vector<std::string> hooks;

    void SetUp() override;
    void TearDown() override;

    // The stand-alone share scene made the running scene and filled for kSaveName, then a frame.
    ShareScene* openShareScene(int score, float drawTime);
    // The main form "share" of the running share scene.
    ShareMainForm* screen() const;
    cc::UIBase* screenControl(const std::string& name) const;

    // The picture's stored state: the settings' score and drawing time, the key-value gold and
    // its doubled flag.
    void storePicture(int score, int drawSeconds, int gold, bool doubled);
    int storedGold() const;
    bool storedDoubled() const;
    int goldTotal() const;

    // The top-most open pop-up of that name and a control of it; null when none.
    static cc::UIBase* popUp(const std::string& name);
    static cc::UIBase* popUpControl(const std::string& form, const std::string& name);
    // The names of the open pop-ups, bottom first.
    static std::vector<std::string> openPopUps();

    // The text a control shows: a label's string, or the text put into a holder; "<none>" when the
    // control is missing or shows no text.
    static std::string textOf(const cc::UIBase* control);
    // A finger put down and lifted on the middle of a control where it is drawn now.
    static void tap(const cc::UIBase* control);
    // Answers the last rewarded-video request (watched or not), then a frame.
    void answerLastVideo(bool watched);
    // The ids of the rewarded-video requests made so far.
    std::vector<int> videoRequests() const;
    static void step(int frames = 1);
};

}  // namespace sharetest
