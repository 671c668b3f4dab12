#pragma once
// The records the leaderboard shares: a player's public record, the signed-in player with the
// friends by id, and one board entry.
//
//     qel::Friends* people = qel::Friends::getInstance();
//     people->me = {"https://cdn/a.png", "Ann", "u42"};
//     people->friends["u7"] = {"", "Bob", "u7"};
//     const qel::UserInfo* bob = people->find("u7");   // null for an id not in the map
//
// The friends map is filled from the host (the sign-in); it is never cleared, records are only
// added or overwritten. Engine thread only.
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

    // The record under `id`, or null; the map is left as it was.
    const UserInfo* find(const std::string& id) const {
        auto it = friends.find(id);
        return it == friends.end() ? nullptr : &it->second;
    }

private:
    friend class cc::SingletonT<Friends>;
    Friends() { friends.max_load_factor(1.0f); }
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
