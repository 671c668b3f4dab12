// Progress of a tile picture: the three files named after the save name in the writable directory
// (grid of applied colours "<save>.xml", history "<save>.xml_r.xml", wrong-tile count
// "<save>.xml_w.xml"), restoring from them, restarting, the tear-down of a picture, the
// drawing-time reset and the on-screen replay of the history.
//
// Every file is replaced whole through the engine's atomic writer: a write that fails keeps the
// previous file and is logged. Restoring starts from a clear colouring, so restoring twice gives
// the same state; values that cannot come from play (outside the grid, beyond the palette, a right
// colour that is not the tile's own) are dropped.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/input/EventDispatcher.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace {

// The replay's repeating tick on the scene.
const int kReplayActionTag = 0x52504c;  // "RPL"
const float kReplayInterval = 0.016f;
// A wrongly coloured tile as the restore shows it (a live wrong tap shows kWrongOpacity).
const int kRestoredWrongOpacity = 50;

const char* kGridSuffix = ".xml";
const char* kHistorySuffix = ".xml_r.xml";
const char* kWrongCountSuffix = ".xml_w.xml";

std::string progressPath(const std::string& saveName, const char* suffix) {
    return engine::FileUtils::getInstance()->getWritablePath() + saveName + suffix;
}

// A number piece read as atoi reads it (leading blanks, sign, digits up to the first other
// character, 0 without digits), clamped to the int range instead of overflowing.
int pieceNumber(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > INT_MAX) return value < 0 ? INT_MIN : INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool writeOrLog(bool written, const std::string& path) {
    if (!written) engine::log("tile progress: could not write %s; the previous file stays", path.c_str());
    return written;
}

}  // namespace

// ---- saving ----------------------------------------------------------------------------------------

void GameMainScene::saveToXML() {
    if (!hasGrid() || !isSafeSaveName(saveName)) return;
    engine::FileUtils* files = engine::FileUtils::getInstance();

    engine::ValueVector rows;
    rows.reserve(static_cast<size_t>(gridRows()));
    std::string line;
    for (int r = 0; r < gridRows(); ++r) {
        line.clear();
        for (int c = 0; c < gridColumns(); ++c) {
            line += std::to_string(appliedColours[static_cast<size_t>(placeIndex(r, c))]);
            line += ' ';
        }
        rows.emplace_back(line);
    }
    const std::string gridPath = progressPath(saveName, kGridSuffix);
    writeOrLog(files->writeValueVectorToFile(rows, gridPath), gridPath);

    const std::string wrongPath = progressPath(saveName, kWrongCountSuffix);
    writeOrLog(files->writeStringToFile(std::to_string(errorCount), wrongPath), wrongPath);

    if (history.empty()) return;
    engine::ValueVector records;
    records.reserve(history.size());
    char text[80];
    for (const ColourData& step : history) {
        std::snprintf(text, sizeof text, "%d %d %d %d %d ", step.row, step.column, step.colourValue, step.flagA ? 1 : 0,
                      step.flagB ? 1 : 0);
        records.emplace_back(std::string(text));
    }
    const std::string historyPath = progressPath(saveName, kHistorySuffix);
    writeOrLog(files->writeValueVectorToFile(records, historyPath), historyPath);
}

// ---- restoring -------------------------------------------------------------------------------------

std::vector<int32_t> GameMainScene::readGridFile_() const {
    const engine::ValueVector rows =
        engine::FileUtils::getInstance()->getValueVectorFromFile(progressPath(saveName, kGridSuffix));
    if (rows.empty()) return {};
    std::vector<int32_t> restored(tiles.size(), 0);
    const long long paletteSize = static_cast<long long>(palette.size());
    const Tools::ParseFile* parser = Tools::ParseFile::getInstance();
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(gridRows()); ++r) {
        if (!rows[r].isString()) continue;
        const std::vector<std::string> pieces = parser->split(rows[r].asString(), " ");
        for (size_t c = 0; c < pieces.size() && c < static_cast<size_t>(gridColumns()); ++c) {
            const int value = pieceNumber(pieces[c]);
            const long long magnitude = std::llabs(static_cast<long long>(value));
            const size_t index = static_cast<size_t>(placeIndex(int(r), int(c)));
            const int own = tiles[index].colour;
            // Only what play can leave behind: a tile's own colour, or a palette colour that is
            // not the tile's own marked wrong.
            if (own <= 0 || magnitude >= paletteSize || (value > 0 && value != own) || value == -own) continue;
            restored[index] = value;
        }
    }
    return restored;
}

void GameMainScene::readHistoryFile_() {
    history.clear();
    const engine::ValueVector records =
        engine::FileUtils::getInstance()->getValueVectorFromFile(progressPath(saveName, kHistorySuffix));
    const long long paletteSize = static_cast<long long>(palette.size());
    const Tools::ParseFile* parser = Tools::ParseFile::getInstance();
    for (const engine::Value& record : records) {
        if (!record.isString()) continue;
        const std::vector<std::string> pieces = parser->split(record.asString(), " ");
        if (pieces.size() < 5) continue;
        const int row = pieceNumber(pieces[0]);
        const int column = pieceNumber(pieces[1]);
        const int value = pieceNumber(pieces[2]);
        // Records the replay and the timelapse could not draw are dropped.
        if (!isInsideGrid(row, column) || std::llabs(static_cast<long long>(value)) >= paletteSize) continue;
        if (value > 0 && tiles[static_cast<size_t>(placeIndex(row, column))].colour != value) continue;
        appendHistory_(row, column, value, pieceNumber(pieces[3]) != 0, pieceNumber(pieces[4]) != 0);
    }
}

void GameMainScene::resetColouring_() {
    if (replaying) {
        replaying = false;
        stopActionByTag(kReplayActionTag);
    }
    // No colour stays highlighted: the highlight sprites go, and no tile keeps one.
    highlight(0);
    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& tile = tiles[i];
        appliedColours[i] = 0;
        doneFlags[i] = tile.baseSprite ? 0 : 1;
        if (!tile.baseSprite) continue;
        if (tile.colouredSprite) tile.colouredSprite->setVisible(false);
        tile.baseSprite->setVisible(true);
        if (tile.numberSprite) tile.numberSprite->setVisible(true);
    }
    completed = false;
    colouredCount = 0;
    progress = 0;
    errorCount = 0;
    colourComplete.clear();
    doneCounts.clear();
    qel::GameDataManager::getInstance()->colourDoneCounts.clear();
}

void GameMainScene::readFormXML() {
    if (!hasGrid()) return;
    resetColouring_();
    // The HUD follows: colours finished by play since the last save are open again until the
    // restore finishes them anew.
    if (qel::MainForm* hud = hud_()) hud->reopenColours();
    const std::vector<int32_t> restored = readGridFile_();
    int wrong = 0;
    for (size_t i = 0; i < restored.size(); ++i) {
        const int t = restored[i];
        if (t == 0) continue;
        const int r = static_cast<int>(i) / gridColumns();
        const int c = static_cast<int>(i) % gridColumns();
        if (t > 0) {
            clickColour(t, r, c);
            computeColorCount(t);
            judgeColorComplete(t);
        } else {
            if (engine::BatchSprite* sprite = colouredSprite_(static_cast<int>(i))) {
                sprite->setColor(palette[static_cast<size_t>(-t)]);
                sprite->setOpacity(static_cast<uint8_t>(kRestoredWrongOpacity));
                sprite->setVisible(true);
            }
            appliedColours[i] = t;
            ++wrong;
        }
    }
    errorCount = wrong;
    progress = static_cast<float>(colouredCount) / static_cast<float>(tileCount);
    readHistoryFile_();
    if (selectedColour > 0 && static_cast<size_t>(selectedColour) < palette.size()) colourComplete.emplace(selectedColour, false);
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

// ---- deleting, the drawing time and restarting -----------------------------------------------------

void GameMainScene::deleteXML(const std::string& name) {
    if (!isSafeSaveName(name)) return;
    engine::FileUtils::getInstance()->removeFile(progressPath(name, kGridSuffix));
}

void GameMainScene::clearCurrentSaveTime() {
    if (!isSafeSaveName(saveName)) return;
    engine::UserDefault::getInstance()->setIntegerForKey(saveName + "_drawColorTime", 0);
}

void GameMainScene::restart() {
    if (!hasGrid()) return;
    clearCurrentSaveTime();
    resetColouring_();
    saveToXML();
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    if (qel::MainForm* hud = data->mainForm) hud->onRestart();
    data->colourDoneCounts.clear();
    if (qel::MainForm* hud = data->mainForm) hud->setSelectedColorBlock();
}

// ---- tear-down -------------------------------------------------------------------------------------

void GameMainScene::clearScene() {
    if (!baseLayer) return;
    stopAllActions();
    stopBoosters();
    if (qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm) hud->stopActionByTag(qel::MainForm::kGiftCheckTag);
    completed = false;
    gestureReset = true;
    errorCursor = -1;

    // The sprites go first, then every child of the scene: the layers' holder and the UI root
    // with its forms. Only this scene's listeners go: other scenes' stay where they are.
    for (engine::SpriteBatchNode* layer : {numberLayer.get(), highlightLayer.get(), baseLayer.get(), colouredLayer.get()})
        if (layer) layer->removeAllSprites();
    getEventDispatcher()->removeEventListenersForTarget(this, true);
    removeAllChildren();
    pictureHolder.reset();
    releaseGrid_();

    // The actions are stopped: no replay, fill or sweep runs any more.
    replaying = false;
    boosterRunning = false;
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

// ---- replay ----------------------------------------------------------------------------------------

void GameMainScene::showColourProcess() {
    if (!hasGrid() || history.empty()) return;
    stopActionByTag(kReplayActionTag);
    // A fill or sweep left running would mark tiles done while the replay keeps them out of the
    // coloured count, and the picture could never complete.
    stopBoosters();
    numberOpacity = 0;
    numberLayer->setOpacity(0);
    baseLayer->setScale(fitScale * 0.5f);
    setTileMapPosition(homePosition.x, homePosition.y, false);
    replayIndex = 0;
    replaying = true;

    // Every coloured tile, right or wrong, starts grey. Only the sprites change: the applied
    // colours, done flags and counts stay as they are.
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (appliedColours[i] == 0) continue;
        TileData& tile = tiles[i];
        if (!tile.baseSprite) continue;
        if (tile.numberSprite) tile.numberSprite->setVisible(false);
        if (tile.highlightSprite) tile.highlightSprite->setVisible(false);
        if (tile.colouredSprite) tile.colouredSprite->setVisible(false);
        tile.baseSprite->setVisible(true);
    }

    const size_t n = history.size();
    replayPerTick = std::ceil(static_cast<double>(n) / 600.0) > 5 ? static_cast<int>(n / 300) : 10;
    engine::ActionInterval* tick = engine::Sequence::create(engine::DelayTime::create(kReplayInterval),
                                                            engine::CallFunc::create([this] { onTileReplayTick(); }));
    engine::Action* replay = tick ? engine::RepeatForever::create(tick) : nullptr;
    if (!replay) {
        replaying = false;
        return;
    }
    replay->setTag(kReplayActionTag);
    runAction(replay);
}

void GameMainScene::onTileReplayTick() {
    // A repeat that catches up several ticks in one frame may call again after the end.
    if (!replaying || !hasGrid()) return;
    const size_t n = history.size();
    for (int k = 0; k < replayPerTick && static_cast<size_t>(replayIndex) < n; ++k, ++replayIndex) {
        const ColourData& step = history[static_cast<size_t>(replayIndex)];
        if (step.colourValue <= 0 || static_cast<size_t>(step.colourValue) >= palette.size()) continue;
        if (!isInsideGrid(step.row, step.column)) continue;
        TileData& tile = tiles[static_cast<size_t>(placeIndex(step.row, step.column))];
        if (!tile.baseSprite) continue;
        tile.baseSprite->setVisible(false);
        if (tile.numberSprite) tile.numberSprite->setVisible(false);
        if (tile.highlightSprite) tile.highlightSprite->setVisible(false);
        engine::BatchSprite* coloured = colouredSprite_(placeIndex(step.row, step.column));
        coloured->setColor(palette[static_cast<size_t>(step.colourValue)]);
        coloured->setOpacity(255);
        coloured->setVisible(true);
    }
    if (static_cast<size_t>(replayIndex) < n) return;

    replaying = false;
    // Every tile that is not coloured right now ends grey: a wrong tile without its number, as the
    // replay's start left it; a tile an earlier attempt coloured before a restart is open again
    // and gets its number back.
    for (size_t i = 0; i < tiles.size(); ++i) {
        TileData& tile = tiles[i];
        if (appliedColours[i] > 0 || !tile.baseSprite) continue;
        if (tile.colouredSprite) tile.colouredSprite->setVisible(false);
        tile.baseSprite->setVisible(true);
        if (tile.numberSprite) tile.numberSprite->setVisible(appliedColours[i] == 0);
    }
    // Stopping every action also ends a booster run: drop its state with it.
    stopAllActions();
    stopBoosters();
    setClickColor(selectedColour);
}
