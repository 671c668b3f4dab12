#include "NativesFixture.h"

#include <GLES2/gl2.h>

#include "engine/core/Director.h"
#include "support/GLTestSupport.h"
#include "support/GameTestSupport.h"
#include "tile/GameGuideManager.h"

namespace nativestest {

const char* const kPicture = "line 0 0\n1 1 0 \n2 1 2 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n";

void NativesTest::SetUp() {
    writable = dir.path() + "w/";
    java = testing_support::startGame(writable, "natives-test");
    qel::GameGuideManager::getInstance()->reload();
    picture = dir.path() + "pic.txt";
    testing_support::writeFile(picture, kPicture);
}

void NativesTest::TearDown() {
    testing_support::stopGame();
    // The frames drew into the shared test context with the view's viewport; later tests of this
    // program draw with the context's own.
    glViewport(0, 0, testing_support::kWidth, testing_support::kHeight);
}

void NativesTest::step(int frames) { testing_support::stepFrames(frames); }

void NativesTest::setFrame(float width, float height, engine::ResolutionPolicy policy) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(720, 1280, policy);
}

engine::Scene* NativesTest::running() const { return engine::Director::getInstance()->getRunningScene(); }

}  // namespace nativestest
