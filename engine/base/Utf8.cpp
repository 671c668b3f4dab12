#include "engine/base/Utf8.h"

#include <cstdint>

namespace engine {

bool decodeUtf8(std::string_view utf8, size_t& pos, char32_t& code, Utf8Surrogates surrogates) {
    const size_t n = utf8.size();
    const uint8_t lead = static_cast<uint8_t>(utf8[pos]);
    if (lead < 0x80) {
        code = lead;
        ++pos;
        return true;
    }
    // Length and the allowed range of the second byte. The narrower ranges after E0, F0 and F4
    // rule out overlong forms and values past U+10FFFF right at the second byte (as the one after
    // ED does for surrogates, unless they are read whole), so every ill-formed subpart is found by
    // looking at most at the bytes read so far.
    int length = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2; value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; value = lead & 0x0F;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED && surrogates == Utf8Surrogates::PerSubpart) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; value = lead & 0x07;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        // Continuation byte without a lead, or a byte that never starts a sequence.
        code = kReplacementCharacter;
        ++pos;
        return false;
    }
    size_t j = pos + 1;
    bool ok = true;
    for (int k = 1; k < length; ++k, ++j) {
        if (j >= n) { ok = false; break; }
        const uint8_t b = static_cast<uint8_t>(utf8[j]);
        const uint8_t min = k == 1 ? lo : 0x80;
        const uint8_t max = k == 1 ? hi : 0xBF;
        // The offending byte is not part of the subpart: it starts the next character.
        if (b < min || b > max) { ok = false; break; }
        value = (value << 6) | (b & 0x3F);
    }
    pos = j;
    // Only a surrogate read whole gets here with a value in D800..DFFF.
    if (ok && !(value >= 0xD800 && value <= 0xDFFF)) {
        code = value;
        return true;
    }
    code = kReplacementCharacter;
    return false;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacementCharacter;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool utf8ToUtf32(std::string_view utf8, std::u32string& out) {
    out.clear();
    out.reserve(utf8.size());
    bool clean = true;
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t code;
        if (!decodeUtf8(utf8, pos, code)) clean = false;
        out.push_back(code);
    }
    return clean;
}

std::string utf32ToUtf8(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) appendUtf8(out, c);
    return out;
}

}  // namespace engine
