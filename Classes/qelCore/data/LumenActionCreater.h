#pragma once
// The registration of the data-driven action factories (keys 0 to 59) with the game-action
// store. init() runs at every scene start, before any form is built.
#include <functional>
#include <utility>
#include <vector>

#include "qelCore/base/SingletonT.h"
#include "qelCore/data/LumenActionDataManager.h"

namespace cc {

class LumenActionCreater : public SingletonT<LumenActionCreater> {
public:
    // Called by the factory of key 43 with its parameter; empty unless the game sets it.
    std::function<void(int)> actionCallback;

    // Registers every factory of factoryTable() with LumenActionDataManager, in table order.
    void init();

    // The factories by key, in increasing key order (LumenActionFactories.cpp).
    static const std::vector<std::pair<int, LumenActionDataManager::ActionCreaterFunc>>& factoryTable();

private:
    friend class SingletonT<LumenActionCreater>;
    LumenActionCreater() = default;
};

}  // namespace cc
