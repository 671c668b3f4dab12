#pragma once
// The room scene file "rooms/scene/" + room + "/scene": where the room's objects stand.
//
//   std::vector<qel::RoomSceneObject> placed = qel::readRoomScene(bytes);
//
// Binary, little-endian, every integer and float 4 bytes; a string is a uint32 byte count and
// that many bytes without a terminator:
//   uint32 object count
//   per object, in drawing order (the first lowest):
//     float32 x, float32 y          the object's position in the scene
//     three 32-bit words            not used
//     string                        the object's name
//     int32 m                       sub-records (none when below 1), each five 32-bit words and
//                                   two strings, not used
// A file cut short keeps the objects read whole before the cut; counts and lengths that run
// past the end of the data stop the reading, so no count drives a loop or an allocation beyond
// the bytes that are there.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct RoomSceneObject {
    float x = 0;
    float y = 0;
    std::string name;
};

std::vector<RoomSceneObject> readRoomScene(std::vector<uint8_t> bytes);

}  // namespace qel
