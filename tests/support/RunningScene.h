#pragma once
// The director's running scene for tests that run actions and timers without a view: a plain
// scene is made and entered (one frame of no time) when none runs yet.
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace testing_support {

inline engine::Scene* runningScene() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        director->mainLoop(0);
    }
    return director->getRunningScene();
}

}  // namespace testing_support
