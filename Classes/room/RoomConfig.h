#pragma once
// The state of one room: what the player owns, what is offered next and which variant stands in
// place of each object. It comes from the room config file (an asset) and the room progress file
// (in the writable directory), and a choice is saved back to the progress file.
//
//   qel::RoomConfig config("living", configText);   // the config text, then the progress file
//   config.replaceWith(*variant);                    // owned, chosen, next offered, saved
//
// The room config file "rooms/scene/" + room + "/config.json" is a JSON object, each key
// optional: "owned" (object names owned at the start), "objs" (the room's objects in order),
// "default" (element i is the default variant of "objs" element i; surplus elements are ignored)
// and "first-step" (an array, counted by its elements, or an integer n: the first n objects of
// "objs" are offered). Elements that are not strings are left out. Text that does not parse (a
// missing file reads as "") leaves the state empty; the progress file is read in every case.
//
// The room progress file, writable directory + "._r_.b." + room: no header, little-endian, a
// sequence of blocks, each an int32 tag and its body:
//   1  `owned`:     uint64 count, then per key uint64 byte length and the key's bytes
//   2  `activated`: the same
//   3  `chosen`:    uint64 count, then per entry uint64 key length, key bytes, uint64 value
//                   length, value bytes
// The writer writes blocks 1, 2, 3 in this order, each in ascending byte order of the keys. Reading
// adds to the state: a set block inserts its keys, a map block assigns chosen[key] = value; an
// unknown tag is passed over 4 bytes at a time. A key (or value) holds at most 254 bytes and is
// cut at its first zero byte. A block cut short keeps the entries read before the cut, and a
// length above 254 bytes stops the reading there; the writer leaves such entries out.
//
// A room name must stay a plain file name (FindTools::isPlainFileName): with any other name no
// progress file is read or written. Engine thread only.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qel {

class ifstream;
struct RoomNode;

class RoomConfig {
public:
    static constexpr const char* kProgressPrefix = "._r_.b.";
    // Longest key or value the progress file holds.
    static constexpr size_t kMaxKeyBytes = 254;
    enum Tag : int32_t { kOwnedTag = 1, kActivatedTag = 2, kChosenTag = 3 };

    RoomConfig(const std::string& roomName, const std::string& configText);

    // True for a name that stays inside the folders it is joined to.
    static bool isRoomName(const std::string& roomName);
    // Writable directory + "._r_.b." + roomName; "" for a refused room name.
    std::string progressPath() const;

    // Reads the progress file over the state; a missing file changes nothing.
    void read();
    // Writes the progress file whole, atomically. False when it could not be written (the state in
    // memory stays), when the room name is refused, or when an entry longer than 254 bytes had to
    // be left out (the file then holds every other entry).
    bool save() const;

    // The progress file's bytes for the current state (what save() writes).
    std::vector<uint8_t> serialize(bool* complete = nullptr) const;

    // The first object of `objs` that is neither owned nor offered; "" when there is none.
    std::string nextActivedObj() const;
    // Records that the variant is now in place: its object leaves `activated` and becomes owned,
    // the variant is chosen, the next object is offered, and the progress file is saved (the
    // answer of save()).
    bool replaceWith(const RoomNode& node);

    // One block body; false when the data was cut short or held an over-long key (stop there).
    static bool readMap(ifstream& stream, std::set<std::string>& set);
    static bool readMap(ifstream& stream, std::map<std::string, std::string>& map);
    // One block; false when an entry was left out for its length.
    static bool writeMap(std::vector<uint8_t>& out, int32_t tag, const std::set<std::string>& set);
    static bool writeMap(std::vector<uint8_t>& out, int32_t tag, const std::map<std::string, std::string>& map);

    std::set<std::string> owned;      // objects with a variant in place
    std::set<std::string> activated;  // objects offered next
    std::vector<std::string> objs;    // the room's objects, room config order
    std::string roomName;
    std::map<std::string, std::string> chosen;  // object -> variant in place
};

}  // namespace qel
