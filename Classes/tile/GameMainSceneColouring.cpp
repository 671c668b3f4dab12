// The rules of colour by number: choosing a colour, colouring one tile right or wrong, the
// per-colour and whole-picture progress, the history, completion with its gold and score, the
// report to the host and the error finder.
//
// A colouring step touches only its own place: a few sprites of that tile (a few bytes of vertex
// data each), one entry of each count map and one history record. Nothing here walks the grid,
// except the highlight of a colour (which walks that colour's own place list) and the error finder.

#include "engine/actions/ActionTween.h"
#include "engine/base/Clock.h"
#include "engine/base/Math.h"
#include "engine/platform/JavaBridge.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"
#include "shell/GameDataManager.h"
#include "shell/HostClasses.h"
#include "shell/RankingNatives.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace {

const char* kNoErrorToast = "Congratulations, No error";
// The error finder's zoom runs on the base layer under this tag, so a new search replaces it.
const int kErrorZoomTag = 0x45525a;  // "ERZ"
const float kErrorZoomSeconds = 0.3f;

int countOr0(const std::unordered_map<int, int>& counts, int key) {
    auto it = counts.find(key);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

// ---- choosing a colour -----------------------------------------------------------------------------

void GameMainScene::setClickColor(int colour) {
    if (colour < 0 || static_cast<size_t>(colour) >= palette.size()) return;
    selectedTint = palette[size_t(colour)];
    selectedColour = colour;
    highlight(colour);
    noteColourSelection_(colour);
}

void GameMainScene::highlight(int colour) {
    // The highlight layer holds the sprites of one colour's open tiles at a time, made afresh for
    // each colour in the order of its places, so a layer never holds the other colours' hidden
    // highlights.
    for (int32_t place : highlightedPlaces) tiles[size_t(place)].highlightSprite = nullptr;
    highlightedPlaces.clear();
    if (highlightLayer) highlightLayer->removeAllSprites();
    if (!highlightLayer || colour <= 0 || static_cast<size_t>(colour) >= placesByColour.size()) return;
    for (int32_t place : placesByColour[size_t(colour)]) {
        if (doneFlags[size_t(place)]) continue;
        engine::BatchSprite* sprite = highlightLayer->addSprite();
        sprite->setPosition(tilePosition(place / columns_, place % columns_));
        sprite->setScale(kTileScale);
        sprite->setColor(highlightColour);
        sprite->setOpacity(static_cast<uint8_t>(highlightOpacity));
        tiles[size_t(place)].highlightSprite = sprite;
        highlightedPlaces.push_back(place);
    }
}

// ---- the colouring step ------------------------------------------------------------------------------

bool GameMainScene::placeAt_(const engine::Vec2& worldPoint, int& row, int& column) const {
    if (!hasGrid()) return false;
    // From the base layer's anchor-relative coordinates in 128-unit tiles.
    const engine::Vec2 local = baseLayer->convertToNodeSpaceAR(worldPoint);
    const float x = (local.x + mapSize.width / 2) / kTilePitch;
    const float rowFromBottom = (local.y + mapSize.height / 2) / kTilePitch;
    if (!(x >= 0 && rowFromBottom >= 0 && x < columns_ && rowFromBottom < rows_)) return false;
    column = static_cast<int>(x);
    row = rows_ - 1 - static_cast<int>(rowFromBottom);
    return true;
}

bool GameMainScene::clickTile(const engine::Vec2& worldPoint) {
    int r = 0, c = 0;
    if (!placeAt_(worldPoint, r, c)) return false;
    // Never while two fingers are down.
    if (beganTouchCount > 1 || movedTouchCount >= 2) return false;

    clickInProgress = true;
    if (selectedColour == 0) {
        clickInProgress = false;
        return false;
    }
    if (!colourPlace_(r, c)) {
        clickInProgress = false;
        return false;
    }
    onGuideTileColoured_();
    clickInProgress = false;
    return true;
}

bool GameMainScene::colourPlace_(int r, int c) {
    if (!hasGrid() || !isInsideGrid(r, c)) return false;
    const size_t index = size_t(placeIndex(r, c));
    if (doneFlags[index]) return false;
    TileData& tile = tiles[index];
    const int k = selectedColour;
    if (tile.colour == k) {
        clickColour(k, r, c);
        computeColorCount(k);
        judgeColorComplete(k);
        progress = static_cast<float>(colouredCount) / static_cast<float>(tileCount);
        appendHistory_(r, c, k, false, false);
    } else {
        // Wrong: the tile shows the chosen colour faintly and stays open.
        if (engine::BatchSprite* sprite = colouredSprite_(int(index))) {
            sprite->setColor(selectedTint);
            sprite->setOpacity(static_cast<uint8_t>(kWrongOpacity));
            sprite->setVisible(true);
        }
        if (appliedColours[index] == 0) {
            ++errorCount;
            if (qel::MainForm* hud = hud_()) hud->onColorError(errorCount);
        }
        appliedColours[index] = -k;
        appendHistory_(r, c, -k, false, false);
    }
    returnData(k, false);
    return true;
}

void GameMainScene::clickColour(int k, int r, int c) {
    if (!hasGrid() || !isInsideGrid(r, c)) return;
    if (k <= 0 || static_cast<size_t>(k) >= palette.size()) return;
    const size_t index = size_t(placeIndex(r, c));
    TileData& tile = tiles[index];
    if (!tile.baseSprite) return;  // a place without a tile
    tile.baseSprite->setVisible(false);
    if (tile.numberSprite) tile.numberSprite->setVisible(false);
    if (tile.highlightSprite) tile.highlightSprite->setVisible(false);
    engine::BatchSprite* coloured = colouredSprite_(int(index));
    coloured->setColor(palette[size_t(k)]);
    coloured->setOpacity(255);
    coloured->setVisible(true);
    if (appliedColours[index] < 0) {
        --errorCount;
        if (qel::MainForm* hud = hud_()) hud->onColorError(errorCount);
    }
    appliedColours[index] = k;
    doneFlags[index] = 1;
    if (!replaying) ++colouredCount;
}

// ---- per-colour counts ---------------------------------------------------------------------------

void GameMainScene::computeColorCount(int k) {
    if (!hasGrid()) return;
    const int done = ++doneCounts[k];
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    data->colourDoneCounts[k] = done;
    if (done >= countOr0(data->colourTotalCounts, k)) {
        if (qel::MainForm* hud = hud_()) hud->setColorDone(k);
    }
}

void GameMainScene::judgeColorComplete(int k) {
    if (!hasGrid()) return;
    bool& complete = colourComplete.emplace(k, false).first->second;
    if (countOr0(doneCounts, k) >= countOr0(colourTotals, k)) complete = true;
}

// ---- history -------------------------------------------------------------------------------------

void GameMainScene::appendHistory_(int row, int column, int colourValue, bool flagA, bool flagB) {
    if (!history.empty()) {
        const ColourData& last = history.back();
        if (last.row == row && last.column == column && last.colourValue == colourValue) return;
    }
    history.push_back(ColourData{row, column, colourValue, flagA, flagB});
}

void GameMainScene::reportData(int row, int column, int colourValue, bool flagA, bool flagB) {
    appendHistory_(row, column, colourValue, flagA, flagB);
}

// ---- completion and the report to the host ---------------------------------------------------------

void GameMainScene::returnData(int k, bool boosterUsed) {
    if (!hasGrid()) return;
    colourComplete.emplace(k, false);
    if (isPictureComplete() && !completed) {
        completed = true;
        qel::GameDataManager* data = qel::GameDataManager::getInstance();
        // One gold per hundred tiles, only the first time this save name is finished.
        if (data->kv->get<int>(saveName, 0) <= 0) data->setGold(saveName, colouredCount / 100, false);
        baseLayer->setScale(fitScale);
        setTileMapPosition(homePosition.x, homePosition.y, false);
        saveToXML();
    }
    reportData_(k, boosterUsed);
}

void GameMainScene::reportData_(int k, bool boosterUsed) {
    if (!hasGrid()) return;
    const bool complete = isPictureComplete();
    if (boosterUsed) reportBoosterUse_(complete);
    if (k == 0) return;

    // Drawing time: the time since this visit's first report, added to what earlier visits stored.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string timeKey = saveName + "_drawColorTime";
    const int32_t now = static_cast<int32_t>(engine::wallClockWholeSeconds());
    if (drawingStart == 0 && drawingBase == 0) {
        drawingStart = now;
        drawingBase = settings->getIntegerForKey(timeKey, 0);
    }
    settings->setIntegerForKey(timeKey, engine::saturatedInt(static_cast<long long>(drawingBase) + (static_cast<long long>(now) - drawingStart)));

    if (complete) {
        // The score totals count a picture once per save name. The find mission keeps a picture's
        // progress as a number under the same key, so only a stored flag says "counted".
        if (!settings->isFlagSetForKey(saveName)) {
            settings->setBoolForKey(saveName, true);
            qel::GameDataManager::getInstance()->setWeekScore_(tileCount);
            settings->setIntegerForKey(qel::ranking::kAllTimeScoreKey, engine::saturatedInt(static_cast<long long>(settings->getIntegerForKey(qel::ranking::kAllTimeScoreKey, 0)) + tileCount));
        }
        settings->setIntegerForKey(saveName + "_imgScore", tileCount);
    }

    const bool colourDone = colourComplete[k];
    const int score = complete ? tileCount : colouredCount;
    FindExternInterface* find = FindExternInterface::getInstance();
    if (!find->fromFind) {
        engine::javaCallStaticVoid(qel::kHostActivityClass, "getData", "(IZFII)V",
                                   {k, colourDone, progress, errorCount, score});
        return;
    }
    // Opened from the find mission: the progress goes back to the mission instead.
    find->finished = complete;
    find->progress = progress;
    if (complete) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + FindTools::kFindFolder;
        if (!files->isDirectoryExist(folder)) files->createDirectory(folder);
    }
}

// ---- error finder --------------------------------------------------------------------------------

void GameMainScene::findError() {
    if (!hasGrid()) return;
    const int places = rows_ * columns_;
    int found = -1;
    for (int i = errorCursor + 1; i < places && found < 0; ++i)
        if (appliedColours[size_t(i)] < 0) found = i;
    if (found < 0 && errorCursor >= 0) {
        for (int i = 0; i <= errorCursor && i < places && found < 0; ++i)
            if (appliedColours[size_t(i)] < 0) found = i;
    }
    if (found < 0) {
        errorCursor = -1;
        engine::javaCallStaticVoid(qel::kSdkBridgeClass, "toast", "(Ljava/lang/String;)V", {kNoErrorToast});
        return;
    }

    errorCursor = found;
    const int r = found / columns_, c = found % columns_;
    // Zoom in to the largest scale with the wrong tile at the holder's origin.
    baseLayer->stopActionByTag(kErrorZoomTag);
    engine::Action* zoom = engine::ActionFloat::create(kErrorZoomSeconds, baseLayer->getScale(), maxScale, [this, r, c](float v) {
        const engine::Vec2 anchor = baseLayer->getAnchorPoint();
        baseLayer->setScale(v);
        baseLayer->setPosition(engine::Vec2(-v * (c * kTilePitch + kTilePitch / 2 - anchor.x * mapSize.width),
                                            v * (r * kTilePitch + kTilePitch / 2 - anchor.y * mapSize.height)));
        scaleTileNodes_(v);
    });
    if (!zoom) return;
    zoom->setTag(kErrorZoomTag);
    baseLayer->runAction(zoom);
}
