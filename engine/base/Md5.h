#pragma once
// MD5 digests (RFC 1321) through OpenSSL, for names made from keys and URLs (not for security).
//
//   uint8_t digest[16];
//   if (md5Digest(key.data(), key.size(), digest)) ...
//   std::string name = md5Hex("https://cdn.example/a.png");   // 32 lower-case hex digits
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The 16 digest bytes of the data; false (and `out` untouched) when OpenSSL cannot make one.
bool md5Digest(const void* data, size_t size, uint8_t out[16]);

// The digest of the text's bytes as 32 lower-case hexadecimal digits; "" when there is none.
std::string md5Hex(std::string_view text);

}  // namespace engine
