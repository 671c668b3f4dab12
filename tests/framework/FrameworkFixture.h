#pragma once
// Shared set-up of the framework tests: a 720 x 1280 view (or another frame size), a running
// framework scene, the fixture data set as the assets, and fixed frame steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/base/CreateT.h"
#include "qelCore/scene/BaseScene.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/UIScreen.h"

namespace fwtest {

inline std::string fixtureAssets() { return std::string(TEST_BUILD_ASSETS_DIR) + "../test_fixtures/framework/"; }

// Reads assets from that folder only.
inline void useAssets(const std::string& folder) {
    engine::FileUtils::getInstance()->setSearchPaths({});
    engine::FileUtils::getInstance()->setAssetsPath(folder);
}

class TestScene : public cc::CreateT<TestScene, cc::BaseScene> {};

inline void step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// Starts the director on a fresh view and a fresh running scene.
inline TestScene* startScene(float frameWidth = 720, float frameHeight = 1280,
                             engine::ResolutionPolicy policy = engine::ResolutionPolicy::FixedWidth) {
    engine::Director* d = engine::Director::getInstance();
    d->end();
    d->startAnimation();
    engine::GLView* view = engine::GLView::create("framework-test");
    view->setFrameSize(frameWidth, frameHeight);
    view->setDesignResolutionSize(720, 1280, policy);
    d->setOpenGLView(view);
    TestScene* scene = TestScene::create();
    d->runWithScene(scene);
    step();
    return scene;
}

inline void tap(engine::Vec2 at, int id = 0) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->touchesBeganAt({id}, {at});
    dispatcher->touchesEndedAt({id}, {at});
}

inline void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10, int id = 0) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->touchesBeganAt({id}, {from});
    for (int i = 1; i <= steps; ++i) {
        dispatcher->touchesMovedAt({id}, {from + (to - from) * (static_cast<float>(i) / steps)});
        step();
    }
    dispatcher->touchesEndedAt({id}, {to});
}

// A framework scene running with the fixture data loaded.
struct FrameworkTest : ::testing::Test {
    TestScene* scene = nullptr;
    cc::UIManager* ui = cc::UIManager::getInstance();

    void SetUp() override {
        fwtest::useAssets(fixtureAssets());
        cc::UIScreen::resetNotchState();
        cc::UIScreen::setNotchQuery([] { return false; });
        scene = startScene();
        initSceneFramework(scene, true);
    }
    void TearDown() override {
        engine::Director::getInstance()->end();
        engine::drainEngineThreadQueue();
        cc::setAssetReadObserver(nullptr);
    }
};

}  // namespace fwtest
