#pragma once
// The leaderboard's game layer: registers the signed-in player, uploads the score totals, loads
// the three boards (this week "All", all time "World", the friends board) with a file cache, and
// keeps the local totals and stored ranks in step with the server.
//
//     qel::GameLeaderBoard::initV2(me.id, me.name, me.picture, [](bool ok) { ... });
//     qel::GameLeaderBoard::uploadV2("All", weekScore, true, nullptr);
//     qel::GameLeaderBoard::loadV2("All", true, [](bool ok, const qel::LeaderBoardList& board) {
//         // board[0] is the player's own entry, the rest ranked by score
//     });
//
// Cache first: a board whose cache file holds a usable answer is handed to the completion at
// once, inside loadV2, and the fresh answer then only replaces the file (and syncs the totals);
// without a cache the fresh answer is shown; a failed answer shows the player alone (me(): rank 1,
// score 0). A load's completion runs exactly once. Cache files live in the writable directory:
// the tag for a board, "lb_" + tag for the friends board, each the raw body of the last good
// answer; a file counts only for the player it was asked for (its first entry is that player's
// own), and a weekly board's file only in the week it was written (the week key is kept beside it
// in <name>.week).
//
// Totals: only a fresh answer writes them. The player's entry in a weekly answer raises this
// week's total (qel::GameDataManager) when higher, else shows the local total; all-time answers
// and the friends board do the same with the settings int "_All_". The player's rank goes to
// "_week_rank_", "_world_rank_" or "_friend_rank_".
//
// Answers are type-checked before every read: a missing or wrongly typed value reads as 0 or
// empty text. With no server or no player id nothing is sent and every completion gets false at
// once. Engine thread only; the answers of several loads may arrive in any order.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "leaderboard/LeaderBoardData.h"

namespace qel {

class GameLeaderBoard {
public:
    using Done = std::function<void(bool ok)>;
    using BoardDone = std::function<void(bool ok, const LeaderBoardList& board)>;

    // The player's id for board requests and to recognise the player's entries; set by initV2.
    inline static std::string uuid_;

    // Configures the HTTP layer from the leaderboard server settings and registers the player;
    // `done` gets the request's success.
    static void initV2(std::string id, std::string name, std::string picture, Done done);
    // Uploads a score to a board (weekly: this week's period); `done`, when set, gets the success.
    static void uploadV2(const std::string& tag, int score, bool weekly, Done done);

    // A board of `playerId`, cache first (see above).
    static void loadV2(const std::string& playerId, const std::string& tag, bool weekly, BoardDone done);
    // The same for the signed-in player.
    static void loadV2(const std::string& tag, bool weekly, BoardDone done);
    // The friends board of the listed ids, cache first.
    static void loadV2(const std::string& tag, bool weekly, const std::vector<std::string>& ids, BoardDone done);

    // A board answer (an array of entries, the player's own first) into a list, syncing the
    // totals; `done` gets true and the list.
    static void parseRankArray(const rapidjson::Document& document, const std::string& playerId, bool weekly,
                               const BoardDone& done);
    // A friends answer ({"status": 1, "data": [...]}) into a list, names and avatars from Friends.
    static void parseRankObj(const rapidjson::Document& document, const BoardDone& done);

    // The parsed cache file `name`, or null when it is missing or not JSON.
    static std::unique_ptr<rapidjson::Document> localRank(const std::string& name);

    // The player alone: rank 1, uuid_, score 0, the signed-in player's record.
    static LeaderBoardData me();
};

}  // namespace qel
