#pragma once
// Where the leaderboard server is and which application the boards belong to.
//
//     std::string url = qel::LeaderBoardServer::baseUrl();   // "" when none is set: no requests
//     qel::LeaderBoardServer::setUrlOverride("http://127.0.0.1:8080");   // tests, desktop host
//
// The base URL is an HTTP origin (scheme and host, maybe a port) to which the request paths are
// appended. It comes from the settings override when one is stored, else from the remote
// configuration's "leaderboard.url"; trailing slashes are dropped. The application id is the
// remote configuration's "leaderboard.appid", "20089" when that is missing or not a string.
// Engine thread only.
#include <string>

namespace qel {

class LeaderBoardServer {
public:
    static constexpr const char* kUrlOverrideKey = "_lb_server_url_";  // settings string
    static constexpr const char* kUrlConfigKey = "leaderboard.url";
    static constexpr const char* kAppIdConfigKey = "leaderboard.appid";
    static constexpr const char* kDefaultAppId = "20089";

    static std::string baseUrl();
    static std::string appId();

    // Stores the override in the settings store; an empty URL removes it.
    static void setUrlOverride(const std::string& url);
};

}  // namespace qel
