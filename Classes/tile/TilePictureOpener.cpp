#include "tile/TilePictureOpener.h"

#include "engine/core/Director.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"

namespace qel {

GameMainScene* openTilePicture(const std::string& pictureFile, const std::string& saveName, bool deleteSave,
                               float x, float y, float maxScale, float limitA, float limitB, float panFactor,
                               TileSceneFactory create) {
    GameMainScene* scene = create ? create() : GameMainScene::createScene();
    // Without a new scene the picture shown now stays as it is.
    if (!scene) return nullptr;
    // The picture shown now saves before the new one restores (it might be the same picture), and
    // is torn down, so that it writes nothing more when it leaves at the next frame.
    if (GameMainScene* previous = GameDataManager::getInstance()->scene) {
        previous->saveToXML();
        previous->clearScene();
    }
    _gameMainScene = scene;
    // The engine destroys a replaced scene only at its next frame; the dot scene's global must
    // not outlive its place as the open picture.
    dotScene_ = nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    scene->initTileMap(pictureFile, saveName, deleteSave);
    scene->setTileMapPosition(x, y, true);
    scene->setMaxScale(maxScale);
    scene->setLimitHeight(limitA, limitB);
    scene->setMoveScale(panFactor);
    scene->readFormXML();
    return scene;
}

}  // namespace qel
