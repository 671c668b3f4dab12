/*
 * Gives a scene the window's size as its content size once Node::init() has succeeded.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createWithInit<Scene>(); }

bool Scene::init() {
    if (!Node::init()) return false;
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
