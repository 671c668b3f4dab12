// The leaderboard's requests as the server receives them: registration, uploads and the three
// boards (methods, paths, decoded queries and bodies), the percent-encoding of every value, the
// registration's JSON text, and what happens with no server or no player id.
#include <map>
#include <set>

#include <rapidjson/document.h>

#include "LeaderBoardFixture.h"
#include "engine/base/Base64.h"
#include "support/GLTestSupport.h"

using qel::GameLeaderBoard;
using qel::LeaderBoard;
using testing_support::HttpTestRequest;
using Pairs = std::vector<std::pair<std::string, std::string>>;

namespace {

// One request in decoded form. Query and form are ordered lists of name and value pairs, so
// comparing them checks the order in which the parameters were sent and also catches a repeated
// name, which a map would hide.
struct Expected {
    const char* method;
    const char* path;
    Pairs query;
    Pairs form;
};

// Uses EXPECT, so one wrong request reports each of its differences and the caller goes on to the
// next. Header names are looked up as written in the set and so must arrive in lower case.
void expectRequest(const HttpTestRequest& got, const Expected& want, size_t index) {
    SCOPED_TRACE("request " + std::to_string(index) + ": " + got.method + " " + got.target);
    EXPECT_EQ(got.method, want.method);
    EXPECT_EQ(got.path(), want.path);
    EXPECT_EQ(got.query(), want.query);
    EXPECT_EQ(got.form(), want.form);
    // No header of the client's own: only what the HTTP library sends by itself.
    const std::set<std::string> allowed = {"host", "accept", "content-length", "content-type"};
    for (const auto& header : got.headers) EXPECT_TRUE(allowed.count(header.first)) << header.first;
}

}  // namespace

TEST_F(LeaderBoardTest, RegistrationUploadsAndTheThreeBoardsSendTheProtocolsRequests) {
    // ">>>" and "???" make the Base64 text hold '+' and '/', which a form decoder would misread
    // unless they are encoded.
    const std::string picture = "https://cdn.example/a>>>b???.png";
    const std::string avatar = engine::base64Encode(picture);
    ASSERT_NE(avatar.find('+'), std::string::npos);
    ASSERT_NE(avatar.find('/'), std::string::npos);
    const std::string week = currentWeekKey(0);

    DoneResult registered, weekly, allTime;
    BoardResult weekBoard, worldBoard, friendsBoard;
    GameLeaderBoard::initV2("u42", "Ann \"A\" O\\B", picture, registered.recorder());
    // Registration must be over before the rest is sent: the list below expects it as request 0,
    // and the comparison is by position.
    ASSERT_TRUE(waitFor([&] { return registered.calls == 1; }));
    EXPECT_TRUE(registered.ok);
    GameLeaderBoard::uploadV2("All", 300, true, weekly.recorder());
    GameLeaderBoard::uploadV2("World", 900, false, allTime.recorder());
    GameLeaderBoard::loadV2("All", true, weekBoard.recorder());
    GameLeaderBoard::loadV2("World", false, worldBoard.recorder());
    GameLeaderBoard::loadV2("World", false, {"f1", "f2"}, friendsBoard.recorder());
    ASSERT_TRUE(waitFor([&] { return weekly.calls && allTime.calls && weekBoard.calls && worldBoard.calls && friendsBoard.calls; }));
    EXPECT_TRUE(weekly.ok && allTime.ok);

    const std::string info = R"({"avatar":")" + avatar + R"(","nick":"Ann \"A\" O\\B","uid":"u42"})";
    // In the order of the calls above. The weekly flag adds the week parameter to the upload and
    // to the board request. The friends request has no uid in its query; the player goes first in
    // the body's uids, joined to the friends with '|'.
    const Expected expected[] = {
        {"POST", "/index/commit_info", {{"uid", "u42"}, {"appid", "20089"}}, {{"info", info}}},
        {"POST", "/index/commit", {{"uid", "u42"}, {"appid", "20089"}, {"tag", "All"}, {"score", "300"}, {"week", week}}, {}},
        {"POST", "/index/commit", {{"uid", "u42"}, {"appid", "20089"}, {"tag", "World"}, {"score", "900"}}, {}},
        {"GET", "/index/mobile_sv",
         {{"uid", "u42"}, {"appid", "20089"}, {"start", "0"}, {"end", "100"}, {"tag", "All"}, {"week", week}}, {}},
        {"GET", "/index/mobile_sv", {{"uid", "u42"}, {"appid", "20089"}, {"start", "0"}, {"end", "100"}, {"tag", "World"}}, {}},
        {"POST", "/index/getFriendRank", {{"appid", "20089"}, {"tag", "World"}}, {{"uids", "u42|f1|f2"}}},
    };
    const std::vector<HttpTestRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) expectRequest(requests[i], expected[i], i);

    // The registration's JSON reads back as the player's record.
    EXPECT_EQ(requests[0].body.find('+'), std::string::npos);
    rapidjson::Document sent;
    sent.Parse(info.c_str());
    ASSERT_TRUE(sent.IsObject());
    EXPECT_STREQ(sent["nick"].GetString(), "Ann \"A\" O\\B");
    std::string decoded;
    ASSERT_TRUE(engine::base64Decode(sent["avatar"].GetString(), decoded));
    EXPECT_EQ(decoded, picture);
}

// Calls LeaderBoard directly, so the application id, the period and the range can be chosen
// freely. The texts hold characters that would split a parameter if sent raw; the tag, for one,
// would add a second score.
TEST_F(LeaderBoardTest, ValuesAreEncodedSoTheyCannotAddParametersOrSplitTheBody) {
    const std::string id = "a&b=c d+e/f#g%";
    const std::string tag = "W&score=1";
    LeaderBoard::init(server.url(""), "20 89", id);
    int answers = 0;
    auto count = [&](const engine::HttpResponse&) { ++answers; };
    LeaderBoard::registerUser({{"uid", id}}, count);
    LeaderBoard::commitLeaderBoardData(-7, tag, LeaderBoard::Month, "2026&x", count);
    LeaderBoard::getLeaderBoardsData(id, tag, 5, 9, LeaderBoard::Day, "d#1", count);
    // With None the period key is dropped: the expected query below has only appid and tag.
    LeaderBoard::getFriendsLeaderBoard({"p&q", "r"}, tag, LeaderBoard::None, "ignored", count);
    ASSERT_TRUE(waitFor([&] { return answers == 4; }));

    // The decoded values must equal the originals, and the number of pairs must not grow. The
    // period picks the parameter's name, month or day, and its key is the value. The id holds no
    // quote or backslash, so it stands unchanged inside the JSON text.
    const Expected expected[] = {
        {"POST", "/index/commit_info", {{"uid", id}, {"appid", "20 89"}}, {{"info", R"({"uid":")" + id + R"("})"}}},
        {"POST", "/index/commit",
         {{"uid", id}, {"appid", "20 89"}, {"tag", tag}, {"score", "-7"}, {"month", "2026&x"}}, {}},
        {"GET", "/index/mobile_sv",
         {{"uid", id}, {"appid", "20 89"}, {"start", "5"}, {"end", "9"}, {"tag", tag}, {"day", "d#1"}}, {}},
        {"POST", "/index/getFriendRank", {{"appid", "20 89"}, {"tag", tag}}, {{"uids", id + "|p&q|r"}}},
    };
    const std::vector<HttpTestRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), std::size(expected));
    for (size_t i = 0; i < requests.size(); ++i) expectRequest(requests[i], expected[i], i);
    // The friends body keeps its separators literal between the encoded ids.
    EXPECT_EQ(requests[3].body, "uids=a%26b%3Dc%20d%2Be%2Ff%23g%25|p%26q|r");
}

TEST(LeaderBoardJson, TheRegistrationTextIsAJsonObjectInKeyOrder) {
    struct Case {
        std::map<std::string, std::string> fields;
        const char* text;
    };
    // In the control-character case, newline, tab, carriage return, backspace and form feed take
    // their short escapes, while byte 1 has none and takes the four-digit form. The slash and the
    // bytes of UTF-8 text pass through unescaped.
    const Case cases[] = {
        {{}, "{}"},
        {{{"uid", "7"}}, R"({"uid":"7"})"},
        // Ascending byte order: upper case before lower case, bytes above 0x7F last.
        {{{"nick", "n"}, {"\xC3\xA9", "e"}, {"Z", "z"}, {"avatar", "a"}}, "{\"Z\":\"z\",\"avatar\":\"a\",\"nick\":\"n\",\"\xC3\xA9\":\"e\"}"},
        {{{"nick", "say \"hi\" \\ now"}}, R"({"nick":"say \"hi\" \\ now"})"},
        {{{"nick", "a\nb\tc\rd\be\ff\x01g"}}, R"({"nick":"a\nb\tc\rd\be\ff\u0001g"})"},
        {{{"nick", "caf\xC3\xA9 /"}}, "{\"nick\":\"caf\xC3\xA9 /\"}"},
    };
    for (const Case& c : cases) {
        const std::string text = LeaderBoard::createJsonSentence(c.fields);
        EXPECT_EQ(text, c.text);
        rapidjson::Document back;
        back.Parse(text.c_str(), text.size());
        ASSERT_TRUE(back.IsObject()) << text;
        EXPECT_EQ(back.MemberCount(), c.fields.size());
        for (const auto& [key, value] : c.fields) {
            ASSERT_TRUE(back.HasMember(key.c_str())) << key;
            EXPECT_EQ(std::string(back[key.c_str()].GetString(), back[key.c_str()].GetStringLength()), value);
        }
    }
}

// The calls must refuse at once when either the address or the id is missing. Their completions
// still run, exactly once, so a caller waiting for one is not left hanging.
TEST_F(LeaderBoardTest, WithNoServerOrNoPlayerIdNothingIsSentAndEverythingFailsAtOnce) {
    // A usable cache is not shown either: there is no board to refresh it.
    testing_support::writeFile(cacheFile("World"), R"([{"u":"u42","s":5,"r":1}])");
    testing_support::writeFile(cacheFile("lb_World"), R"({"status":1,"data":[]})");
    testing_support::LogCapture log;

    struct Setup {
        const char* name;
        bool server;
        const char* id;
    };
    for (const Setup& s : {Setup{"no server", false, "u42"}, Setup{"no player id", true, ""}}) {
        SCOPED_TRACE(s.name);
        // An empty override removes the stored one, and the address then comes from the remote
        // configuration.
        qel::LeaderBoardServer::setUrlOverride(s.server ? server.url("") : "");
        DoneResult registered, uploaded;
        BoardResult board, ownBoard, friends;
        GameLeaderBoard::initV2(s.id, "Ann", "pic", registered.recorder());
        GameLeaderBoard::uploadV2("All", 10, true, uploaded.recorder());
        GameLeaderBoard::loadV2(s.id, "World", false, board.recorder());
        GameLeaderBoard::loadV2("World", false, ownBoard.recorder());
        GameLeaderBoard::loadV2("World", false, {"f1"}, friends.recorder());
        // All of it before the calls returned, nothing waiting for the network.
        EXPECT_EQ(registered.calls, 1);
        EXPECT_FALSE(registered.ok);
        EXPECT_EQ(uploaded.calls, 1);
        EXPECT_FALSE(uploaded.ok);
        // A failed board is not empty: it holds a single row with rank 1 and score 0, so code that
        // reads the first row still finds one.
        for (BoardResult* r : {&board, &ownBoard, &friends}) {
            EXPECT_EQ(r->calls, 1);
            EXPECT_FALSE(r->ok);
            ASSERT_EQ(r->board.size(), 1u);
            EXPECT_EQ(r->board[0].rank, 1);
            EXPECT_EQ(r->board[0].score, 0);
        }
    }
    EXPECT_TRUE(log.contains("no leaderboard server"));
    EXPECT_TRUE(log.contains("no player id"));
    engine::drainEngineThreadQueue();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LeaderBoardTest, RegistrationAndUploadsReportOnlyTheTransfersSuccess) {
    struct Case {
        int status;
        const char* body;
        bool ok;
    };
    testing_support::LogCapture log;
    // The status alone decides: 201 with an error in its body counts as success, and 500 with the
    // body of a good answer counts as failure.
    for (const Case& c : {Case{200, "registered", true}, Case{200, "", true}, Case{201, "{\"err\":1}", true},
                          Case{500, "registered", false}, Case{404, "", false}}) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // The case is captured by copy because the route stays set after the loop and answers the
        // upload sent there, when the list of cases no longer exists.
        setRoute([c](const HttpTestRequest&) { return reply(c.status, c.body); });
        // Cleared for each case, otherwise an earlier case's "init resp" line would satisfy the
        // search below. With an empty body the search is for that prefix alone, so the 404 case
        // shows that no such line was logged.
        log.lines.clear();
        DoneResult registered, uploaded;
        GameLeaderBoard::initV2("u42", "Ann", "pic", registered.recorder());
        GameLeaderBoard::uploadV2("World", 5, false, uploaded.recorder());
        ASSERT_TRUE(waitFor([&] { return registered.calls && uploaded.calls; }));
        EXPECT_EQ(registered.ok, c.ok);
        EXPECT_EQ(uploaded.ok, c.ok);
        // A successful registration's answer is only logged.
        EXPECT_EQ(log.contains(std::string("init resp ") + c.body), c.ok);
    }
    // An upload without a completion is still sent.
    const size_t before = server.requests().size();
    GameLeaderBoard::uploadV2("World", 6, false, nullptr);
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == before + 1; }));
}

TEST_F(LeaderBoardTest, TheServerComesFromTheOverrideElseTheRemoteConfiguration) {
    testing_support::TempDir assets;
    engine::FileUtils::getInstance()->setAssetsPath(assets.path());
    // Replaces the remote configuration: the file is written first and the reset follows, so the
    // next read takes the new text.
    auto useConfig = [&](const std::string& json) {
        engine::FileUtils::getInstance()->createDirectory(assets.file("raw"));
        testing_support::writeFile(assets.file("raw/default.json"), json);
        RarOZE::reset();
    };
    using qel::LeaderBoardServer;
    LeaderBoardServer::setUrlOverride("");

    // The two trailing slashes of the address are both dropped, so a path such as /index/commit
    // can be appended to the base.
    useConfig(R"({"remoteconfig": {"leaderboard": {"url": "https://lb.example.org//", "appid": "777"}}})");
    EXPECT_EQ(LeaderBoardServer::baseUrl(), "https://lb.example.org");
    EXPECT_EQ(LeaderBoardServer::appId(), "777");
    LeaderBoardServer::setUrlOverride("http://127.0.0.1:9/");
    EXPECT_EQ(LeaderBoardServer::baseUrl(), "http://127.0.0.1:9");
    // The setting keeps the text as given, slash included; only the address read back is trimmed.
    EXPECT_EQ(settings->getStringForKey(LeaderBoardServer::kUrlOverrideKey), "http://127.0.0.1:9/");
    LeaderBoardServer::setUrlOverride("");
    // An empty override deletes the key rather than storing an empty text, and that brings the
    // configured address back.
    EXPECT_FALSE(settings->hasValueForKey(LeaderBoardServer::kUrlOverrideKey));
    EXPECT_EQ(LeaderBoardServer::baseUrl(), "https://lb.example.org");

    // Wrong types read as missing: no server, the default application id.
    useConfig(R"({"remoteconfig": {"leaderboard": {"url": 5, "appid": 777}}})");
    EXPECT_EQ(LeaderBoardServer::baseUrl(), "");
    EXPECT_EQ(LeaderBoardServer::appId(), "20089");
    useConfig("{}");
    EXPECT_EQ(LeaderBoardServer::appId(), "20089");

    // The bundled configuration names no server.
    engine::FileUtils::getInstance()->setAssetsPath(TEST_ASSETS_DIR);
    // Without the reset the answers could still come from the "{}" written above, which gives the
    // same results and would prove nothing about the bundled file.
    RarOZE::reset();
    EXPECT_EQ(LeaderBoardServer::baseUrl(), "");
    EXPECT_EQ(LeaderBoardServer::appId(), "20089");
}
