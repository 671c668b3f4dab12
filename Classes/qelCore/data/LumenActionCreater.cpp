/*
 * Fills the action store from the factory table, replacing any factories already under those keys.
 */
#include "qelCore/data/LumenActionCreater.h"

namespace cc {

void LumenActionCreater::init() {
    LumenActionDataManager* store = LumenActionDataManager::getInstance();
    for (const auto& [key, factory] : factoryTable()) store->registActionCreaterFunc(key, factory);
}

}  // namespace cc
