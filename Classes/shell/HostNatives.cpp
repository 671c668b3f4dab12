#include "shell/HostNatives.h"

#include "dot/DotPictureOpener.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaBridge.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/PictureScene.h"
#include "shell/SceneGlobals.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TilePictureOpener.h"

namespace qel {

PictureScene* heldPictureScene() {
    if (_gameMainScene) return _gameMainScene;
    return dotScene_;
}

void notifyPictureComplete(const std::string& path) {
    engine::javaCallStaticVoid(kHostActivityClass, "onPictureComplete", "(Ljava/lang/String;)V", {path});
}

namespace host {

void initTileMap(const std::string& pictureFile, const std::string& saveName, bool deleteSave, float x, float y,
                 float maxScale, float limitA, float limitB, float panFactor) {
    openTilePicture(pictureFile, saveName, deleteSave, x, y, maxScale, limitA, limitB, panFactor);
}

int initDotMap(int pictureId, int gridSize) { return static_cast<int>(openDotPicture(pictureId, gridSize)); }

void receiveGifts(int wands, int bombs) {
    if (_gameMainScene) _gameMainScene->receiveGifts(wands, bombs);
}

void setVibrate(bool enabled) {
    if (_gameMainScene) _gameMainScene->vibrationEnabled = enabled;
}

void setClickColor() {
    if (MainForm* hud = GameDataManager::getInstance()->mainForm) hud->setSelectedColorBlock();
}

void capture(const std::string& path) {
    if (PictureScene* held = heldPictureScene()) held->capturePicture(path, notifyPictureComplete);
}

void saveToXML() {
    if (PictureScene* held = heldPictureScene()) held->savePicture();
}

void readFormXML() {
    if (_gameMainScene) _gameMainScene->readFormXML();
}

void destroyDirector() {
    // Asked for from inside a host callback (a getData during a tap, say), the shut-down waits
    // until the library is back at its top level (engine::HostCall); the natives forget the
    // scenes at once, so nothing reaches them meanwhile.
    engine::Director::getInstance()->end();
    // The scenes' destructors clear their own globals when the shut-down releases them; a scene
    // that something else still retains must not stay reachable through the natives either.
    _gameMainScene = nullptr;
    dotScene_ = nullptr;
    rankScene = nullptr;
}

void clearScene() {
    if (_gameMainScene) _gameMainScene->clearScene();
}

void setHasAd(bool hasAd) { GameDataManager::getInstance()->hasAd = hasAd; }

bool isGuideComplete() {
    // At most one picture scene is held, so asking the held one asks the dot scene first.
    if (PictureScene* held = heldPictureScene()) return held->isTutorialComplete();
    return GameGuideManager::getInstance()->completed;
}

void startGuide() {
    if (PictureScene* held = heldPictureScene()) held->startTutorial();
}

bool drawFrame() {
    if (PictureScene* held = heldPictureScene()) return held->drawVideoFrame();
    return true;
}

}  // namespace host
}  // namespace qel
