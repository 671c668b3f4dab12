#pragma once
// The game's own key-value store: one small binary file per key in a folder of the writable
// directory.
//
//   qel::KV kv("gkv");                      // <writable>/gkv/
//   int gold = kv.get<int>("__gggg__", 100); // 100 until something is stored
//   kv.set<int>("__gggg__", gold + 30);
//
// A key's file is named by hashKey (from the key's MD5), so no key can reach outside the folder.
// Records have no header: an int is exactly 4 bytes, the signed value little-endian; a bool is
// exactly 1 byte, 0 for false and anything else for true. A missing file, or one shorter than
// its record, reads as the caller's default.
//
// Writes go through the engine's atomic file writer: a process killed in the middle of set()
// leaves the previous record whole (or no file, if there was none), never a torn one.
// Engine thread only.
#include <cstdint>
#include <string>
#include <type_traits>

namespace qel {

class KV {
public:
    // The store named `name`: the folder <writable path><name>/, created when missing.
    explicit KV(const std::string& name);

    // The file name of a key's record (16 or 17 lower-case hex digits). The name takes, for each
    // of the first 15 bytes of the key's MD5 digest, the first digit of the byte's hex text
    // without leading zeros, then the whole hex text of the last byte. Stored files are named
    // this way, so it must not change.
    std::string hashKey(const std::string& key);

    template <class T>
    T get(const std::string& key, T defaultValue) {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool>, "KV holds int and bool records");
        if constexpr (std::is_same_v<T, int>) {
            return getInt_(key, defaultValue);
        } else {
            return getBool_(key, defaultValue);
        }
    }

    // Stores the record; a failed write (no folder, disk full) leaves what was there.
    template <class T>
    bool set(const std::string& key, T value) {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool>, "KV holds int and bool records");
        if constexpr (std::is_same_v<T, int>) {
            return setInt_(key, value);
        } else {
            return setBool_(key, value);
        }
    }

    // The folder of the store, ending with '/'.
    const std::string& getRoot() const { return root; }
    // Full path of a key's record file.
    std::string pathForKey(const std::string& key) { return root + hashKey(key); }

private:
    int getInt_(const std::string& key, int defaultValue);
    bool getBool_(const std::string& key, bool defaultValue);
    bool setInt_(const std::string& key, int value);
    bool setBool_(const std::string& key, bool value);
    // Reads up to `size` bytes from the start of the key's file; the count read, or -1 when the
    // file cannot be opened.
    int readRecord_(const std::string& key, uint8_t* out, int size);

    std::string root;
    char nameBuffer[256] = {};
    uint8_t digest[16] = {};
};

}  // namespace qel
