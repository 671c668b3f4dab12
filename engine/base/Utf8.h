#pragma once
// UTF-8 decoding and encoding: labels lay out code points, the Java bridge converts to UTF-16,
// and both read UTF-8 through decodeUtf8.
//
//   std::u32string codes;
//   bool clean = utf8ToUtf32("caf\xC3\xA9", codes);   // true, codes == U"café"
//   utf8ToUtf32("a\xFF" "b", codes);                  // false, codes == U"a\uFFFDb"
//
//   size_t pos = 0;                                   // one character at a time
//   while (pos < text.size()) {
//       char32_t c;
//       bool wellFormed = decodeUtf8(text, pos, c);   // c is U+FFFD when it was not
//   }
//
// Decoding never fails outright: every ill-formed piece (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal
// ill-formed subpart, the replacement practice Unicode recommends. Under that practice an encoded
// surrogate (ED A0..BF xx, as modified UTF-8 writes them) is ill-formed from its second byte, so it
// gives one U+FFFD per byte; Java's own decoder takes such a sequence whole and replaces it once,
// which Utf8Surrogates::Whole reproduces for text bound for Java.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

enum class Utf8Surrogates {
    PerSubpart,  // ED A0..BF is ill-formed at the A0..BF byte (Unicode's practice)
    Whole,       // ED A0..BF xx is read as one sequence and replaced once (Java's decoder)
};

// Reads the character that starts at `pos` (which must be below utf8.size()) into `code` and
// moves `pos` past it. False when the bytes were ill-formed: `code` is then U+FFFD and `pos` has
// moved past one maximal ill-formed subpart (at least one byte).
bool decodeUtf8(std::string_view utf8, size_t& pos, char32_t& code,
                Utf8Surrogates surrogates = Utf8Surrogates::PerSubpart);

// Appends the UTF-8 form of `code`; values that are not Unicode scalar values (surrogates,
// above U+10FFFF) are written as U+FFFD.
void appendUtf8(std::string& out, char32_t code);

// The whole text; true when no replacement was made.
bool utf8ToUtf32(std::string_view utf8, std::u32string& out);
// Code points that are not Unicode scalar values are written as U+FFFD.
std::string utf32ToUtf8(std::u32string_view codes);

}  // namespace engine
