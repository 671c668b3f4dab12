// The board and friends answers turned into lists: field types, the sort, the ranks by position,
// the player's own entry first, the avatars and names, and the totals and ranks they sync.
#include "LeaderBoardFixture.h"
#include "engine/base/Base64.h"

using qel::GameLeaderBoard;
using qel::LeaderBoardList;

namespace {

rapidjson::Document parse(const std::string& json) {
    rapidjson::Document document;
    document.Parse(json.c_str(), json.size());
    EXPECT_FALSE(document.HasParseError()) << json;
    return document;
}

// The "i" text of a board entry: the registration's JSON, itself a JSON string.
std::string infoText(const std::string& picture, const std::string& nick, const std::string& uid) {
    std::string avatar = engine::base64Encode(picture);
    std::string inner = R"({"avatar":")" + avatar + R"(","nick":")" + nick + R"(","uid":")" + uid + R"("})";
    std::string escaped;
    for (char c : inner) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return '"' + escaped + '"';
}

class Parsing : public LeaderBoardTest {
protected:
    LeaderBoardList board(const std::string& json, const std::string& playerId, bool weekly) {
        BoardResult result;
        GameLeaderBoard::parseRankArray(parse(json), playerId, weekly, result.recorder());
        EXPECT_EQ(result.calls, 1);
        EXPECT_TRUE(result.ok);
        return result.board;
    }
    LeaderBoardList friends(const std::string& json) {
        BoardResult result;
        GameLeaderBoard::parseRankObj(parse(json), result.recorder());
        EXPECT_EQ(result.calls, 1);
        EXPECT_TRUE(result.ok);
        return result.board;
    }
};

struct Row {
    int rank;
    const char* uid;
    int score;
};

void expectRows(const LeaderBoardList& got, const std::vector<Row>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(got[i].rank, want[i].rank);
        EXPECT_EQ(got[i].uid, want[i].uid);
        EXPECT_EQ(got[i].score, want[i].score);
    }
}

}  // namespace

TEST_F(Parsing, BoardFieldsReadOnlyIntegersAndIdsAndMissingOrWrongTypesReadAsEmpty) {
    struct Case {
        const char* entry;  // the second element, after the player's own
        int rank;
        const char* uid;
        int score;
    };
    const Case cases[] = {
        {R"({"r":3,"u":"bob","s":70})", 1, "bob", 70},  // rank: its place in the list
        {R"({"u":42,"s":-5})", 1, "42", 0},
        {R"({"u":18446744073709551615,"s":4294967296})", 1, "18446744073709551615", 2147483647},
        {R"({"u":-3,"s":7.5})", 1, "", 0},
        {R"({"u":true,"s":"9"})", 1, "", 0},
        {R"({"u":null,"s":null,"r":null})", 1, "", 0},
        {R"({})", 1, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const LeaderBoardList list = board(std::string(R"([{"u":"me","s":1,"r":9},)") + c.entry + "]", "other", false);
        expectRows(list, {{9, "me", 1}, {c.rank, c.uid, c.score}});
    }

    // The player's own rank is the answer's, kept to 16 bits, until the player shows up below.
    struct RankCase {
        const char* r;
        int rank;
    };
    for (const RankCase& c : {RankCase{"65541", 5}, RankCase{"-1", -1}, RankCase{"32768", -32768},
                              RankCase{"\"4\"", 0}, RankCase{"4.0", 0}, RankCase{"18446744073709551615", -1}}) {
        SCOPED_TRACE(c.r);
        expectRows(board(std::string(R"([{"u":"me","r":)") + c.r + "}]", "other", false), {{c.rank, "me", 0}});
    }

    // Elements that are not objects are skipped; an empty answer is an empty list.
    expectRows(board(R"([1,"x",null,[],{"u":"me"},{"u":"a","s":2}])", "other", false), {{0, "me", 0}, {1, "a", 2}});
    EXPECT_TRUE(board("[]", "u42", true).empty());
    EXPECT_TRUE(board("[5]", "u42", true).empty());
}

TEST_F(Parsing, EntriesAfterThePlayersOwnAreSortedByScoreAndRankedByPlace) {
    const LeaderBoardList list = board(R"([
        {"u":"me","s":40,"r":77},
        {"u":"a","s":10,"r":1},
        {"u":"b","s":90,"r":2},
        {"u":"c","s":50,"r":3},
        {"u":"d","s":50,"r":4},
        {"u":"e","s":0,"r":5}
    ])", "other", false);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0].uid, "me");
    EXPECT_EQ(list[0].rank, 77);  // not on the list below
    EXPECT_EQ(list[1].uid, "b");
    // A tie comes in either order.
    EXPECT_TRUE((list[2].uid == "c" && list[3].uid == "d") || (list[2].uid == "d" && list[3].uid == "c"));
    EXPECT_EQ(list[4].uid, "a");
    EXPECT_EQ(list[5].uid, "e");
    for (int i = 1; i < 6; ++i) EXPECT_EQ(list[i].rank, i);
}

TEST_F(Parsing, ThePlayersEntryTakesItsPlaceBelowAndTheAnswersRankIsStored) {
    // The player first and again as the seventh after sorting: the first entry shows place 7, and
    // "_week_rank_" holds the rank the answer gave the later element.
    std::string json = R"([{"u":"u42","s":10,"r":-2})";
    const int scores[] = {900, 800, 700, 600, 500, 400};
    for (int i = 0; i < 6; ++i) json += R"(,{"u":"p)" + std::to_string(i) + R"(","s":)" + std::to_string(scores[i]) + "}";
    json += R"(,{"u":"u42","s":350,"r":65545}])";
    const LeaderBoardList list = board(json, "u42", true);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[0].rank, 7);
    EXPECT_EQ(list[7].uid, "u42");
    EXPECT_EQ(storedRank("_week_rank_"), 9);
    EXPECT_EQ(weekTotal(), 350);

    // A negative rank is stored sign-extended.
    board(R"([{"u":"u42","s":1,"r":-1}])", "u42", false);
    EXPECT_EQ(storedRank("_world_rank_"), -1);
}

TEST_F(Parsing, ThePlayersScoreRaisesTheLocalTotalOrShowsIt) {
    struct Case {
        bool weekly;
        int local;
        int answered;
        int shown;
        int total;
    };
    for (const Case& c : {Case{true, 300, 500, 500, 500}, Case{true, 300, 200, 300, 300}, Case{true, 300, 300, 300, 300},
                          Case{false, 300, 500, 500, 500}, Case{false, 300, 200, 300, 300}}) {
        SCOPED_TRACE(std::string(c.weekly ? "weekly " : "all time ") + std::to_string(c.answered));
        qel::GameDataManager::getInstance()->updateWeekScore(c.weekly ? c.local : 0);
        settings->setIntegerForKey("_All_", c.weekly ? 0 : c.local);
        const std::string json = R"([{"u":"u42","r":4,"s":)" + std::to_string(c.answered) + R"(},{"u":"x","s":1}])";
        const LeaderBoardList list = board(json, "u42", c.weekly);
        EXPECT_EQ(list[0].score, c.shown);
        EXPECT_EQ(c.weekly ? weekTotal() : allTime(), c.total);
        EXPECT_EQ(c.weekly ? allTime() : weekTotal(), 0);  // the other total is left alone
        EXPECT_EQ(storedRank(c.weekly ? "_week_rank_" : "_world_rank_"), 4);
        EXPECT_EQ(storedRank(c.weekly ? "_world_rank_" : "_week_rank_"), -999);
        settings->deleteValueForKey(c.weekly ? "_week_rank_" : "_world_rank_");
    }
    // Another player's entry, or no player id, syncs nothing.
    qel::GameDataManager::getInstance()->updateWeekScore(1);
    board(R"([{"u":"someone","s":900,"r":2},{"u":"","s":800}])", "", true);
    board(R"([{"u":"someone","s":900,"r":2}])", "u42", true);
    EXPECT_EQ(weekTotal(), 1);
    EXPECT_EQ(storedRank("_week_rank_"), -999);
}

TEST_F(Parsing, AvatarAndNameComeFromTheEntrysRegistrationText) {
    struct Case {
        std::string i;
        const char* picture;
        const char* name;
        const char* id;
    };
    const Case cases[] = {
        {infoText("https://cdn/a.png", "Bob", "b7"), "https://cdn/a.png", "Bob", "b7"},
        {R"("{\"avatar\":\"not base64!\",\"nick\":\"Bob\"}")", "", "Bob", ""},
        // A zero byte ends the avatar text.
        {"\"{\\\"avatar\\\":\\\"" + engine::base64Encode(std::string("ab\0cd", 5)) + "\\\"}\"", "ab", "", ""},
        {R"("{\"avatar\":5,\"nick\":[\"x\"],\"uid\":7}")", "", "", ""},
        {R"("[\"not\",\"an object\"]")", "", "", ""},
        {R"("{broken")", "", "", ""},
        {R"({"nick":"an object, not a string"})", "", "", ""},
        {"17", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        const LeaderBoardList list = board(R"([{"u":"b7","s":3,"i":)" + c.i + "}]", "other", false);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].info.picture, c.picture);
        EXPECT_EQ(list[0].info.name, c.name);
        EXPECT_EQ(list[0].info.id, c.id);
    }
}

TEST_F(Parsing, FriendsAnswersTakeNamesFromTheFriendsAndSyncTheAllTimeTotal) {
    qel::Friends* people = qel::Friends::getInstance();
    people->friends["fr_ann"] = {"https://cdn/ann.png", "Ann", "fr_ann"};
    people->friends["42"] = {"https://cdn/n.png", "Numbered", "42"};
    GameLeaderBoard::uuid_ = "fr_me";
    settings->setIntegerForKey("_All_", 100);
    const size_t known = people->friends.size();

    const LeaderBoardList list = friends(R"({"status":1,"data":[
        {"uid":"fr_me","score":250,"boardrank":65539},
        {"uid":"fr_ann","score":300,"boardrank":1},
        {"uid":42,"score":7,"boardrank":9},
        "skipped",
        {"uid":"fr_stranger","score":"5","boardrank":"2"}
    ]})");
    expectRows(list, {{3, "fr_me", 250}, {1, "fr_ann", 300}, {2, "42", 7}, {3, "fr_stranger", 0}});
    EXPECT_EQ(list[1].info.name, "Ann");
    EXPECT_EQ(list[2].info.picture, "https://cdn/n.png");
    EXPECT_EQ(list[3].info.name, "");
    EXPECT_EQ(people->friends.size(), known);  // the stranger was looked up, not added
    EXPECT_EQ(allTime(), 250);
    EXPECT_EQ(storedRank("_friend_rank_"), 3);

    // No data, or data that is not an array: an empty list.
    EXPECT_TRUE(friends(R"({"status":1,"data":[]})").empty());
    EXPECT_TRUE(friends(R"({"status":1})").empty());
    EXPECT_TRUE(friends(R"({"status":1,"data":{"uid":"fr_me"}})").empty());
    EXPECT_TRUE(friends(R"([{"uid":"fr_me"}])").empty());
}
