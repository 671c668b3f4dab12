#include "engine/nodes/TextUtils.h"

#include <cstdint>

namespace engine {

bool utf8ToUtf32(std::string_view utf8, std::u32string& out) {
    out.clear();
    out.reserve(utf8.size());
    bool clean = true;
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t lead = static_cast<uint8_t>(utf8[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // Length and the allowed range of the second byte (this rules out overlong forms,
        // surrogates and values past U+10FFFF right at the second byte, so every ill-formed
        // subpart is found by looking at most at the bytes read so far).
        int length = 0;
        uint8_t lo = 0x80, hi = 0xBF;
        char32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2; code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3; code = lead & 0x0F;
            if (lead == 0xE0) lo = 0xA0;
            if (lead == 0xED) hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4; code = lead & 0x07;
            if (lead == 0xF0) lo = 0x90;
            if (lead == 0xF4) hi = 0x8F;
        } else {
            // Continuation byte without a lead, or a byte that never starts a sequence.
            out.push_back(kReplacementCharacter);
            clean = false;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool ok = true;
        for (int k = 1; k < length; ++k, ++j) {
            if (j >= n) { ok = false; break; }
            const uint8_t b = static_cast<uint8_t>(utf8[j]);
            const uint8_t min = k == 1 ? lo : 0x80;
            const uint8_t max = k == 1 ? hi : 0xBF;
            if (b < min || b > max) { ok = false; break; }
            code = (code << 6) | (b & 0x3F);
        }
        if (ok) {
            out.push_back(code);
        } else {
            // The lead and the valid continuation bytes read so far are one maximal subpart.
            out.push_back(kReplacementCharacter);
            clean = false;
        }
        i = j;
    }
    return clean;
}

std::string utf32ToUtf8(std::u32string_view codes) {
    std::string out;
    out.reserve(codes.size());
    for (char32_t c : codes) {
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
    return out;
}

bool isBreakingSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000 || (c >= 0x2000 && c <= 0x200B && c != 0x2007);
}

bool isUnspacedScriptCharacter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF)     // CJK radicals, kana, ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // compatibility ideographs
           || (c >= 0xFF00 && c <= 0xFFEF)  // full-width forms
           || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace engine
