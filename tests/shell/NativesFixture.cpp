#include "NativesFixture.h"

#include <GLES2/gl2.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "support/GLTestSupport.h"
#include "tile/GameGuideManager.h"
#include "tile/TexManager.h"

namespace nativestest {

const char* const kPicture = "line 0 0\n1 1 0 \n2 1 2 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n";

void NativesTest::SetUp() {
    writable = dir.path() + "w/";
    files->createDirectory(writable);
    files->setWritablePath(writable);
    files->setAssetsPath(TEST_ASSETS_DIR);
    files->setSearchPaths({TEST_BUILD_ASSETS_DIR, TEST_ASSETS_DIR});
    cc::UIScreen::resetNotchState();
    cc::UIScreen::setNotchQuery([] { return false; });
    engine::UserDefault::getInstance()->reload();
    qel::GameDataManager::getInstance()->reload();
    qel::GameGuideManager::getInstance()->reload();
    qel::TexManager::getInstance()->reload();
    java = std::make_shared<engine::RecordingJavaBackend>();
    engine::setJavaBackend(java);

    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->startAnimation();
    engine::GLView* view = engine::GLView::create("natives-test");
    view->setSurface(&testing_support::glContext());
    director->setOpenGLView(view);
    setFrame(720, 1280);
    picture = dir.path() + "pic.txt";
    testing_support::writeFile(picture, kPicture);
}

void NativesTest::TearDown() {
    engine::Director::getInstance()->end();
    engine::drainEngineThreadQueue();
    engine::AutoreleasePool::instance().drain();
    engine::setJavaBackend(nullptr);
    _gameMainScene = nullptr;
    dotScene_ = nullptr;
    rankScene = nullptr;
    // The frames drew into the shared test context with the view's viewport; later tests of this
    // program draw with the context's own.
    glViewport(0, 0, testing_support::kWidth, testing_support::kHeight);
}

void NativesTest::step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

void NativesTest::setFrame(float width, float height, engine::ResolutionPolicy policy) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(720, 1280, policy);
}

engine::Scene* NativesTest::running() const { return engine::Director::getInstance()->getRunningScene(); }

}  // namespace nativestest
