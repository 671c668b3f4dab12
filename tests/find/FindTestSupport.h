#pragma once
// Shared set-up of the find mission's tests, on the game set-up of support/GameTestSupport.h: real
// GL, a 720 x 1280 view, the application's assets (the sample set "find/garden"), a fresh writable
// directory with the settings store reloaded from it, a recording Java backend, the hand-over
// record started afresh and the wall clock set to a fixed second.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/JavaBridge.h"
#include "support/TempDir.h"

class FindForm;
namespace cc {
class UIBase;
}

namespace findtest {

// The sample set: nine pictures in card order, the targets at cards 1, 4 and 7.
extern const std::string kFolder;
extern const std::vector<std::string> kPictures;
extern const std::vector<std::string> kTargets;
extern const std::vector<std::string> kTexts;  // intro picture, title, mission name
// The wall clock's second at the start of each test.
constexpr int kStartSecond = 1700000000;

struct FindTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string writable;
    std::shared_ptr<engine::RecordingJavaBackend> java;

    void SetUp() override;
    void TearDown() override;

    // Enters the mission through FindExternInterface::enterLumenViewInit, then a frame (the new
    // scene runs from it). False when nothing opened.
    bool enter(const std::string& hours = "24", bool skipIntro = false);
    // Enters as the picture screens hand a picture back (finished or not).
    bool enterBack(const std::string& key, bool finished, const std::string& hours = "24");

    FindForm* form() const;
    // A control of the main form "findscene" / of the top-most open pop-up of that name.
    cc::UIBase* control(const std::string& name) const;
    cc::UIBase* popUp(const std::string& formName) const;
    cc::UIBase* popUpControl(const std::string& formName, const std::string& name) const;
    // The text a holder control got from the mission (its label), "" when none.
    static std::string textIn(const cc::UIBase* holder);

    // A finger put down and lifted on the middle of a control where it is drawn now.
    void tap(const cc::UIBase* control);
    void step(int frames = 1);
    // Frame steps of 1/60 s covering `seconds`.
    void stepSeconds(float seconds);

    // The intro seen, the shuffle played and "find_tapgo" confirmed: the clock runs.
    void playToRunningClock();

    // A picture's progress as the picture screens store it, and its finished image file.
    void setProgress(const std::string& key, float progress);
    void writeFinishedImage(const std::string& key);
    // The tile progress file of a picture (key + ".xml") written into the writable directory.
    void writeProgressFile(const std::string& key);
    bool progressFileExists(const std::string& key) const;
};

}  // namespace findtest
