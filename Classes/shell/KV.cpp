/*
 * Turns a key into a file name through its MD5 digest and moves small fixed-size records between
 * that file and the caller. The int and bool functions only convert values to bytes and back;
 * readRecord_ and writeRecord_ do the naming and file access. They share the set of unreadable
 * names: a failed read puts a name in, a later read that does not fail takes it out, and writes
 * are refused while it is there.
 */
#include "shell/KV.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Md5.h"
#include "engine/storage/FileUtils.h"

namespace qel {

KV::KV(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    root = files->getWritablePath() + name + "/";
    // An existing folder is fine; a folder that cannot be made shows up as failed reads/writes.
    files->createDirectory(root);
}

std::string KV::hashKey(const std::string& key) {
    std::memset(nameBuffer, 0, 17);
    if (!engine::md5Digest(key.data(), key.size(), digest)) {
        // No digest, no name: reads of "" (the folder itself) give the default, writes fail.
        return std::string();
    }
    // Each byte's text starts one place after the previous one and overwrites that byte's second
    // digit, so only the last byte keeps both of its digits.
    for (int i = 0; i < 16; ++i) {
        // For digest bytes a3, 07 and 5f at the end, the buffer goes from "a3" to "a7" to "a75f".
        // The last byte adds one digit or two, hence 16 or 17 characters.
        std::snprintf(nameBuffer + i, sizeof(nameBuffer) - i, "%x", static_cast<unsigned>(digest[i]));
    }
    return std::string(nameBuffer);
}

KV::ReadResult KV::readRecord_(const std::string& key, uint8_t* out, size_t size) {
    const std::string name = hashKey(key);
    if (name.empty()) return ReadResult::Missing;
    std::string bytes;
    const ReadResult result = engine::FileUtils::getInstance()->readFile(root + name, bytes, size);
    if (result == ReadResult::Unreadable) {
        // The insert succeeds only the first time, so repeated failures log one line until a read
        // gets through.
        if (unreadableKeys_.insert(name).second)
            engine::logTag("KV", "cannot read the record of %s: it is kept until a read succeeds", key.c_str());
        return result;
    }
    // A missing or short file lifts the block as well, as there is no whole record left to
    // protect.
    unreadableKeys_.erase(name);
    if (result == ReadResult::Missing || bytes.size() < size) return ReadResult::Missing;
    std::memcpy(out, bytes.data(), size);
    return ReadResult::Read;
}

KV::ReadResult KV::readInt_(const std::string& key, int& value) {
    uint8_t bytes[4];
    const ReadResult result = readRecord_(key, bytes, 4);
    if (result != ReadResult::Read) return result;
    // Built byte by byte, so the result does not depend on the device's byte order. The casts come
    // before the shifts because a byte shifted by 24 as a signed int could overflow.
    uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    int32_t signedValue;
    // Copies the bits unchanged, so four ff bytes read as -1.
    std::memcpy(&signedValue, &u, sizeof signedValue);
    value = signedValue;
    return result;
}

KV::ReadResult KV::readBool_(const std::string& key, bool& value) {
    uint8_t byte = 0;
    const ReadResult result = readRecord_(key, &byte, 1);
    if (result == ReadResult::Read) value = byte != 0;
    return result;
}

bool KV::writeRecord_(const std::string& key, const uint8_t* bytes, size_t size) {
    const std::string name = hashKey(key);
    if (name.empty()) return false;
    // Only a failed read blocks a key; one that was never read is written straight away.
    if (unreadableKeys_.count(name)) {
        engine::logTag("KV", "the record of %s could not be read: not written over", key.c_str());
        return false;
    }
    return engine::FileUtils::getInstance()->writeDataToFile(bytes, size, root + name);
}

bool KV::setInt_(const std::string& key, int value) {
    uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    // Lowest byte first, matching readInt_: 300 is stored as 2c 01 00 00.
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
    return writeRecord_(key, bytes, sizeof bytes);
}

bool KV::setBool_(const std::string& key, bool value) {
    const uint8_t byte = value ? 1 : 0;
    return writeRecord_(key, &byte, 1);
}

}  // namespace qel
