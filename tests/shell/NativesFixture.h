#pragma once
// Set-up of the natives' tests: real GL (the test program's headless context as the view's
// surface), a 720 x 1280 view, the application's assets (built and checked-in), a fresh writable
// directory with the settings store, game data and tutorial state reloaded from it, a recording
// Java backend in place of the host, and a small picture file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GLView.h"
#include "engine/platform/JavaBridge.h"
#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"

namespace engine {
class Scene;
}

namespace nativestest {

// Two colours over five tiles:   1 1
//                                2 1 2
extern const char* const kPicture;

class NativesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frame steps of 1/60 s.
    void step(int frames = 1);
    // A new frame size and design policy for the view (design 720 x 1280).
    void setFrame(float width, float height, engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth);
    engine::Scene* running() const;

    testing_support::TempDir dir;
    std::string writable;  // dir + "w/"
    std::string picture;   // kPicture in dir
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::shared_ptr<engine::RecordingJavaBackend> java;
};

}  // namespace nativestest
