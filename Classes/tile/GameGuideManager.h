#pragma once
// The tutorial's manager of the tile picture: whether the tutorial was finished or skipped once
// (settings bool "_g_s_y_", default false, read once when the singleton is first used) and the
// step that is shown now.
//
//   bool done = qel::GameGuideManager::getInstance()->completed;
//
// This is the manager's first stage, kept minimal: it holds the remembered completion that the
// host asks for and the idle step state that the scene's gestures look at. The step targets read
// from "guide.txt", the tile scene and the overlay form "guide" that a run uses, the steps
// themselves and the completion that writes "_g_s_y_" are built on top of these fields.
//
// Engine thread only.
#include "qelCore/SingletonT.h"

namespace qel {

class GameGuideManager {
public:
    static GameGuideManager* getInstance() { return cc::SingletonT<GameGuideManager>::getInstance(); }

    static constexpr const char* kCompletedKey = "_g_s_y_";

    // The tutorial was finished or skipped once.
    bool completed = false;
    // The step shown now, 1 to 5; 0 while no tutorial runs.
    int stepIndex = 0;
    // Events counted in the current step, and the events it needs.
    int stepCounter = 0;
    int stepTarget = 0;

    // Starts over as on a fresh process start: no run, `completed` read again from the settings
    // store. For tests and hosts that switch the writable directory.
    void reload();

private:
    friend class cc::SingletonT<GameGuideManager>;
    GameGuideManager();
};

}  // namespace qel
