#pragma once
// A framework scene with the action-factory fixture data ("exercise every key") loaded, and
// helpers to run game actions on nodes and forms with real frame steps.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/Actions.h"
#include "framework/FrameworkFixture.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/data/LumenActionCreater.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/UIScreen.h"

namespace facttest {

inline std::string fixtureAssets() { return std::string(TEST_BUILD_ASSETS_DIR) + "../test_fixtures/actionfactories/"; }

using fwtest::step;

// The frame steps that two rates of the game take (60 Hz and a slightly slower 62.5 Hz).
inline constexpr float kFrameSteps[] = {1.0f / 60.0f, 0.016f};

// Frames of dt needed to cover t seconds (with the engine's time tolerance).
inline int framesFor(float seconds, float dt) {
    int frames = 0;
    for (double t = 0; t + 1e-6 < seconds; t += dt) ++frames;
    return frames;
}

struct FactoryTest : ::testing::Test {
    fwtest::TestScene* scene = nullptr;
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::LumenActionDataManager* store = cc::LumenActionDataManager::getInstance();

    void SetUp() override { start(fixtureAssets()); }
    void TearDown() override {
        cc::LumenActionCreater::getInstance()->actionCallback = nullptr;
        engine::Director::getInstance()->end();
        engine::drainEngineThreadQueue();
    }

    void start(const std::string& assets) {
        fwtest::useAssets(assets);
        cc::UIScreen::resetNotchState();
        cc::UIScreen::setNotchQuery([] { return false; });
        scene = fwtest::startScene();
        initSceneFramework(scene, false);
    }

    // A plain node in the running scene.
    engine::Node* node() {
        engine::Node* n = engine::Node::create();
        scene->addChild(n);
        return n;
    }

    // Game action id on n; true when it was built and started.
    bool run(int id, engine::Node* n) { return store->runActionByNode(n, id, -1) != nullptr; }
};

}  // namespace facttest
