// A server that fails in every way a real one does leaves the totals, the ranks and the cache
// files as they were: a cached board stays shown, an uncached one shows the player alone.
#include "LeaderBoardFixture.h"
#include "support/GLTestSupport.h"

using qel::GameLeaderBoard;
using testing_support::HttpTestReply;
using testing_support::HttpTestRequest;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

bool isFriendsRequest(const HttpTestRequest& r) { return r.path() == "/index/getFriendRank"; }

struct BadServer {
    const char* name;
    // What the boards and the friends board get (unused for the refused port).
    std::string board;
    std::string friends;
    int status = 200;
    bool notHttp = false;   // bytes that are not an HTTP answer
    bool refused = false;   // nothing listens on the port
    bool silent = false;    // the answer never comes within the client's timeout
    bool transferOk() const { return status / 100 == 2 && !notHttp && !refused && !silent; }
};

const char* kGoodBoard = R"([{"u":"u42","s":99999,"r":1},{"u":"x","s":5}])";
const char* kGoodFriends = R"({"status":1,"data":[{"uid":"u42","score":99999,"boardrank":1}]})";

}  // namespace

TEST_F(LeaderBoardTest, ABadServerLeavesTotalsRanksAndCachesAsTheyWere) {
    std::vector<BadServer> servers;
    servers.push_back({"500 with a good-looking body", kGoodBoard, kGoodFriends, 500});
    servers.push_back({"404", kGoodBoard, kGoodFriends, 404});
    servers.push_back({"garbage", "<html>oops</html>", "<html>oops</html>"});
    servers.push_back({"empty body", "", ""});
    servers.push_back({"the wrong kind", R"({"status":1,"data":[]})", kGoodBoard});
    servers.push_back({"friends status 0", "null", R"({"status":0,"data":[{"uid":"u42","score":99999}]})"});
    servers.push_back({"friends status as text", "1", R"({"status":"1","data":[{"uid":"u42","score":99999}]})"});
    servers.push_back({"a cut answer", kGoodBoard, kGoodFriends});
    servers.back().notHttp = true;
    servers.push_back({"a refused port", "", ""});
    servers.back().refused = true;
    servers.push_back({"a server that never answers", kGoodBoard, kGoodFriends});
    servers.back().silent = true;

    const std::string cachedBoard = R"([{"u":"u42","s":50,"r":2},{"u":"c1","s":60}])";
    const std::string cachedFriends = R"({"status":1,"data":[{"uid":"u42","score":50,"boardrank":2}]})";
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(testing_support::closedLoopbackPort());
    testing_support::LogCapture log;

    for (const BadServer& bad : servers) {
        SCOPED_TRACE(bad.name);
        // A copy: a held request may still be answered after the test is over.
        setRoute([bad](const HttpTestRequest& r) {
            HttpTestReply answer = reply(bad.status, isFriendsRequest(r) ? bad.friends : bad.board);
            if (bad.notHttp) answer.raw = "HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n[{\"u\":\"u42\"";
            return answer;
        });
        hold = bad.silent;
        if (bad.silent) engine::HttpClient::getInstance()->setTotalTimeoutMs(300);
        qel::LeaderBoardServer::setUrlOverride(bad.refused ? refusedUrl : server.url(""));
        signIn("u42");
        qel::GameDataManager::getInstance()->updateWeekScore(300);
        settings->setIntegerForKey("_All_", 900);
        for (const char* key : {"_week_rank_", "_world_rank_", "_friend_rank_"}) settings->setIntegerForKey(key, 7);
        writeFile(cacheFile("World"), cachedBoard);
        writeFile(cacheFile("lb_World"), cachedFriends);
        engine::FileUtils::getInstance()->removeFile(cacheFile("All"));
        log.lines.clear();

        // The cached boards first: requests run in the order sent, so once the uncached board has
        // its answer, so have they.
        BoardResult world, friends, week;
        GameLeaderBoard::loadV2("World", false, world.recorder());
        GameLeaderBoard::loadV2("World", false, std::vector<std::string>{"f1"}, friends.recorder());
        GameLeaderBoard::loadV2("All", true, week.recorder());
        EXPECT_EQ(world.calls, 1);
        EXPECT_EQ(friends.calls, 1);
        ASSERT_TRUE(waitFor([&] { return week.calls == 1; }));

        EXPECT_TRUE(world.ok && friends.ok);
        EXPECT_EQ(world.calls, 1);
        EXPECT_EQ(friends.calls, 1);
        EXPECT_FALSE(week.ok);
        ASSERT_EQ(week.board.size(), 1u);
        EXPECT_EQ(week.board[0].rank, 1);
        EXPECT_EQ(week.board[0].score, 0);
        EXPECT_EQ(weekTotal(), 300);
        EXPECT_EQ(allTime(), 900);
        for (const char* key : {"_week_rank_", "_world_rank_", "_friend_rank_"}) EXPECT_EQ(storedRank(key), 7) << key;
        EXPECT_EQ(readFile(cacheFile("World")), cachedBoard);
        EXPECT_EQ(readFile(cacheFile("lb_World")), cachedFriends);
        EXPECT_FALSE(testing_support::fileExists(cacheFile("All")));
        // Only an answer that arrived but is no board is logged, with its body.
        EXPECT_EQ(log.contains("load error: " + bad.board), bad.transferOk());

        hold = false;
        server.release();
        engine::HttpClient::destroyInstance();
        engine::drainEngineThreadQueue();
    }
}
