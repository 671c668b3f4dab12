#pragma once
// Base64 (RFC 4648, standard alphabet "A-Z a-z 0-9 + /", '=' padding, no line breaks).
//
//   std::string text = base64Encode("foobar");          // "Zm9vYmFy"
//   std::string bytes; bool ok = base64Decode(text, bytes);
//
// Decoding skips ASCII whitespace (line-wrapped data) and accepts missing padding. Any other
// character outside the alphabet, data after the padding, or a length that cannot be Base64
// makes it return false with an empty output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string base64Encode(const void* data, size_t size);
inline std::string base64Encode(std::string_view bytes) { return base64Encode(bytes.data(), bytes.size()); }
inline std::string base64Encode(const std::vector<uint8_t>& bytes) {
    return base64Encode(bytes.data(), bytes.size());
}

bool base64Decode(std::string_view text, std::vector<uint8_t>& out);
bool base64Decode(std::string_view text, std::string& out);

}  // namespace engine
