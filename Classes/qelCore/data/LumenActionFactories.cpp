// The data-driven action factories, keys 0 to 59, registered by LumenActionCreater::init.
// Each entry is (key, factory); keep the table in increasing key order.
#include "qelCore/data/LumenActionCreater.h"

namespace cc {

const std::vector<std::pair<int, LumenActionDataManager::ActionCreaterFunc>>& LumenActionCreater::factoryTable() {
    static const std::vector<std::pair<int, LumenActionDataManager::ActionCreaterFunc>> table = {};
    return table;
}

}  // namespace cc
