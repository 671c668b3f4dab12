#include "tile/GameGuideManager.h"

#include "engine/storage/Settings.h"

namespace qel {

GameGuideManager::GameGuideManager() { reload(); }

void GameGuideManager::reload() {
    stepIndex = 0;
    stepCounter = 0;
    stepTarget = 0;
    completed = engine::UserDefault::getInstance()->getBoolForKey(kCompletedKey, false);
}

}  // namespace qel
