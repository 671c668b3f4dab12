#pragma once
// Opening a dot picture the way the host activity's initDotMap does: the scene is created and
// becomes the running scene (at the next frame step), and the picture opens.
#include <cstdint>

namespace qel {

// Creates qel::GameDotScene, keeps it in dotScene_ (clearing _gameMainScene), replaces the running
// scene with it and opens the picture with GameDotScene::init (grid size, picture id). Answers the
// picture id in use (a new one for id 0), or 0 when the scene could not be created (then nothing
// changes). A dot picture shown before saves first and writes nothing more, so reopening the same
// picture reads its latest dots.
uint32_t openDotPicture(int pictureId, int gridSize);

}  // namespace qel
