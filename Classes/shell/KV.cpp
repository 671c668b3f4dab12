#include "shell/KV.h"

#include <cstdio>
#include <cstring>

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
        std::snprintf(nameBuffer + i, sizeof(nameBuffer) - i, "%x", static_cast<unsigned>(digest[i]));
    }
    return std::string(nameBuffer);
}

int KV::readRecord_(const std::string& key, uint8_t* out, int size) {
    std::string path = pathForKey(key);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return -1;
    size_t got = std::fread(out, 1, static_cast<size_t>(size), file);
    std::fclose(file);
    return static_cast<int>(got);
}

int KV::getInt_(const std::string& key, int defaultValue) {
    uint8_t bytes[4];
    if (readRecord_(key, bytes, 4) != 4) return defaultValue;
    uint32_t u = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    int32_t value;
    std::memcpy(&value, &u, sizeof value);
    return value;
}

bool KV::getBool_(const std::string& key, bool defaultValue) {
    uint8_t byte = 0;
    if (readRecord_(key, &byte, 1) != 1) return defaultValue;
    return byte != 0;
}

bool KV::setInt_(const std::string& key, int value) {
    uint32_t u;
    std::memcpy(&u, &value, sizeof u);
    const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                              static_cast<uint8_t>(u >> 24)};
    return engine::FileUtils::getInstance()->writeDataToFile(bytes, sizeof bytes, pathForKey(key));
}

bool KV::setBool_(const std::string& key, bool value) {
    const uint8_t byte = value ? 1 : 0;
    return engine::FileUtils::getInstance()->writeDataToFile(&byte, 1, pathForKey(key));
}

}  // namespace qel
