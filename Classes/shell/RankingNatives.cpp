/*
 * Ranks and the all-time score are read from the settings store through storedInt, while this
 * week's total goes through GameDataManager. fristScore is the one function here that changes
 * scores, and it touches both totals.
 */
#include "shell/RankingNatives.h"

#include "engine/base/Math.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "leaderboard/RankScene.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"

namespace qel {
namespace ranking {
namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The game data's start-up runs before any score or rank is touched.
GameDataManager* gameData() { return GameDataManager::getInstance(); }

int storedInt(const char* key) {
    gameData();
    return settings()->getIntegerForKey(key, 0);
}

}  // namespace

void initTileMap() {
    RankScene* scene = RankScene::createScene();
    if (!scene) return;
    rankScene = scene;
    engine::Director::getInstance()->replaceScene(scene);
    scene->createRankUI();
}

void fristScore(int score) {
    GameDataManager* data = gameData();
    if (settings()->getBoolForKey(kCarriedOverKey, false)) return;
    // The flag is set before the scores, so a run cut off in between loses the carry-over and
    // cannot add it twice. A score of 0 uses up the one chance too.
    settings()->setBoolForKey(kCarriedOverKey, true);
    data->setWeekScore_(score);
    // Summed as long long because 2147483000 + 1000 would overflow an int.
    settings()->setIntegerForKey(kAllTimeScoreKey, engine::saturatedInt(static_cast<long long>(settings()->getIntegerForKey(kAllTimeScoreKey, 0)) + score));
}

int weekRank() { return storedInt(kWeekRankKey); }

int worldRank() { return storedInt(kWorldRankKey); }

int friendRank() { return storedInt(kFriendRankKey); }

int weekScore() { return gameData()->getWeekScore(); }

int worldScore() { return storedInt(kAllTimeScoreKey); }

}  // namespace ranking
}  // namespace qel
