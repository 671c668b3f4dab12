#pragma once
// The game set up for a test on the test program's headless GL context, and torn down after it.
// A test program gets the GL context (support/GLTestSupport.h) when it uses anything declared here.
#include <memory>
#include <string>

#include "engine/platform/JavaBridge.h"

namespace cc {
class UIBase;
}

namespace testing_support {

// Points the file utilities at `writable` (made here, with its parents) as the writable directory
// and at the application's assets (built and checked-in), with no notch; reloads the settings
// store, the game data and the texture choice from it; puts a recording Java backend in place of
// the host (returned); and starts the director afresh with a new view named `viewName` on the
// test context (openView at 720 x 1280).
std::shared_ptr<engine::RecordingJavaBackend> startGame(const std::string& writable, const std::string& viewName);

// A new view named `viewName` on the test context made the director's: frame width x height,
// design 720 x 1280 at fixed width.
void openView(const std::string& viewName, float width = 720, float height = 1280);

// Ends the director (its scenes and view go), runs what was queued for the engine thread, drains
// the deferred releases, removes the Java backend and forgets the scenes the game held.
void stopGame();

// Frame steps of dt seconds.
void stepFrames(int frames, float dt = 1.0f / 60.0f);

// A finger put down and lifted at once on the middle of a control where it is drawn now (a
// failure of the calling test when the control is missing).
void tapControl(const cc::UIBase* control);

}  // namespace testing_support
