#pragma once
// The leaderboard's HTTP layer: one operation per request the server takes, and the JSON text of
// the registration. Each request goes through the engine's HTTP client in its queued mode, with
// no request headers of its own, and hands the engine's response to the completion on the
// engine thread.
//
//     qel::LeaderBoard::init("https://lb.example.org", "20089", "u42");
//     qel::LeaderBoard::commitLeaderBoardData(1200, "All", qel::LeaderBoard::Week, "202607",
//         [](const engine::HttpResponse& r) { if (r.succeed) ... });
//
// Requests (values in the query and the body are percent-encoded; paths and names are fixed):
//   registration   POST <url>/index/commit_info?uid=<uuid_>&appid=<appid>          body info=<JSON>
//   score upload   POST <url>/index/commit?uid=<uuid_>&appid=<appid>&tag=<tag>&score=<n><period>
//   board          GET  <url>/index/mobile_sv?uid=<id>&appid=<appid>&start=<n>&end=<n>&tag=<tag><period>
//   friends board  POST <url>/index/getFriendRank?appid=<appid>&tag=<tag><period>   body uids=<uuid_>|<id>|...
// <period> is "&month=", "&week=" or "&day=" and the period text, or nothing for no period.
//
// Rules: with no base URL, or no player id for the request (uuid_, or the board's id argument),
// nothing is sent and the completion gets a failed response at once, before the call returns.
// Each URL goes to the debug log before it is sent. Engine thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace qel {

class LeaderBoard {
public:
    // The period of a board.
    enum LeaderBoradType { None = 0, Month = 1, Week = 2, Day = 3 };
    using Completion = std::function<void(const engine::HttpResponse&)>;

    // The server's base URL, the application id and the player's id; empty until init.
    inline static std::string url_;
    inline static std::string appid_;
    inline static std::string uuid_;

    static void init(const std::string& url, const std::string& appid, const std::string& uuid);

    // The map as a JSON object: keys in ascending byte order, values as JSON strings, no spaces.
    static std::string createJsonSentence(const std::map<std::string, std::string>& fields);

    static void registerUser(const std::map<std::string, std::string>& info, Completion completion);
    static void commitLeaderBoardData(int score, const std::string& tag, LeaderBoradType type,
                                      const std::string& period, Completion completion);
    static void getLeaderBoardsData(const std::string& uid, const std::string& tag, int start, int end,
                                    LeaderBoradType type, const std::string& period, Completion completion);
    static void getFriendsLeaderBoard(const std::vector<std::string>& ids, const std::string& tag,
                                      LeaderBoradType type, const std::string& period, Completion completion);
};

}  // namespace qel
