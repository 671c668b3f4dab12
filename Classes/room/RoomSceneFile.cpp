#include "room/RoomSceneFile.h"

#include <utility>

#include "room/RoomStream.h"

namespace qel {

std::vector<RoomSceneObject> readRoomScene(std::vector<uint8_t> bytes) {
    ifstream stream(std::move(bytes));
    std::vector<RoomSceneObject> objects;
    uint32_t count = 0;
    if (!stream.readUInt32(count)) return objects;
    // Each object takes at least 28 bytes and each sub-record 28, so both loops end with the data.
    for (uint32_t i = 0; i < count && stream.ok(); ++i) {
        RoomSceneObject object;
        stream.readFloat(object.x);
        stream.readFloat(object.y);
        stream.skip(12);
        object.name = stream.readUTF8();
        int32_t subRecords = 0;
        stream.readInt32(subRecords);
        for (int32_t j = 0; j < subRecords && stream.ok(); ++j) {
            stream.skip(20);
            stream.readUTF8();
            stream.readUTF8();
        }
        if (stream.ok()) objects.push_back(std::move(object));
    }
    return objects;
}

}  // namespace qel
