/*
 * Clears the UI manager's scene registries during init(), once the engine's own scene
 * initialisation has succeeded.
 */
#include "qelCore/scene/BaseScene.h"

#include "qelCore/ui/UIManager.h"

namespace cc {

bool BaseScene::init() {
    if (!Scene::init()) return false;
    UIManager::getInstance()->clearSceneRegistries();
    return true;
}

void BaseScene::onEnter() { Scene::onEnter(); }

void BaseScene::onExit() { Scene::onExit(); }

}  // namespace cc
