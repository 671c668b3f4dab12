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
// A record that exists but cannot be read (out of file descriptors, an I/O error) also reads as
// the default, and the key is then not written until a read of it succeeds: whatever the caller
// stores next was likely computed from that default, and must not replace the good record.
// Callers that must tell the cases apart use read().
//
// Writes go through the engine's atomic file writer: a process killed in the middle of set()
// leaves the previous record whole (or no file, if there was none), never a torn one.
// Engine thread only.
#include <cstdint>
#include <set>
#include <string>
#include <type_traits>

#include "engine/storage/FileUtils.h"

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

    using ReadResult = engine::FileUtils::ReadResult;

    // The stored record into `value` (Read); Missing for no record or a short one, Unreadable
    // for a record that exists but cannot be read now. `value` changes only on Read.
    template <class T>
    ReadResult read(const std::string& key, T& value) {
        static_assert(std::is_same_v<T, int> || std::is_same_v<T, bool>, "KV holds int and bool records");
        if constexpr (std::is_same_v<T, int>) {
            return readInt_(key, value);
        } else {
            return readBool_(key, value);
        }
    }

    template <class T>
    T get(const std::string& key, T defaultValue) {
        T value = defaultValue;
        read<T>(key, value);
        return value;
    }

    // Stores the record; a failed write (no folder, disk full) leaves what was there, and so does
    // a key whose last read failed (see above). False when nothing was stored.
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
    ReadResult readInt_(const std::string& key, int& value);
    ReadResult readBool_(const std::string& key, bool& value);
    bool setInt_(const std::string& key, int value);
    bool setBool_(const std::string& key, bool value);
    // Reads the key's record of exactly `size` bytes into `out`; a shorter file is Missing. Keeps
    // unreadableKeys_ up to date.
    ReadResult readRecord_(const std::string& key, uint8_t* out, size_t size);
    bool writeRecord_(const std::string& key, const uint8_t* bytes, size_t size);

    std::string root;
    char nameBuffer[256] = {};
    uint8_t digest[16] = {};
    // File names of records whose last read failed although they exist.
    std::set<std::string> unreadableKeys_;
};

}  // namespace qel
