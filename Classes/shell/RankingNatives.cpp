#include "shell/RankingNatives.h"

#include <limits>

#include "engine/storage/Settings.h"
#include "shell/GameDataManager.h"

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

// Totals stop at the ends of the int range instead of wrapping.
int saturatedSum(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

}  // namespace

void initTileMap() {}

void fristScore(int score) {
    GameDataManager* data = gameData();
    if (settings()->getBoolForKey(kCarriedOverKey, false)) return;
    settings()->setBoolForKey(kCarriedOverKey, true);
    data->setWeekScore_(score);
    settings()->setIntegerForKey(kAllTimeScoreKey, saturatedSum(settings()->getIntegerForKey(kAllTimeScoreKey, 0), score));
}

int weekRank() { return storedInt(kWeekRankKey); }

int worldRank() { return storedInt(kWorldRankKey); }

int friendRank() { return storedInt(kFriendRankKey); }

int weekScore() { return gameData()->getWeekScore(); }

int worldScore() { return storedInt(kAllTimeScoreKey); }

}  // namespace ranking
}  // namespace qel
