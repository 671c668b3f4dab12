/*
 * Starts, drives and stops the whole game inside a test. startGame points storage at the test's
 * directories, reloads the singletons from there, installs a recording Java backend and opens a
 * view on the shared GL context. Tests then send taps and step frames by hand, and stopGame takes
 * everything down so that the next test can start again.
 */
#include "support/GameTestSupport.h"

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIBase.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/GameDataManager.h"
#include "shell/GameInstall.h"
#include "shell/SceneGlobals.h"
#include "support/GLTestSupport.h"
#include "tile/TexManager.h"

namespace testing_support {

std::shared_ptr<engine::RecordingJavaBackend> startGame(const std::string& writable, const std::string& viewName) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(writable);
    files->setWritablePath(writable);
    files->setAssetsPath(TEST_ASSETS_DIR);
    // The build's assets are searched first, so a file there hides one of the same name in the
    // source assets.
    files->setSearchPaths({TEST_BUILD_ASSETS_DIR, TEST_ASSETS_DIR});
    cc::UIScreen::resetNotchState();
    cc::UIScreen::setNotchQuery([] { return false; });
    // The singletons may still hold values of an earlier test. They are reloaded only now because
    // the paths must be in place first.
    engine::UserDefault::getInstance()->reload();
    qel::GameDataManager::getInstance()->reload();
    qel::TexManager::getInstance()->reload();
    qel::installGameParts();
    auto java = std::make_shared<engine::RecordingJavaBackend>();
    engine::setJavaBackend(java);

    engine::Director* director = engine::Director::getInstance();
    // Ends whatever an earlier run left in the director before it is started again.
    director->end();
    director->startAnimation();
    openView(viewName);
    return java;
}

void openView(const std::string& viewName, float width, float height) {
    engine::GLView* view = engine::GLView::create(viewName);
    view->setSurface(&glContext());
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    engine::Director::getInstance()->setOpenGLView(view);
}

void stopGame() {
    engine::Director::getInstance()->end();
    // Work still queued for the engine thread runs now, before the pool is emptied and the Java
    // backend is removed.
    engine::drainEngineThreadQueue();
    engine::AutoreleasePool::instance().drain();
    engine::setJavaBackend(nullptr);
    // These globals would otherwise carry scene pointers of this game into the next one.
    _gameMainScene = nullptr;
    dotScene_ = nullptr;
    rankScene = nullptr;
}

void tapControl(const cc::UIBase* control) {
    // A fatal assertion returns from this function only; the calling test goes on.
    ASSERT_NE(control, nullptr);
    const engine::Rect r = control->getWorldRect();
    const engine::Vec2 at(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    // Touch 0 goes down and up at the centre of the control without moving in between, which makes
    // it a tap and not a drag.
    input->touchesBeganAt({0}, {at});
    input->touchesEndedAt({0}, {at});
}

void stepFrames(int frames, float dt) {
    // Every frame gets the same dt, so the time stepped is frames * dt, however long the test
    // really takes.
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

}  // namespace testing_support
