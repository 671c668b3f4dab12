// Progress of a tile picture: the three files named after the save name in the writable directory
// (grid of applied colours "<save>.xml", history "<save>.xml_r.xml", wrong-tile count
// "<save>.xml_w.xml"), restoring from them, the tear-down of a picture and the drawing-time reset.
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace {

// The HUD's action that checks for the gift offer.
const int kHudGiftActionTag = 1;

}  // namespace

// Writes the three progress files. The file writers land here with the restore that reads them;
// until then a picture's progress lives only as long as its scene.
void GameMainScene::saveToXML() {}

// Restores the saved progress and settles the view. Reading the grid and history files lands
// here with the file writers; what follows the reading is done now: the selected colour is
// known to the completion map, the layers stand at (0, 0) as their home, and the HUD learns
// whether the picture is complete.
void GameMainScene::readFormXML() {
    if (!hasGrid()) return;
    progress = static_cast<float>(colouredCount) / static_cast<float>(tileCount);
    if (selectedColour != 0) colourComplete.emplace(selectedColour, false);
    setTileMapPosition(0, 0, true);
    if (qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm) {
        if (isPictureComplete()) {
            hud->onStartCompletedGame();
        } else {
            hud->setSelectedColorBlock();
            hud->onColorError(errorCount);
        }
    }
}

void GameMainScene::deleteXML(const std::string& name) {
    if (!isSafeSaveName(name)) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->removeFile(files->getWritablePath() + name + ".xml");
}

void GameMainScene::clearCurrentSaveTime() {
    if (!isSafeSaveName(saveName)) return;
    engine::UserDefault::getInstance()->setIntegerForKey(saveName + "_drawColorTime", 0);
}

void GameMainScene::clearScene() {
    if (!baseLayer) return;
    stopAllActions();
    stopBoosters();
    if (qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm) hud->stopActionByTag(kHudGiftActionTag);
    completed = false;
    gestureReset = true;
    errorCursor = -1;

    // The sprites go first, then every child of the scene: the layers' holder and the UI root
    // with its forms.
    for (engine::SpriteBatchNode* layer : {numberLayer.get(), highlightLayer.get(), baseLayer.get(), colouredLayer.get()})
        if (layer) layer->removeAllSprites();
    getEventDispatcher()->removeEventListenersForTarget(this, true);
    removeAllChildren();
    pictureHolder.reset();
    releaseGrid_();

    unlimitedBombMode = false;
    highlightedPlaces.clear();
    doneCounts.clear();
    colourComplete.clear();
    history.clear();
    numberOpacity = 0;
    selectedColour = 0;
    progress = 0;
    wandArmed = false;
    bombArmed = false;
    errorCount = 0;
    colouredCount = 0;
}
