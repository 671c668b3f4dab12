/*
 * Holds the fixed tables of the sample rooms and turns them into JSON text and a binary scene. The
 * two tables are static data handed out by reference, and the three writers build their output in
 * memory from their arguments alone, so main.cpp chooses the paths and does the writing. Tables
 * and files are tied together by plain strings: a placement's object name and a room's default
 * names have to match entries of the variant table, and nothing here checks that.
 */
#include "SampleRooms.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstring>

#include "RoomArt.h"

namespace roomgen {

namespace {

using namespace roomart;

// Where a layer stands in its variant's node: the shadow a little right of and below the object.
constexpr float kShadowOffset = 8;

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The length is passed along with the pointer, so the text is not measured by its terminator. An
// empty list still yields the key, with an empty array.
void writeStrings(Writer& w, const char* key, const std::vector<std::string>& list) {
    w.Key(key);
    w.StartArray();
    for (const std::string& s : list) w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
    w.EndArray();
}

void writeLayer(Writer& w, const char* name, const char* tex, float x, float y) {
    w.StartObject();
    w.Key("name");
    w.String(name);
    w.Key("tex");
    w.String(tex);
    w.Key("x");
    w.Double(x);
    w.Key("y");
    w.Double(y);
    w.EndObject();
}

// Lowest byte first, whatever the byte order of the machine: 0x01020304 becomes 04 03 02 01.
void appendWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// Copies the bit pattern instead of converting the number, so 1.0f goes out as the word
// 0x3F800000, bytes 00 00 80 3F.
void appendFloat(std::vector<uint8_t>& out, float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    appendWord(out, word);
}

// A byte count and then the bytes, without a terminator: "rug" takes 4 + 3 = 7 bytes.
void appendString(std::vector<uint8_t>& out, const std::string& s) {
    appendWord(out, static_cast<uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

}  // namespace

// Keep the variants of one object next to each other, because catalogueJson groups only
// neighbours. The list is built on the first call and lives until the program ends, so callers may
// hold the reference.
const std::vector<Variant>& variants() {
    static const std::vector<Variant> list = {
        {"wall", "wall_cream", {"living", "bedroom"}, 0, 0, false, false, &wallCream, true},
        {"wall", "wall_mint", {"living", "bedroom"}, 120, 0.2f, false, false, &wallMint, true},
        {"rug", "rug_round", {"living", "bedroom"}, 0, 0, false, false, &rugRound},
        {"rug", "rug_stripe", {"living", "bedroom"}, 80, 0, true, false, &rugStripe},
        {"sofa", "sofa_red", {"living"}, 0, 0, false, true, &sofaRed},
        {"sofa", "sofa_blue", {"living"}, 150, 0.5f, false, true, &sofaBlue},
        {"lamp", "lamp_floor", {"living", "bedroom"}, 0, 0, false, false, &lampFloor},
        {"lamp", "lamp_arc", {"living"}, 60, 0, true, false, &lampArc},
        {"lamp", "lamp_table", {"bedroom"}, 40, 0, false, false, &lampTable},
        {"plant", "plant_fern", {"living", "bedroom"}, 0, 0, false, false, &plantFern},
        {"plant", "plant_cactus", {"living", "bedroom"}, 30, 0, false, false, &plantCactus},
        {"frame", "frame_sun", {"living"}, 0, 0, false, true, &frameSun},
        {"frame", "frame_sea", {"living"}, 90, 0, true, true, &frameSea},
    };
    return list;
}

// The wall comes first in each room because the order of the placements is the drawing order. Each
// room's defaults name one variant per placed object, in the same order, and that variant lists
// the room among its own.
const std::vector<Room>& rooms() {
    static const std::vector<Room> list = {
        {"living",
         {"wall"},
         {{"wall", 360, 640, 0},
          {"rug", 360, 250, 1},
          {"lamp", 110, 480, 0},
          {"sofa", 380, 420, 2},
          {"plant", 620, 420, 0},
          {"frame", 400, 860, 1}},
         {"wall_cream", "rug_round", "lamp_floor", "sofa_red", "plant_fern", "frame_sun"},
         2},
        {"bedroom",
         {"wall"},
         {{"wall", 360, 640, 0}, {"rug", 360, 260, 0}, {"lamp", 160, 460, 1}, {"plant", 580, 430, 0}},
         {"wall_mint", "rug_stripe", "lamp_table", "plant_cactus"},
         2},
    };
    return list;
}

std::string catalogueJson(const std::vector<Variant>& list) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartArray();
    // No step here: the inner loop moves i past the whole group. It runs at least once, since the
    // first entry matches its own name, so the outer loop cannot stall.
    for (size_t i = 0; i < list.size();) {
        const std::string& object = list[i].object;
        w.StartObject();
        w.Key("name");
        w.String(object.c_str());
        w.Key("objs");
        w.StartArray();
        // Stops at the first different object name. An object that came back later in the list
        // would get a second node with the same name.
        for (; i < list.size() && list[i].object == object; ++i) {
            const Variant& v = list[i];
            w.StartObject();
            w.Key("name");
            w.String(v.name.c_str());
            w.Key("tex");
            // A bare file name, the same for every variant; main.cpp saves the images in a folder
            // per object and variant.
            w.String("preview.png");
            w.Key("gold");
            w.Int(v.gold);
            w.Key("discount");
            w.Double(v.discount);
            w.Key("ad");
            w.Bool(v.ad);
            writeStrings(w, "rooms", v.rooms);
            w.Key("objs");
            w.StartArray();
            // Written ahead of the object's layer. With y pointing up, the offset (8, -8) is right
            // and down.
            if (v.shadow) writeLayer(w, "shadow", "shadow.png", kShadowOffset, -kShadowOffset);
            writeLayer(w, "tex", "tex.png", 0, 0);
            writeLayer(w, "selector", "selector.png", 0, 0);
            w.EndArray();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string roomConfigJson(const Room& room) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    writeStrings(w, "owned", room.owned);
    std::vector<std::string> objs;
    // Taken from the placements, so the config and the scene file name the same objects in the
    // same order.
    for (const Placement& p : room.objects) objs.push_back(p.object);
    writeStrings(w, "objs", objs);
    writeStrings(w, "default", room.defaults);
    w.Key("first-step");
    w.Int(room.firstStep);
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

// The format has no offsets or record sizes, so a reader has to walk it from the start, and any
// change to the fields shifts all that follows. The living room's rug takes 31 bytes plus 42 for
// its one sub-record, 73 in all.
std::vector<uint8_t> roomSceneFile(const Room& room) {
    std::vector<uint8_t> out;
    appendWord(out, static_cast<uint32_t>(room.objects.size()));
    for (const Placement& p : room.objects) {
        appendFloat(out, p.x);
        appendFloat(out, p.y);
        // Three words the room editor writes (scale, rotation, flags) that the game does not use.
        appendFloat(out, 1.0f);
        appendFloat(out, 0.0f);
        appendWord(out, 0);
        appendString(out, p.object);
        // Written even when it is 0, as it tells a reader how many sub-records to step over before
        // the next object.
        appendWord(out, static_cast<uint32_t>(p.subRecords));
        for (int i = 0; i < p.subRecords; ++i) {
            for (uint32_t word : {1u, 2u, 3u, 4u, 5u}) appendWord(out, word);
            appendString(out, "anchor");
            appendString(out, p.object + "_hint");
        }
    }
    return out;
}

}  // namespace roomgen
