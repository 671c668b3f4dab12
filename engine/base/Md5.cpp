/*
 * Hashes a block of bytes with one OpenSSL call and spells the result in hex; the text form builds
 * on the binary one and turns its failure into an empty string.
 */
#include "engine/base/Md5.h"

#include <openssl/evp.h>

#include <cstring>

namespace engine {

bool md5Digest(const void* data, size_t size, uint8_t out[16]) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) != 1 || length != 16) return false;
    std::memcpy(out, digest, 16);
    return true;
}

std::string md5Hex(std::string_view text) {
    uint8_t digest[16];
    if (!md5Digest(text.data(), text.size(), digest)) return std::string();
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High half first: byte 0x3F gives '3', then 'f'.
        hex[size_t(2 * i)] = kDigits[digest[i] >> 4];
        hex[size_t(2 * i + 1)] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace engine
