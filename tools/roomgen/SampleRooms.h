#pragma once
// The sample rooms: the catalogue of objects and variants, each room's config and placement, and
// the writers of the catalogue, the room config files and the binary room scene files.
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace roomgen {

struct Variant {
    std::string object;
    std::string name;
    std::vector<std::string> rooms;  // the rooms that offer it
    int gold = 0;
    float discount = 0;
    bool ad = false;
    bool shadow = false;  // adds a plain "shadow" layer below the object
    engine::Image (*draw)() = nullptr;
    bool wholeScreen = false;  // the wall: its selector is a frame along the screen's edges
};

struct Placement {
    std::string object;
    float x = 0, y = 0;    // design units, y up
    int subRecords = 0;    // unused records the editor writes after an object
};

struct Room {
    std::string name;
    std::vector<std::string> owned;
    std::vector<Placement> objects;  // drawing order, the first lowest; also the config's "objs"
    std::vector<std::string> defaults;
    int firstStep = 0;
};

const std::vector<Variant>& variants();
const std::vector<Room>& rooms();

// The catalogue "rooms/objs/config.json": the objects in order of their first variant.
std::string catalogueJson(const std::vector<Variant>& variants);
std::string roomConfigJson(const Room& room);
std::vector<uint8_t> roomSceneFile(const Room& room);

}  // namespace roomgen
