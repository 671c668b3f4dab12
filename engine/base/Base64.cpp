/*
 * Turns bytes into Base64 text and back. Encoding takes three bytes at a time as a 24-bit number
 * and looks up four 6-bit symbols, then pads a remainder of one or two bytes. Both decoding
 * overloads share one template, which classifies each character, gathers symbols into groups of
 * four and empties the output on every failure.
 */
#include "engine/base/Base64.h"

namespace engine {
namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Symbol value of a character: 0..63, or -1 for whitespace (skipped), -2 for '=', -3 invalid.
int symbolOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return -2;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') return -1;
    return -3;
}

// `text` must not view `out`'s own storage, because `out` is cleared before the first character is
// read.
template <class Out>
bool decodeInto(std::string_view text, Out& out) {
    out.clear();
    // Rounds up so the loop need not reallocate: 6 symbols reserve 6 bytes and give 4.
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t group = 0;   // bits of the symbols gathered so far
    int count = 0;        // symbols in the current group of 4
    int padding = 0;      // '=' seen; after one, only more '=' or whitespace may follow
    for (char ch : text) {
        int s = symbolOf(static_cast<unsigned char>(ch));
        if (s == -1) continue;
        if (s == -3) { out.clear(); return false; }
        // "Zg==" passes with two symbols plus two '='; "Zm9v=" fails, since the full group has
        // reset `count` to 0.
        if (s == -2) {
            // Padding may only complete a group that already holds 2 or 3 symbols.
            if (count + padding < 2) { out.clear(); return false; }
            ++padding;
            if (count + padding > 4) { out.clear(); return false; }
            continue;
        }
        if (padding > 0) { out.clear(); return false; }  // data after the padding
        group = (group << 6) | static_cast<uint32_t>(s);
        if (++count == 4) {
            out.push_back(static_cast<typename Out::value_type>((group >> 16) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>((group >> 8) & 0xFF));
            out.push_back(static_cast<typename Out::value_type>(group & 0xFF));
            group = 0;
            count = 0;
        }
    }
    // Padding may be left out entirely but not in part: "Zg" decodes, "Zg=" does not.
    if (padding > 0 && count + padding != 4) { out.clear(); return false; }
    if (count == 1) { out.clear(); return false; }  // 6 bits cannot make a byte
    // Two symbols hold 12 bits, of which the low 4 are dropped: "Zg" is 25 and 32, so 1632 >> 4
    // gives 102, 'f'.
    if (count == 2) {
        out.push_back(static_cast<typename Out::value_type>((group >> 4) & 0xFF));
    } else if (count == 3) {
        // Three symbols hold 18 bits: two bytes, with the low 2 bits dropped.
        out.push_back(static_cast<typename Out::value_type>((group >> 10) & 0xFF));
        out.push_back(static_cast<typename Out::value_type>((group >> 2) & 0xFF));
    }
    return true;
}

}  // namespace

std::string base64Encode(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    std::string out;
    if (!p || size == 0) return out;
    // Exact length, four characters per started group of three: 4 bytes give 8.
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        uint32_t g = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8) | p[i + 2];
        out.push_back(kAlphabet[(g >> 18) & 63]);
        out.push_back(kAlphabet[(g >> 12) & 63]);
        out.push_back(kAlphabet[(g >> 6) & 63]);
        out.push_back(kAlphabet[g & 63]);
    }
    size_t rest = size - i;
    if (rest == 1) {
        // The byte goes on top, as in a full group, so the missing bytes read as zero bits: 'f'
        // (0x66) gives 25 and 32, "Zg==".
        uint32_t g = uint32_t(p[i]) << 16;
        out.push_back(kAlphabet[(g >> 18) & 63]);
        out.push_back(kAlphabet[(g >> 12) & 63]);
        out += "==";
    } else if (rest == 2) {
        uint32_t g = (uint32_t(p[i]) << 16) | (uint32_t(p[i + 1]) << 8);
        out.push_back(kAlphabet[(g >> 18) & 63]);
        out.push_back(kAlphabet[(g >> 12) & 63]);
        out.push_back(kAlphabet[(g >> 6) & 63]);
        out.push_back('=');
    }
    return out;
}

bool base64Decode(std::string_view text, std::vector<uint8_t>& out) { return decodeInto(text, out); }
bool base64Decode(std::string_view text, std::string& out) { return decodeInto(text, out); }

}  // namespace engine
