#include "dot/DotPictureOpener.h"

#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "shell/SceneGlobals.h"
#include "tile/TexManager.h"

namespace qel {

uint32_t openDotPicture(int pictureId, int gridSize) {
    // The engine replaces the shown scene only at the next frame, when it saves as it leaves; the
    // new scene reads the file now, so the old one saves first and then stays quiet.
    if (GameDotScene* previous = TexManager::getInstance()->dotScene) previous->closePicture();
    GameDotScene* scene = GameDotScene::create();
    if (!scene) return 0;
    dotScene_ = scene;
    // The engine destroys a replaced scene only at its next frame; the tile scene's global must
    // not outlive its place as the open picture.
    _gameMainScene = nullptr;
    engine::Director::getInstance()->replaceScene(scene);
    return scene->init(gridSize, static_cast<unsigned>(pictureId));
}

}  // namespace qel
