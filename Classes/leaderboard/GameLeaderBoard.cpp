/*
 * Registers the player, uploads scores and loads score boards, keeping each good answer in a cache
 * file. A load first shows a usable cached answer, then sends its request in either case; the
 * reply refreshes the cache and the local totals, and reaches the caller when no cache was shown,
 * so the completion runs once. Board answers pass through boardEntries and friends answers through
 * friendsEntries; both raise the player's own score to the local total and end in sortAndRank.
 * initV2 has to come first, since it hands on the server address and player id that loads need.
 */
#include "leaderboard/GameLeaderBoard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

#include "engine/base/Base64.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "leaderboard/LeaderBoard.h"
#include "leaderboard/LeaderBoardServer.h"
#include "qelCore/base/JsonRead.h"
#include "shell/GameDataManager.h"
#include "shell/RankingNatives.h"
#include "shell/WeekKey.h"

namespace qel {
namespace {

// The board requests ask for the first 100 places.
const int kBoardStart = 0;
const int kBoardEnd = 100;
// Keeps a friends answer apart from the board of the same tag: tag "x" is cached as "x" and
// "lb_x".
const char* kFriendsCachePrefix = "lb_";
const char* kWeekStampSuffix = ".week";

using Document = rapidjson::Document;
using Value = rapidjson::Value;
using cc::json::getString;
using cc::json::member;

// ---- JSON reads: every value is type-checked, a wrong type reads as missing ----

std::unique_ptr<Document> parseJson(const char* text, size_t length) {
    auto document = std::make_unique<Document>();
    // Iterative: a deeply nested answer cannot exhaust the stack.
    document->Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (document->HasParseError()) return nullptr;
    return document;
}

// The low 16 bits of an integer, as a signed value.
int16_t low16(uint64_t bits) {
    // 40000 becomes 40000 - 65536 = -25536 and 70000 becomes 4464; the subtraction keeps the value
    // in range for the cast.
    const int v = static_cast<int>(bits & 0xFFFFu);
    return static_cast<int16_t>(v >= 0x8000 ? v - 0x10000 : v);
}

int16_t rankOf(const Value* value) {
    if (!value) return 0;
    // A negative rank survives the round trip: -1 has the low bits 0xFFFF, which low16 turns back
    // into -1.
    if (value->IsInt64()) return low16(static_cast<uint64_t>(value->GetInt64()));
    if (value->IsUint64()) return low16(value->GetUint64());
    return 0;
}

// A score is never negative and stops at the largest int.
int32_t scoreOf(const Value* value) {
    if (!value) return 0;
    // -5 becomes 0 and 3000000000 becomes 2147483647.
    if (value->IsInt64()) return static_cast<int32_t>(std::clamp<int64_t>(value->GetInt64(), 0, INT32_MAX));
    // Reached just by values above the int64 range, so they are past the limit already.
    if (value->IsUint64()) return INT32_MAX;
    return 0;
}

// A user id is a string or a non-negative integer (its decimal text).
std::string uidOf(const Value* value) {
    if (!value) return {};
    if (value->IsString()) return std::string(value->GetString(), value->GetStringLength());
    // 42 and "42" give the same uid, so ids compare alike whichever way they are sent; -7 or 1.5
    // gives an empty one.
    if (value->IsUint64()) return std::to_string(value->GetUint64());
    return {};
}

// The "i" text of a board entry: a JSON object of the registration's shape.
UserInfo registrationInfo(const Value* value) {
    UserInfo info;
    if (!value || !value->IsString()) return info;
    std::unique_ptr<Document> inner = parseJson(value->GetString(), value->GetStringLength());
    if (!inner || !inner->IsObject()) return info;
    std::string picture;
    // initV2 sends the picture as Base64, so it is decoded here and cut at the first zero byte; if
    // decoding fails, just the picture stays empty.
    if (engine::base64Decode(getString(*inner, "avatar"), picture)) info.picture = picture.substr(0, picture.find('\0'));
    info.name = getString(*inner, "nick");
    info.id = getString(*inner, "uid");
    return info;
}

// ---- totals ----

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

enum class Total { Week, AllTime };

int localTotal(Total total) {
    if (total == Total::Week) return GameDataManager::getInstance()->getWeekScore();
    return settings()->getIntegerForKey(ranking::kAllTimeScoreKey, 0);
}

// The player's own entry shows at least the local total. From a fresh answer (`store`), a score
// that is not lower becomes the total, and the entry's rank is stored under `rankKey`.
void syncOwnEntry(LeaderBoardData& entry, Total total, const char* rankKey, bool store) {
    // With a local total of 500, an entry of 300 is shown as 500 and the stored total stays; an
    // entry of 700 is shown as 700 and, with store set, becomes the total.
    const int local = localTotal(total);
    if (entry.score < local) {
        entry.score = local;
    } else if (store) {
        if (total == Total::Week) {
            GameDataManager::getInstance()->updateWeekScore(entry.score);
        } else {
            settings()->setIntegerForKey(ranking::kAllTimeScoreKey, entry.score);
        }
    }
    // This is the rank as the answer gave it, since sortAndRank renumbers the entries later.
    if (store) settings()->setIntegerForKey(rankKey, entry.rank);
}

// ---- lists ----

// Everything after the player's own entry by score, highest first; each place then carries its
// position as rank, and the player's entry the position where the player appears.
void sortAndRank(LeaderBoardList& list) {
    if (list.size() < 2) return;
    // The first entry is the player's own and stays in front. For P 50, A 30, P 50, B 70 the
    // places become B 1, P 2, A 3, and the leading P takes rank 2; if the player is not among the
    // places, it keeps the rank it came with. Equal scores have no fixed order.
    std::sort(list.begin() + 1, list.end(),
              [](const LeaderBoardData& a, const LeaderBoardData& b) { return a.score > b.score; });
    for (size_t i = 1; i < list.size(); ++i) {
        list[i].rank = low16(i);
        if (list[i].uid == list[0].uid) list[0].rank = low16(i);
    }
}

LeaderBoardList boardEntries(const Value& root, const std::string& playerId, bool weekly, bool storeTotals) {
    LeaderBoardList list;
    if (!root.IsArray()) return list;
    for (const Value& element : root.GetArray()) {
        if (!element.IsObject()) continue;
        LeaderBoardData entry;
        entry.rank = rankOf(member(element, "r"));
        entry.score = scoreOf(member(element, "s"));
        entry.uid = uidOf(member(element, "u"));
        // This holds for the leading entry and for the player's place in the list, so both get the
        // raised score before sorting.
        if (!playerId.empty() && entry.uid == playerId) {
            syncOwnEntry(entry, weekly ? Total::Week : Total::AllTime,
                         weekly ? ranking::kWeekRankKey : ranking::kWorldRankKey, storeTotals);
        }
        entry.info = registrationInfo(member(element, "i"));
        list.push_back(std::move(entry));
    }
    sortAndRank(list);
    return list;
}

LeaderBoardList friendsEntries(const Value& root, bool storeTotals) {
    LeaderBoardList list;
    const Value* data = member(root, "data");
    if (!data || !data->IsArray()) return list;
    const Friends* people = Friends::getInstance();
    const std::string& playerId = GameLeaderBoard::uuid_;
    for (const Value& element : data->GetArray()) {
        if (!element.IsObject()) continue;
        LeaderBoardData entry;
        entry.rank = rankOf(member(element, "boardrank"));
        entry.score = scoreOf(member(element, "score"));
        entry.uid = uidOf(member(element, "uid"));
        // Names and pictures come from Friends, so it has to be filled before; an unknown uid
        // keeps its info unset.
        if (const UserInfo* info = people->find(entry.uid)) entry.info = *info;
        if (!playerId.empty() && entry.uid == playerId) {
            syncOwnEntry(entry, Total::AllTime, ranking::kFriendRankKey, storeTotals);
        }
        list.push_back(std::move(entry));
    }
    sortAndRank(list);
    return list;
}

bool goodFriendsAnswer(const Value& root) {
    const Value* status = member(root, "status");
    // The server's own verdict, apart from the HTTP result: the text "1" or a 1.0 does not count.
    return status && status->IsInt() && status->GetInt() == 1;
}

// ---- cache files ----

std::string cachePath(const std::string& name) { return engine::FileUtils::getInstance()->getWritablePath() + name; }

// The uid of an answer's first entry: the player it was asked for.
std::string ownerOf(const Value& root, bool board) {
    const Value* entries = board ? &root : member(root, "data");
    // An empty list has no owner, so usableCache rejects it for a player id that is not empty.
    if (!entries || !entries->IsArray() || entries->Empty()) return {};
    const Value& first = (*entries)[0];
    return first.IsObject() ? uidOf(member(first, board ? "u" : "uid")) : std::string();
}

// The cached answer when it may be shown: the right kind of document, asked for the same player
// (another player signed in on this device since), and, for a weekly board, written in `week`
// (empty: any week).
std::unique_ptr<Document> usableCache(const std::string& name, const std::string& week, bool wantArray,
                                      const std::string& playerId) {
    std::unique_ptr<Document> document = GameLeaderBoard::localRank(name);
    if (!document || (wantArray ? !document->IsArray() : !document->IsObject())) return nullptr;
    if (ownerOf(*document, wantArray) != playerId) return nullptr;
    if (!week.empty()) {
        const std::string stamp = engine::FileUtils::getInstance()->getStringFromFile(cachePath(name) + kWeekStampSuffix);
        if (stamp != week) return nullptr;
    }
    return document;
}

// Replaces the cache file with a good answer, and notes the week a weekly board was asked for.
void storeCache(const std::string& name, const std::string& body, const std::string& week) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = cachePath(name);
    if (!files->writeStringToFile(body, path)) return;
    // The body first: a stamp that fails to follow leaves the file unusable, never mislabelled.
    if (week.empty()) {
        // Weekly and all-time loads of one tag share the file, so an old stamp must go, or a
        // weekly load could take this all-time answer for its own week.
        files->removeFile(path + kWeekStampSuffix);
    } else {
        files->writeStringToFile(week, path + kWeekStampSuffix);
    }
}

LeaderBoard::LeaderBoradType periodType(bool weekly) { return weekly ? LeaderBoard::Week : LeaderBoard::None; }

std::string periodText(bool weekly) { return weekly ? currentWeekKey(0) : std::string(); }

// With no server or no player id a load sends nothing and shows no cache.
bool canLoad(const std::string& board, const std::string& playerId) {
    // The player id must not be empty here also because ownerOf returns an empty text for an
    // answer without an owner, which would otherwise match in usableCache.
    if (!LeaderBoard::url_.empty() && !playerId.empty()) return true;
    engine::log("board %s not loaded: %s", board.c_str(), LeaderBoard::url_.empty() ? "no leaderboard server" : "no player id");
    return false;
}

void failAlone(const GameLeaderBoard::BoardDone& done) {
    // The caller still gets one row, the player's own entry, along with false.
    if (done) done(false, {GameLeaderBoard::me()});
}

}  // namespace

void GameLeaderBoard::initV2(std::string id, std::string name, std::string picture, Done done) {
    LeaderBoard::init(LeaderBoardServer::baseUrl(), LeaderBoardServer::appId(), id);
    // Copied before the map below moves id out.
    uuid_ = id;
    const std::map<std::string, std::string> info = {
        {"nick", std::move(name)}, {"uid", std::move(id)}, {"avatar", engine::base64Encode(picture)}};
    LeaderBoard::registerUser(info, [done = std::move(done)](const engine::HttpResponse& response) {
        if (response.succeed) engine::log("init resp %s", response.body.c_str());
        if (done) done(response.succeed);
    });
}

void GameLeaderBoard::uploadV2(const std::string& tag, int score, bool weekly, Done done) {
    LeaderBoard::commitLeaderBoardData(score, tag, periodType(weekly), periodText(weekly),
                                       [done = std::move(done)](const engine::HttpResponse& response) {
                                           if (done) done(response.succeed);
                                       });
}

void GameLeaderBoard::loadV2(const std::string& playerId, const std::string& tag, bool weekly, BoardDone done) {
    if (!canLoad(tag, playerId)) {
        failAlone(done);
        return;
    }
    // Taken once per load, so a reply that arrives after the week has changed is still stored
    // under the week it was asked for.
    const std::string period = periodText(weekly);
    bool cacheShown = false;
    if (std::unique_ptr<Document> cached = usableCache(tag, period, true, playerId)) {
        cacheShown = true;
        // Runs before loadV2 returns. A cached answer passes false for storing, so old scores and
        // ranks do not overwrite newer totals.
        if (done) done(true, boardEntries(*cached, playerId, weekly, false));
    }
    LeaderBoard::getLeaderBoardsData(
        playerId, tag, kBoardStart, kBoardEnd, periodType(weekly), period,
        [playerId, tag, weekly, period, cacheShown, done = std::move(done)](const engine::HttpResponse& response) {
            if (response.succeed) {
                std::unique_ptr<Document> answer = parseJson(response.body.data(), response.body.size());
                if (answer && answer->IsArray()) {
                    storeCache(tag, response.body, period);
                    // Built even when the cache was shown, because this call also updates the
                    // local total and the stored rank.
                    LeaderBoardList board = boardEntries(*answer, playerId, weekly, true);
                    if (!cacheShown && done) done(true, board);
                    return;
                }
                if (!cacheShown) engine::log("load error: %s", response.body.c_str());
            }
            // Reached on a failed request and on an answer that is no array; the cache file then
            // stays as it was.
            if (!cacheShown) failAlone(done);
        });
}

void GameLeaderBoard::loadV2(const std::string& tag, bool weekly, BoardDone done) {
    loadV2(uuid_, tag, weekly, std::move(done));
}

void GameLeaderBoard::loadV2(const std::string& tag, bool weekly, const std::vector<std::string>& ids, BoardDone done) {
    if (!canLoad(kFriendsCachePrefix + tag, LeaderBoard::uuid_)) {
        failAlone(done);
        return;
    }
    const std::string name = kFriendsCachePrefix + tag;
    const std::string period = periodText(weekly);
    bool cacheShown = false;
    // A friends answer is an object with its list under "data", hence false for the array kind;
    // the owner is still its first entry.
    if (std::unique_ptr<Document> cached = usableCache(name, period, false, LeaderBoard::uuid_)) {
        cacheShown = true;
        if (done) done(true, friendsEntries(*cached, false));
    }
    LeaderBoard::getFriendsLeaderBoard(
        ids, tag, periodType(weekly), period,
        [name, period, cacheShown, done = std::move(done)](const engine::HttpResponse& response) {
            std::unique_ptr<Document> answer;
            if (response.succeed) answer = parseJson(response.body.data(), response.body.size());
            // The status is checked before storing, so a refusal sent with HTTP success does not
            // replace a good cache.
            if (answer && answer->IsObject() && goodFriendsAnswer(*answer)) {
                storeCache(name, response.body, period);
                LeaderBoardList board = friendsEntries(*answer, true);
                if (!cacheShown && done) done(true, board);
                return;
            }
            if (!cacheShown) failAlone(done);
        });
}

void GameLeaderBoard::parseRankArray(const rapidjson::Document& document, const std::string& playerId, bool weekly,
                                     const BoardDone& done) {
    // The document counts as fresh, so totals and rank are stored; one that is no array gives an
    // empty list and still true.
    LeaderBoardList board = boardEntries(document, playerId, weekly, true);
    if (done) done(true, board);
}

void GameLeaderBoard::parseRankObj(const rapidjson::Document& document, const BoardDone& done) {
    LeaderBoardList board = friendsEntries(document, true);
    if (done) done(true, board);
}

std::unique_ptr<rapidjson::Document> GameLeaderBoard::localRank(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = cachePath(name);
    if (!files->isFileExist(path)) return nullptr;
    const std::string text = files->getStringFromFile(path);
    // Checks neither player nor week, which usableCache does; text that does not parse gives null
    // like a missing file.
    return parseJson(text.data(), text.size());
}

LeaderBoardData GameLeaderBoard::me() {
    LeaderBoardData entry;
    // The entry stands alone in failAlone's list, and so holds first place.
    entry.rank = 1;
    entry.uid = uuid_;
    entry.info = Friends::getInstance()->me;
    return entry;
}

}  // namespace qel
