#pragma once
// Inflating compressed data in memory with zlib. The header tells the format: zlib (RFC 1950)
// and gzip (RFC 1952, several members in a row are joined) are both recognised.
//
//   std::vector<uint8_t> plain;
//   if (inflateData(bytes.data(), bytes.size(), plain)) { ... }
//
// Output grows up to `maxOutputSize`; data that would inflate past it, truncated or corrupt
// data, a bad checksum and empty input all return false with an empty output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr size_t kInflateDefaultLimit = 64u * 1024u * 1024u;

bool inflateData(const void* data, size_t size, std::vector<uint8_t>& out,
                 size_t maxOutputSize = kInflateDefaultLimit);
inline bool inflateData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out,
                        size_t maxOutputSize = kInflateDefaultLimit) {
    return inflateData(in.data(), in.size(), out, maxOutputSize);
}
inline bool inflateData(const std::string& in, std::vector<uint8_t>& out,
                        size_t maxOutputSize = kInflateDefaultLimit) {
    return inflateData(in.data(), in.size(), out, maxOutputSize);
}

// Header checks without inflating.
bool isGzipData(const void* data, size_t size);
bool isZlibData(const void* data, size_t size);

}  // namespace engine
