/*
 * Keeps a room's progress as two sets and a map, filled first from the config text and then from
 * the progress file, so that saved choices win over the defaults. read() walks tagged blocks and
 * hands each body to the readMap() for its container; serialize() writes the same layout with
 * writeMap(). replaceWith() is the one step that advances the state: it moves an object to owned,
 * offers the next one and saves. The reading and writing halves must agree on the tags, the field
 * widths and the key limit.
 */
#include "room/RoomConfig.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "engine/storage/FileUtils.h"
#include "room/RoomNode.h"
#include "room/RoomStream.h"
#include "shell/FindTools.h"

namespace qel {

namespace {

// The index passed to fn counts all elements, skipped ones included: ["a", 3, "c"] calls fn with 0
// and 2. A missing key or a value that is not an array calls it not at all.
template <class Fn>
void forEachString(const rapidjson::Value& object, const char* key, Fn&& fn) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsArray()) return;
    const auto& array = it->value.GetArray();
    for (rapidjson::SizeType i = 0; i < array.Size(); ++i) {
        if (array[i].IsString()) fn(i, std::string(array[i].GetString(), array[i].GetStringLength()));
    }
}

// n of "first-step": an array's element count or an integer's value; 0 otherwise.
uint64_t firstStepCount(const rapidjson::Value& object) {
    auto it = object.FindMember("first-step");
    if (it == object.MemberEnd()) return 0;
    const rapidjson::Value& v = it->value;
    if (v.IsArray()) return v.Size();
    if (v.IsUint64()) return v.GetUint64();
    return 0;  // negative numbers, fractions, other types
}

// A key of a block: uint64 length, then its bytes, kept up to the first zero byte.
bool readKey(ifstream& stream, std::string& key) {
    uint64_t length = 0;
    // The length is checked before any bytes are requested, so a damaged length cannot ask for a
    // huge read.
    if (!stream.readUInt64(length) || length > RoomConfig::kMaxKeyBytes) return false;
    if (!stream.readBytes(static_cast<size_t>(length), key)) return false;
    // All the bytes have been consumed by now, so cutting the key does not shift the stream:
    // length 5 with "ab", a zero byte and "cd" yields "ab", and reading goes on after the "d".
    const size_t zero = key.find('\0');
    if (zero != std::string::npos) key.resize(zero);
    return true;
}

// Lowest byte first, whatever the machine's own order: 258 in 4 bytes becomes 2, 1, 0, 0.
void appendLittleEndian(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void appendKey(std::vector<uint8_t>& out, const std::string& key) {
    appendLittleEndian(out, key.size(), 8);
    out.insert(out.end(), key.begin(), key.end());
}

}  // namespace

RoomConfig::RoomConfig(const std::string& name, const std::string& configText) : roomName(name) {
    rapidjson::Document doc;
    doc.Parse(configText.c_str(), configText.size());
    if (!doc.HasParseError() && doc.IsObject()) {
        forEachString(doc, "owned", [&](rapidjson::SizeType, std::string s) { owned.insert(std::move(s)); });
        // Must come before "default" and "first-step", which both look objects up in objs by
        // position.
        forEachString(doc, "objs", [&](rapidjson::SizeType, std::string s) { objs.push_back(std::move(s)); });
        forEachString(doc, "default", [&](rapidjson::SizeType i, std::string s) {
            if (i < objs.size()) chosen[objs[i]] = std::move(s);
        });
        // Limits the count to the objects there are: a first-step of 5 with three objects offers
        // all three.
        const uint64_t n = std::min<uint64_t>(firstStepCount(doc), objs.size());
        for (uint64_t i = 0; i < n; ++i) activated.insert(objs[static_cast<size_t>(i)]);
    }
    read();
}

bool RoomConfig::isRoomName(const std::string& name) { return FindTools::isPlainFileName(name); }

std::string RoomConfig::progressPath() const {
    // The empty path is the signal on which read() does nothing and save() returns false.
    if (!isRoomName(roomName)) return std::string();
    return engine::FileUtils::getInstance()->getWritablePath() + kProgressPrefix + roomName;
}

void RoomConfig::read() {
    const std::string path = progressPath();
    if (path.empty()) return;
    ifstream stream(engine::FileUtils::getInstance()->getDataFromFile(path));
    int32_t tag = 0;
    bool going = true;
    // A failed block ends the loop, because the stream may then stand inside an entry, where its
    // bytes could be mistaken for a tag. A tail of fewer than 4 bytes is ignored.
    while (going && stream.remaining() >= 4 && stream.readInt32(tag)) {
        switch (tag) {
            case kOwnedTag: going = readMap(stream, owned); break;
            case kActivatedTag: going = readMap(stream, activated); break;
            case kChosenTag: going = readMap(stream, chosen); break;
            default: break;  // not ours: go on with the next 4 bytes
        }
    }
}

bool RoomConfig::readMap(ifstream& stream, std::set<std::string>& set) {
    uint64_t count = 0;
    if (!stream.readUInt64(count)) return false;
    // Every entry takes at least its 8-byte length, so a huge count ends with the data.
    for (uint64_t i = 0; i < count; ++i) {
        std::string key;
        if (!readKey(stream, key)) return false;
        set.insert(std::move(key));
    }
    return true;
}

bool RoomConfig::readMap(ifstream& stream, std::map<std::string, std::string>& map) {
    uint64_t count = 0;
    if (!stream.readUInt64(count)) return false;
    for (uint64_t i = 0; i < count; ++i) {
        std::string key, value;
        // Both halves are read before the map is touched, so an entry cut after its key leaves no
        // empty value behind.
        if (!readKey(stream, key) || !readKey(stream, value)) return false;
        map[key] = std::move(value);
    }
    return true;
}

bool RoomConfig::writeMap(std::vector<uint8_t>& out, int32_t tag, const std::set<std::string>& set) {
    const auto fits = [](const std::string& key) { return key.size() <= kMaxKeyBytes; };
    // The count is written ahead of the entries and the reader trusts it to find the next block,
    // so it must cover only the keys that fit. Three keys with one of 300 bytes give a count of 2,
    // two entries and the answer false.
    const size_t count = static_cast<size_t>(std::count_if(set.begin(), set.end(), fits));
    appendLittleEndian(out, static_cast<uint32_t>(tag), 4);
    appendLittleEndian(out, count, 8);
    for (const std::string& key : set) {
        if (fits(key)) appendKey(out, key);
    }
    return count == set.size();
}

bool RoomConfig::writeMap(std::vector<uint8_t>& out, int32_t tag, const std::map<std::string, std::string>& map) {
    const auto fits = [](const auto& entry) {
        return entry.first.size() <= kMaxKeyBytes && entry.second.size() <= kMaxKeyBytes;
    };
    const size_t count = static_cast<size_t>(std::count_if(map.begin(), map.end(), fits));
    appendLittleEndian(out, static_cast<uint32_t>(tag), 4);
    appendLittleEndian(out, count, 8);
    for (const auto& entry : map) {
        if (!fits(entry)) continue;
        appendKey(out, entry.first);
        appendKey(out, entry.second);
    }
    return count == map.size();
}

std::vector<uint8_t> RoomConfig::serialize(bool* complete) const {
    std::vector<uint8_t> out;
    bool whole = writeMap(out, kOwnedTag, owned);
    // The call stands left of && so that this block is written even when an earlier one was
    // incomplete; the other way round, short-circuiting would drop it from the file.
    whole = writeMap(out, kActivatedTag, activated) && whole;
    whole = writeMap(out, kChosenTag, chosen) && whole;
    if (complete) *complete = whole;
    return out;
}

bool RoomConfig::save() const {
    const std::string path = progressPath();
    if (path.empty()) return false;
    bool complete = false;
    const std::vector<uint8_t> bytes = serialize(&complete);
    // Writing comes first, so an incomplete state is still stored before false is returned.
    return engine::FileUtils::getInstance()->writeDataToFile(bytes, path) && complete;
}

std::string RoomConfig::nextActivedObj() const {
    for (const std::string& name : objs) {
        if (!owned.count(name) && !activated.count(name)) return name;
    }
    return std::string();
}

bool RoomConfig::replaceWith(const RoomNode& node) {
    activated.erase(node.object);
    // The object must be owned before nextActivedObj() runs, or it could be offered again. With
    // objs a, b, c and a offered, placing a variant of a leaves a owned and b offered.
    owned.insert(node.object);
    chosen[node.object] = node.name;
    const std::string next = nextActivedObj();
    if (!next.empty()) activated.insert(next);
    return save();
}

}  // namespace qel
