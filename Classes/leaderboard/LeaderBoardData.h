#pragma once
// The records the leaderboard shares: a player's public record, the signed-in player with the
// friends by id, and one board entry.
//
//     qel::Friends* people = qel::Friends::getInstance();
//     people->initMe();                                 // the host's "me": people->me
//     people->init();                                   // the host's "friends" into the map
//     const qel::UserInfo* bob = people->find("u7");   // null for an id not in the map
//
// The host's texts are JSON: "me" an object, "friends" an array of such objects, with the string
// keys "id", "name" and "picture" (a missing or non-string value reads as empty text). Malformed
// texts change nothing. The friends map is filled from the host (the sign-in); records are only
// added or overwritten, except that a different player signing in (me's id changes from one
// non-empty id to another) starts the map afresh, so one player's friends never show on
// another's board. Engine thread only.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "qelCore/SingletonT.h"

namespace qel {

struct UserInfo {
    std::string picture;  // avatar URL
    std::string name;     // display name
    std::string id;       // user id
};

class Friends {
public:
    static Friends* getInstance() { return cc::SingletonT<Friends>::getInstance(); }

    std::unordered_map<std::string, UserInfo> friends;
    UserInfo me;

    // Reads the host's "me": an object with "id" becomes `me` and is stored in `friends` under
    // its id. Text that does not parse, is not an object or has no "id" changes nothing.
    void initMe();
    // Reads the host's "friends": each object of the array is stored under its id (an element
    // without "id" under the empty id), in array order. Any other text changes nothing.
    void init();

    // The same from given texts (what the host answered).
    void readMe(const std::string& json);
    void readFriends(const std::string& json);
    // Forgets every record, as on a new installation.
    void reset() {
        friends.clear();
        me = UserInfo();
        owner_.clear();
    }

    // The record under `id`, or null; the map is left as it was.
    const UserInfo* find(const std::string& id) const {
        auto it = friends.find(id);
        return it == friends.end() ? nullptr : &it->second;
    }

private:
    friend class cc::SingletonT<Friends>;
    Friends() { friends.max_load_factor(1.0f); }

    // The last non-empty id of `me`: the player whose friends the map holds.
    std::string owner_;
};

// One entry of a board. A board list's first entry is always the player's own.
struct LeaderBoardData {
    int16_t rank = 0;  // the server's rank is kept to 16 bits, as the boards have always shown it
    std::string uid;
    int32_t score = 0;
    UserInfo info;
};

using LeaderBoardList = std::vector<LeaderBoardData>;

}  // namespace qel
