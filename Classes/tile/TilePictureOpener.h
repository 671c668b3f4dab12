#pragma once
// Opening a tile picture the way the host activity does: the scene is created and becomes the
// running scene (at the next frame step), the picture opens, the host's view values are handed
// over and the saved progress is restored.
#include <string>

class GameMainScene;

namespace qel {

// Creates GameMainScene, keeps it in _gameMainScene (clearing dotScene_), replaces the running
// scene with it, opens the picture with initTileMap and passes position (as home), maximum scale,
// limits and pan factor before readFormXML. Returns the scene, or null when it could not be
// created (then _gameMainScene stays as it was). A scene whose picture did not open is returned
// too: it runs without a grid. A tile picture shown before saves first and is torn down, so a
// reopened picture restores its latest progress.
GameMainScene* openTilePicture(const std::string& pictureFile, const std::string& saveName, bool deleteSave,
                               float x, float y, float maxScale, float limitA, float limitB, float panFactor);

}  // namespace qel
