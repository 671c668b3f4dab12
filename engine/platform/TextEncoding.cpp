/*
 * Converts text between UTF-8 and UTF-16 by decoding one code point at a time and encoding it
 * again at once, replacing malformed parts instead of reporting an error.
 */
#include "engine/platform/TextEncoding.h"

#include <cstdint>

#include "engine/base/Utf8.h"

namespace engine {
namespace {

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // U+1F600 becomes 0xF600 here; its upper ten bits 0x3D give 0xD83D and its lower ten bits
        // 0x200 give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t code;
        // An encoded surrogate (as modified UTF-8 writes them) is replaced once, as Java does.
        decodeUtf8(utf8, pos, code, Utf8Surrogates::Whole);
        appendUtf16(out, code);
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Three bytes per unit is the upper bound: a lone unit needs at most three, a pair four for
    // its two units.
    out.reserve(utf16.size() * 3);
    const size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = utf16[i];
        // The bound on i + 1 keeps a high surrogate at the very end from reading past the input.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            const uint32_t low = utf16[++i];
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else {
            appendUtf8(out, u);  // an unpaired surrogate is written as U+FFFD
        }
    }
    return out;
}

}  // namespace engine
