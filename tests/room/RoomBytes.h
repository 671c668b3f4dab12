#pragma once
// Little-endian byte builders for the room's binary files in tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace room_test {

struct Bytes {
    std::vector<uint8_t> data;

    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) data.push_back(uint8_t(v >> (8 * i)));
        return *this;
    }
    Bytes& f32(float v) {
        uint32_t u = 0;
        std::memcpy(&u, &v, 4);
        return u32(u);
    }
    Bytes& raw(const std::string& s) {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A progress-file key: uint64 length, bytes.
    Bytes& key(const std::string& s) { return u64(s.size()).raw(s); }
    // A scene-file string: uint32 length, bytes.
    Bytes& str(const std::string& s) { return u32(static_cast<uint32_t>(s.size())).raw(s); }
};

}  // namespace room_test
