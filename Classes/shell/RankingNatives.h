#pragma once
// What the ranking activity's natives do, as plain C++: the JNI bodies of
// org.qel.host.RankingActivity (android/jni/RankingActivityNatives.cpp) only copy their arguments
// and call these. The host calls them on the engine thread; each acts at once.
//
// Settings-store entries: "oldUserAddThis" (bool, default false: the carried-over score was
// added) is owned here; the ranks "_week_rank_", "_world_rank_", "_friend_rank_" and the all-time
// score "_All_" (ints, default 0) are written by the leaderboard and read here.
//
// Every native but initTileMap first makes sure qel::GameDataManager exists, so that its start-up
// (which deletes last week's score entry) has run before a score or rank is read or written.
//
// Engine thread only.

namespace qel {
namespace ranking {

inline constexpr const char* kCarriedOverKey = "oldUserAddThis";
inline constexpr const char* kAllTimeScoreKey = "_All_";
inline constexpr const char* kWeekRankKey = "_week_rank_";
inline constexpr const char* kWorldRankKey = "_world_rank_";
inline constexpr const char* kFriendRankKey = "_friend_rank_";

// Opens the ranking scene: RankScene is created, held in rankScene, made the running scene in place
// of the current one (from the next frame step) and its UI started with RankScene::createRankUI,
// which signs the player in. When the scene cannot be created nothing changes.
void initTileMap();
// The one-time carry-over of an existing player's score: unless "oldUserAddThis" is set, sets it
// and adds the score to this week's total and to "_All_".
void fristScore(int score);
int weekRank();
int worldRank();
int friendRank();
// This week's total (qel::GameDataManager::getWeekScore).
int weekScore();
// The all-time score "_All_".
int worldScore();

}  // namespace ranking
}  // namespace qel
