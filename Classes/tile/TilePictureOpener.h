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
// created: then the picture shown before stays whole and running, and _gameMainScene as it was.
// A scene whose picture did not open is returned too: it runs without a grid. Once the new scene
// exists, a tile picture shown before saves and is torn down, so a reopened picture restores its
// latest progress. `create` makes the scene (null: GameMainScene::createScene).
using TileSceneFactory = GameMainScene* (*)();
GameMainScene* openTilePicture(const std::string& pictureFile, const std::string& saveName, bool deleteSave,
                               float x, float y, float maxScale, float limitA, float limitB, float panFactor,
                               TileSceneFactory create = nullptr);

}  // namespace qel
