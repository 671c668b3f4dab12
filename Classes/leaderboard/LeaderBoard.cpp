/*
 * Builds the leaderboard's requests as URL and body text and hands them to the engine's HTTP
 * client. Each operation takes the same path: canSend checks the server and the player id, the URL
 * is put together from the static fields and the encoded arguments and logged, and send passes it
 * on with the completion. init has to fill the static fields first, because an empty url_ ends
 * every operation in refuse.
 */
#include "leaderboard/LeaderBoard.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/net/UrlEncode.h"

namespace qel {
namespace {

using engine::urlEncode;

// Week with "202607" gives "&week=202607". None, or a value outside the enum, gives an empty
// string, and the period text is then ignored.
std::string periodSuffix(LeaderBoard::LeaderBoradType type, const std::string& period) {
    switch (type) {
        case LeaderBoard::Month: return "&month=" + urlEncode(period);
        case LeaderBoard::Week: return "&week=" + urlEncode(period);
        case LeaderBoard::Day: return "&day=" + urlEncode(period);
        default: return {};
    }
}

// Nothing to send to: the completion hears of it at once.
void refuse(const LeaderBoard::Completion& completion, const char* why) {
    engine::log("leaderboard request not sent: %s", why);
    // Calling an empty std::function throws std::bad_function_call, so a caller that passed no
    // completion is let off here.
    if (!completion) return;
    engine::HttpResponse response;
    response.errorBuffer = why;
    // This runs inside the caller's own call, so a completion must be ready to run before the
    // request method has returned.
    completion(response);
}

// False (and the completion told) when there is no server or no player id to send.
bool canSend(const std::string& playerId, const LeaderBoard::Completion& completion) {
    // The server is checked first, so its absence is the reason reported when the player id is
    // missing too.
    if (LeaderBoard::url_.empty()) {
        refuse(completion, "no leaderboard server");
        return false;
    }
    if (playerId.empty()) {
        refuse(completion, "no player id");
        return false;
    }
    return true;
}

void send(engine::HttpMethod method, std::string url, std::string body, LeaderBoard::Completion completion) {
    engine::HttpRequest request;
    request.url = std::move(url);
    request.method = method;
    request.body = std::move(body);
    request.callback = std::move(completion);
    engine::HttpClient::getInstance()->send(std::move(request));
}

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (char ch : text) {
        // Plain char may be signed. Without the cast a UTF-8 byte such as 0xC3 would be negative,
        // count as less than 0x20 and be escaped instead of copied.
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

void LeaderBoard::init(const std::string& url, const std::string& appid, const std::string& uuid) {
    url_ = url;
    appid_ = appid;
    uuid_ = uuid;
}

std::string LeaderBoard::createJsonSentence(const std::map<std::string, std::string>& fields) {
    std::string out = "{";
    for (const auto& [key, value] : fields) {
        // The size is 1 only while nothing but the opening brace is written, so each pair but the
        // first gets a comma: {"id":"u42","name":"Ann"}. An empty map gives {}.
        if (out.size() > 1) out += ',';
        appendJsonString(out, key);
        out += ':';
        appendJsonString(out, value);
    }
    out += '}';
    return out;
}

void LeaderBoard::registerUser(const std::map<std::string, std::string>& info, Completion completion) {
    if (!canSend(uuid_, completion)) return;
    std::string url = url_ + "/index/commit_info?uid=" + urlEncode(uuid_) + "&appid=" + urlEncode(appid_);
    engine::log("********%s", url.c_str());
    // The JSON is percent-encoded as a whole, so an ampersand or equals sign in a name cannot
    // break up the form field.
    send(engine::HttpMethod::Post, std::move(url), "info=" + urlEncode(createJsonSentence(info)), std::move(completion));
}

void LeaderBoard::commitLeaderBoardData(int score, const std::string& tag, LeaderBoradType type,
                                        const std::string& period, Completion completion) {
    if (!canSend(uuid_, completion)) return;
    std::string url = url_ + "/index/commit?uid=" + urlEncode(uuid_) + "&appid=" + urlEncode(appid_) +
                      "&tag=" + urlEncode(tag) + "&score=" + std::to_string(score) + periodSuffix(type, period);
    engine::log("commitLeaderBoardData: %s", url.c_str());
    send(engine::HttpMethod::Post, std::move(url), {}, std::move(completion));
}

void LeaderBoard::getLeaderBoardsData(const std::string& uid, const std::string& tag, int start, int end,
                                      LeaderBoradType type, const std::string& period, Completion completion) {
    // The check is on the uid argument, not uuid_, because the board is requested for whichever
    // player the caller names.
    if (!canSend(uid, completion)) return;
    std::string url = url_ + "/index/mobile_sv?uid=" + urlEncode(uid) + "&appid=" + urlEncode(appid_) +
                      "&start=" + std::to_string(start) + "&end=" + std::to_string(end) + "&tag=" + urlEncode(tag) +
                      periodSuffix(type, period);
    engine::log("********%s", url.c_str());
    send(engine::HttpMethod::Get, std::move(url), {}, std::move(completion));
}

void LeaderBoard::getFriendsLeaderBoard(const std::vector<std::string>& ids, const std::string& tag,
                                        LeaderBoradType type, const std::string& period, Completion completion) {
    if (!canSend(uuid_, completion)) return;
    std::string url = url_ + "/index/getFriendRank?appid=" + urlEncode(appid_) + "&tag=" + urlEncode(tag) +
                      periodSuffix(type, period);
    // The player goes first, then the friends: uuid_ "u42" with ids "u7" and "u9" gives
    // "uids=u42|u7|u9". The bars are written raw and each id is encoded on its own, which keeps
    // separators and id text apart.
    std::string body = "uids=" + urlEncode(uuid_);
    for (const std::string& id : ids) body += "|" + urlEncode(id);
    engine::log("********%s", url.c_str());
    send(engine::HttpMethod::Post, std::move(url), std::move(body), std::move(completion));
}

}  // namespace qel
