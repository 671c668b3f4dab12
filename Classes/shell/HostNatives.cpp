#include "shell/HostNatives.h"

#include <functional>

#include "engine/core/Director.h"
#include "engine/platform/JavaBridge.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/SceneGlobals.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"
#include "tile/TilePictureOpener.h"

namespace qel {
namespace {

using PathDone = std::function<void(const std::string&)>;

// ---- the dot picture scene ----------------------------------------------------------------------
// Each native's dot branch calls one of these. The dot picture scene is not part of this build:
// it cannot be created, dotScene_ stays null, and none of the calls below is reached.

// Creates the scene, holds it in dotScene_ (clearing _gameMainScene), makes it the running scene
// and initialises it; answers the picture id used, 0 when the scene cannot be created.
int openDotPicture(int /*pictureId*/, int /*gridSize*/) { return 0; }
void dotScreenShot(GameDotScene*, const std::string& /*path*/, PathDone /*done*/) {}
void dotSave(GameDotScene*) {}
bool dotGuideComplete(GameDotScene*) { return false; }
void dotStartGuide(GameDotScene*) {}
bool dotVideoFrame(GameDotScene*) { return true; }

}  // namespace

HeldPictureScene heldPictureScene() {
    HeldPictureScene held;
    if (_gameMainScene) held.tile = _gameMainScene;
    else held.dot = dotScene_;
    return held;
}

void notifyPictureComplete(const std::string& path) {
    engine::javaCallStaticVoid(kHostActivityClass, "onPictureComplete", "(Ljava/lang/String;)V", {path});
}

namespace host {

void initTileMap(const std::string& pictureFile, const std::string& saveName, bool deleteSave, float x, float y,
                 float maxScale, float limitA, float limitB, float panFactor) {
    openTilePicture(pictureFile, saveName, deleteSave, x, y, maxScale, limitA, limitB, panFactor);
}

int initDotMap(int pictureId, int gridSize) {
    return openDotPicture(pictureId, gridSize);
}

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
    const HeldPictureScene held = heldPictureScene();
    if (held.tile) held.tile->captureOld(path, notifyPictureComplete);
    else if (held.dot) dotScreenShot(held.dot, path, notifyPictureComplete);
}

void saveToXML() {
    const HeldPictureScene held = heldPictureScene();
    if (held.tile) held.tile->saveToXML();
    else if (held.dot) dotSave(held.dot);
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
    if (dotScene_) return dotGuideComplete(dotScene_);
    return GameGuideManager::getInstance()->completed;
}

void startGuide() {
    const HeldPictureScene held = heldPictureScene();
    if (held.tile) held.tile->startGuide();
    else if (held.dot) dotStartGuide(held.dot);
}

bool drawFrame() {
    const HeldPictureScene held = heldPictureScene();
    if (held.tile) return held.tile->videoFrame();
    if (held.dot) return dotVideoFrame(held.dot);
    return true;
}

}  // namespace host
}  // namespace qel
