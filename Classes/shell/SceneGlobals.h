#pragma once
// The top-level scenes that the host's natives opened. None of these owns its scene (the engine's
// reference counting does); each scene's destructor clears the global that still points to it,
// and opening one picture scene clears the other picture scene's global, because the engine
// destroys a replaced scene only at its next frame.
class GameMainScene;
class RankScene;
namespace qel {
class GameDotScene;
}

extern GameMainScene* _gameMainScene;  // the tile picture scene
extern qel::GameDotScene* dotScene_;   // the dot picture scene
extern RankScene* rankScene;           // the ranking scene

namespace qel {

// Clears `holder` when it points to `object` and leaves it alone otherwise: a destructor that
// runs after a newer scene took the global must not clear the newer one. True when cleared.
template <class T>
bool clearIfPointsTo(T*& holder, const T* object) {
    if (object == nullptr || holder != object) return false;
    holder = nullptr;
    return true;
}

}  // namespace qel
