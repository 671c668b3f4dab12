/*
 * Escapes a value one byte at a time, so a UTF-8 character of several bytes becomes several
 * escapes.
 */
#include "engine/net/UrlEncode.h"

namespace engine {

std::string urlEncode(std::string_view value) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    for (char ch : value) {
        // Where char is signed, 0xE9 would be negative and index kHex wrongly; unsigned, it gives
        // "%E9".
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace engine
