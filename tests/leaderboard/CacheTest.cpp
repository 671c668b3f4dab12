// Boards cache first: a usable cache file is shown at once and the fresh answer only replaces the
// file and syncs the totals; without one the answer is shown; a failure shows the player alone.
#include "LeaderBoardFixture.h"
#include "support/TempDir.h"

using qel::GameLeaderBoard;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Fixture for the cache tests: it signs a player in, serves one fixed answer to any request and
// runs tables of unusable cache files through the same checks.
class Caching : public LeaderBoardTest {
protected:
    void SetUp() override {
        LeaderBoardTest::SetUp();
        // The tests' usable boards start with u42 because a cache counts only when its first entry
        // is the signed-in player's; with another id here they would be passed over.
        signIn("u42");
    }
    // The body is captured by value, since the handler runs when a request arrives, after this
    // call has returned. The path is not looked at, so boards and friends boards get the same
    // text.
    void answerWith(const std::string& body) {
        setRoute([body](const testing_support::HttpTestRequest&) { return reply(200, body); });
    }
    // The stamp that makes a weekly cache file count now; offset 0 is the current week.
    const std::string week = currentWeekKey(0);

    // A cache file that is not shown: the load waits for the answer and shows it.
    struct Case {
        const char* file;
        const char* text;
        // Selects both the overload of loadV2 and the shape of the answer, so it has to agree with
        // the file name: true goes with the lb_ file.
        bool friends;
    };
    // N is deduced from the array, so a table can grow without a count to keep in step.
    template <size_t N>
    void expectNoCacheShown(const Case (&cases)[N]) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + ": " + c.text);
            // Written anew for each case: the previous case's answer may have been saved under the
            // same name and would now count as a usable cache.
            writeFile(cacheFile(c.file), c.text);
            // The score 3 occurs in none of the cached texts, so finding it on the board proves
            // that the answer was shown. A friends answer is an object with status and data, a
            // plain board a bare array.
            answerWith(c.friends ? R"({"status":1,"data":[{"uid":"u42","score":3}]})" : R"([{"u":"u42","s":3}])");
            BoardResult result;
            if (c.friends) {
                GameLeaderBoard::loadV2("World", false, std::vector<std::string>{"f1"}, result.recorder());
            } else {
                GameLeaderBoard::loadV2("World", false, result.recorder());
            }
            // A usable cache calls the recorder before loadV2 returns, so this check must come
            // before the wait.
            EXPECT_EQ(result.calls, 0);
            ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
            EXPECT_TRUE(result.ok);
            ASSERT_EQ(result.board.size(), 1u);
            EXPECT_EQ(result.board[0].score, 3);
        }
    }
};

}  // namespace

TEST_F(Caching, ACachedBoardIsShownAtOnceAndTheFreshAnswerOnlyReplacesTheFile) {
    // Three different scores tell the sources apart: 300 is the local total, 900 the cache's and
    // 400 the answer's. Had the cache been synced, the total would not still be 300 after loadV2.
    qel::GameDataManager::getInstance()->updateWeekScore(300);
    const std::string cached = R"([{"u":"u42","s":900,"r":3},{"u":"c1","s":50}])";
    const std::string fresh = R"([{"u":"u42","s":400,"r":8},{"u":"f1","s":70},{"u":"f2","s":60}])";
    writeFile(cacheFile("All"), cached);
    // Without the current week's stamp beside it, the weekly file would count as no cache.
    writeFile(cacheFile("All.week"), week);
    answerWith(fresh);

    BoardResult result;
    GameLeaderBoard::loadV2("All", true, result.recorder());
    // Before loadV2 returned: the cached board, the player's score shown as the cache has it.
    ASSERT_EQ(result.calls, 1);
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.board.size(), 2u);
    EXPECT_EQ(result.board[0].score, 900);
    EXPECT_EQ(result.board[1].uid, "c1");
    // A cache never writes the totals.
    EXPECT_EQ(weekTotal(), 300);
    // The cached entry's rank 3 is not stored either.
    EXPECT_EQ(storedRank("_week_rank_"), -999);

    // The recorder is not called a second time, so the replaced file is the sign that the answer
    // was handled. The synced total and rank are read only after this.
    ASSERT_TRUE(waitFor([&] { return readFile(cacheFile("All")) == fresh; }));
    EXPECT_EQ(readFile(cacheFile("All.week")), week);
    EXPECT_EQ(result.calls, 1);  // not shown again
    EXPECT_EQ(result.board[1].uid, "c1");
    // The fresh answer still syncs.
    EXPECT_EQ(weekTotal(), 400);
    EXPECT_EQ(storedRank("_week_rank_"), 8);
}

TEST_F(Caching, WithoutACacheTheAnswerIsShownAndKept) {
    // The stored total of 100 lies below the answer's 700, so the sync has something to raise.
    settings->setIntegerForKey("_All_", 100);
    const std::string fresh = R"([{"u":"u42","s":700,"r":12},{"u":"f1","s":7000}])";
    answerWith(fresh);

    BoardResult result;
    GameLeaderBoard::loadV2("World", false, result.recorder());
    EXPECT_EQ(result.calls, 0);
    ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
    EXPECT_TRUE(result.ok);
    ASSERT_EQ(result.board.size(), 2u);
    EXPECT_EQ(result.board[0].score, 700);
    EXPECT_EQ(result.board[1].uid, "f1");
    EXPECT_EQ(readFile(cacheFile("World")), fresh);
    // Only a weekly board gets a stamp file.
    EXPECT_FALSE(fileExists(cacheFile("World.week")));
    EXPECT_EQ(allTime(), 700);
    EXPECT_EQ(storedRank("_world_rank_"), 12);

    // The next opening shows that file at once, even for another week: the all-time board has none.
    BoardResult again;
    GameLeaderBoard::loadV2("World", false, again.recorder());
    EXPECT_EQ(again.calls, 1);
    // A shown cache does not spare the request: two openings make two requests.
    ASSERT_TRUE(waitFor([&] { return server.requests().size() == 2; }));
}

TEST_F(Caching, AWeeklyCacheCountsOnlyInTheWeekItWasWritten) {
    const std::string fresh = R"([{"u":"u42","s":1},{"u":"f1","s":5}])";
    answerWith(fresh);
    // Hides the fixture's Case inside this test; here the stamp varies, not the board's text.
    struct Case {
        const char* name;
        const char* stamp;  // null: no stamp file
    };
    for (const Case& c : {Case{"last week's", "199901"}, Case{"unstamped", nullptr}, Case{"empty stamp", ""}}) {
        SCOPED_TRACE(c.name);
        writeFile(cacheFile("All"), R"([{"u":"u42","s":5000,"r":1}])");
        // The previous round saved its answer with the current stamp. Left in place, that stamp
        // would make the unstamped case's 5000 count.
        engine::FileUtils::getInstance()->removeFile(cacheFile("All.week"));
        if (c.stamp) writeFile(cacheFile("All.week"), c.stamp);
        qel::GameDataManager::getInstance()->updateWeekScore(0);

        BoardResult result;
        GameLeaderBoard::loadV2("All", true, result.recorder());
        EXPECT_EQ(result.calls, 0);
        ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
        ASSERT_EQ(result.board.size(), 2u);
        EXPECT_EQ(result.board[0].score, 1);
        EXPECT_EQ(weekTotal(), 1);  // last week's 5000 was never taken
        EXPECT_EQ(readFile(cacheFile("All")), fresh);
        EXPECT_EQ(readFile(cacheFile("All.week")), week);
    }
}

TEST_F(Caching, ACacheOfTheWrongKindOrNotJsonCountsAsNone) {
    // In order: no JSON, an empty file, a friends object where an array belongs, text after a
    // complete array, an array where the friends object belongs, and an object cut short.
    const Case cases[] = {
        {"World", "not json", false},
        {"World", "", false},
        {"World", R"({"status":1,"data":[]})", false},
        {"World", R"([{"u":"u42"}] trailing)", false},
        {"lb_World", R"([{"uid":"u42"}])", true},
        {"lb_World", R"({"status":1,"data":)", true},
    };
    expectNoCacheShown(cases);
}

// The first entry has to be an object with the signed-in player's id. u42 in second place does not
// help: the second row's first entry has a score but no id, and the third's is a bare number.
TEST_F(Caching, ACacheAskedForAnotherPlayerCountsAsNone) {
    // Written while someone else was signed in on this device: their entry comes first.
    const Case cases[] = {
        {"World", R"([{"u":"u7","s":900},{"u":"c1","s":50}])", false},
        {"World", R"([{"s":900},{"u":"u42","s":50}])", false},
        {"World", R"([7,{"u":"u42","s":50}])", false},
        {"World", "[]", false},
        {"lb_World", R"({"status":1,"data":[{"uid":"u7","score":10},{"uid":"u42","score":4}]})", true},
        {"lb_World", R"({"status":1,"data":[]})", true},
    };
    expectNoCacheShown(cases);
}

TEST_F(Caching, TheFriendsBoardIsCachedUnderItsOwnName) {
    settings->setIntegerForKey("_All_", 0);
    // The board's entries hold only ids and numbers, so the name Cat expected for cf1 has to come
    // from this local list.
    qel::Friends::getInstance()->friends["cf1"] = {"", "Cat", "cf1"};
    const std::string cached = R"({"status":1,"data":[{"uid":"u42","score":10,"boardrank":2},{"uid":"cf1","score":4}]})";
    const std::string fresh = R"({"status":1,"data":[{"uid":"u42","score":20,"boardrank":5}]})";
    writeFile(cacheFile("lb_World"), cached);
    answerWith(fresh);

    BoardResult result;
    GameLeaderBoard::loadV2("World", false, std::vector<std::string>{"cf1"}, result.recorder());
    ASSERT_EQ(result.calls, 1);
    ASSERT_EQ(result.board.size(), 2u);
    EXPECT_EQ(result.board[1].info.name, "Cat");
    // Still 0 and not the cached 10: a friends cache leaves the total alone as well, and only the
    // fresh 20 raises it.
    EXPECT_EQ(allTime(), 0);

    ASSERT_TRUE(waitFor([&] { return readFile(cacheFile("lb_World")) == fresh; }));
    EXPECT_EQ(result.calls, 1);
    EXPECT_EQ(allTime(), 20);
    EXPECT_EQ(storedRank("_friend_rank_"), 5);
    EXPECT_FALSE(fileExists(cacheFile("World")));
}

TEST_F(Caching, AFailedLoadWithoutACacheShowsThePlayerAloneAndWritesNothing) {
    setRoute([](const testing_support::HttpTestRequest&) { return reply(500, "[]"); });
    BoardResult board, friends;
    GameLeaderBoard::loadV2("All", true, board.recorder());
    GameLeaderBoard::loadV2("World", false, std::vector<std::string>{"f1"}, friends.recorder());
    // Waits for both loads, so neither has to finish first.
    ASSERT_TRUE(waitFor([&] { return board.calls && friends.calls; }));
    for (BoardResult* r : {&board, &friends}) {
        EXPECT_EQ(r->calls, 1);
        EXPECT_FALSE(r->ok);
        ASSERT_EQ(r->board.size(), 1u);
        const qel::LeaderBoardData& me = r->board[0];
        EXPECT_EQ(me.rank, 1);
        EXPECT_EQ(me.score, 0);
        EXPECT_EQ(me.uid, "u42");
        // The failed answer holds no entry, so the name and picture come from what is known
        // locally about the signed-in player.
        EXPECT_EQ(me.info.name, "Ann");
        EXPECT_EQ(me.info.picture, "https://cdn.example/ann.png");
    }
    EXPECT_FALSE(fileExists(cacheFile("All")));
    EXPECT_FALSE(fileExists(cacheFile("lb_World")));
}

TEST_F(Caching, AnswersNestedDeeperThanAnyStackAreReadWithoutRecursion) {
    // A reader that calls itself once per bracket would need 200000 nested calls here and run out
    // of stack, which would end the test program rather than fail a check.
    const size_t depth = 200000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    // In the cache: read whole, then not shown, since its first entry is no player's own.
    writeFile(cacheFile("World"), deep);
    // In the answer, inside an entry's registration text.
    answerWith(R"([{"u":"u42","s":1,"i":")" + deep + R"("}])");
    BoardResult shown;
    GameLeaderBoard::loadV2("World", false, shown.recorder());
    EXPECT_EQ(shown.calls, 0);
    ASSERT_TRUE(waitFor([&] { return shown.calls == 1; }));
    // The deep file has been replaced, so a refused cache does not block the saving of the answer.
    EXPECT_NE(readFile(cacheFile("World")), deep);
    ASSERT_EQ(shown.board.size(), 1u);
    EXPECT_EQ(allTime(), 1);  // the fresh answer was read whole
}
