#pragma once
// UTF-8 text as labels take it, and the code points labels lay out.
//
//   std::u32string codes;
//   bool clean = utf8ToUtf32("caf\xC3\xA9", codes);   // true, codes == U"café"
//   utf8ToUtf32("a\xFF" "b", codes);                  // false, codes == U"a\uFFFDb"
//
// Decoding never fails outright: every ill-formed piece (a stray continuation byte, a truncated
// sequence, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD per maximal
// ill-formed subpart, the replacement practice Unicode recommends, and the return value says
// whether any replacement happened.
#include <string>
#include <string_view>

namespace engine {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool utf8ToUtf32(std::string_view utf8, std::u32string& out);
// Code points that are not Unicode scalar values are written as U+FFFD.
std::string utf32ToUtf8(std::u32string_view codes);

// Characters that separate words for line breaking (space, tab; not the no-break space).
bool isBreakingSpace(char32_t c);
// Scripts written without spaces (CJK ideographs, kana, Hangul, full-width forms): a line may
// break before or after any of them.
bool isUnspacedScriptCharacter(char32_t c);

}  // namespace engine
