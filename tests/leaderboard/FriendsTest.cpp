// The signed-in player and the friends as the host's texts give them: which texts change what,
// and a different player signing in starting the friends afresh.
#include <gtest/gtest.h>

#include <string>

#include "leaderboard/LeaderBoardData.h"

namespace {

struct FriendsTest : ::testing::Test {
    qel::Friends* people = qel::Friends::getInstance();
    void SetUp() override { people->reset(); }
    void TearDown() override { people->reset(); }
    std::string nameOf(const std::string& id) const {
        const qel::UserInfo* info = people->find(id);
        return info ? info->name : "<none>";
    }
};

}  // namespace

TEST_F(FriendsTest, OnlyAnObjectWithAnIdBecomesThePlayer) {
    struct Case {
        const char* text;
        bool taken;
        qel::UserInfo me;
    };
    const Case cases[] = {
        {R"({"id":"u1","name":"Ann","picture":"https://a/1.png"})", true, {"https://a/1.png", "Ann", "u1"}},
        {R"({"id":"u1","name":5,"picture":null,"extra":[1]})", true, {"", "", "u1"}},
        {R"({"id":42,"name":"Numeric"})", true, {"", "Numeric", ""}},  // present but not text: empty id
        {R"({"id":""})", true, {"", "", ""}},
        {R"({"name":"No id"})", false, {}},
        {"{}", false, {}},
        {"[]", false, {}},
        {R"(["id"])", false, {}},
        {"not json", false, {}},
        {R"({"id":"u1")", false, {}},  // cut short
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        people->reset();
        people->me = {"keep", "Kept", "k"};
        people->readMe(c.text);
        const qel::UserInfo expected = c.taken ? c.me : qel::UserInfo{"keep", "Kept", "k"};
        EXPECT_EQ(people->me.picture, expected.picture);
        EXPECT_EQ(people->me.name, expected.name);
        EXPECT_EQ(people->me.id, expected.id);
        EXPECT_EQ(people->find(expected.id) != nullptr, c.taken);
    }
}

TEST_F(FriendsTest, FriendsAreAddedInArrayOrderAndNeverRemoved) {
    people->readMe(R"({"id":"u42","name":"Ann"})");
    people->readFriends(R"([{"id":"u7","name":"Bob"}, 3, "x", {"name":"No id"}, {"id":"u7","name":"Bobby"},
                            {"id":"u42","name":"Ann from the list"}])");
    EXPECT_EQ(nameOf("u7"), "Bobby");                 // the later element wins
    EXPECT_EQ(nameOf(""), "No id");                   // stored under the empty id
    EXPECT_EQ(nameOf("u42"), "Ann from the list");    // overwrites the player's own record
    EXPECT_EQ(people->me.name, "Ann");                // but not `me`
    EXPECT_EQ(people->friends.size(), 3u);
    for (const char* text : {"[]", "{}", "not json", R"([{"id":"u7")"}) {
        people->readFriends(text);
        EXPECT_EQ(people->friends.size(), 3u) << text;
    }
    EXPECT_EQ(nameOf("u7"), "Bobby");
}

TEST_F(FriendsTest, ADifferentPlayerSigningInStartsTheFriendsAfresh) {
    people->readMe(R"({"id":"u42","name":"Ann"})");
    people->readFriends(R"([{"id":"u7","name":"Bob"}])");
    // The same player again, or a record without an id: the friends stay.
    people->readMe(R"({"id":"u42","name":"Ann again"})");
    people->readMe(R"({"id":""})");
    EXPECT_EQ(nameOf("u7"), "Bob");
    // Someone else: none of Ann's friends (nor Ann) are on the new player's friends board.
    people->readMe(R"({"id":"u99","name":"Zed"})");
    EXPECT_EQ(nameOf("u7"), "<none>");
    EXPECT_EQ(nameOf("u42"), "<none>");
    EXPECT_EQ(nameOf("u99"), "Zed");
    EXPECT_EQ(people->friends.size(), 1u);
}
