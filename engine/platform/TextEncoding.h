#pragma once
// UTF-8 <-> UTF-16 conversion for text that crosses into Java.
//
// Java strings are UTF-16; the JNI's own "UTF" functions use a modified UTF-8 (NUL as two bytes,
// characters outside the basic plane as two three-byte surrogates), so the bridge converts real
// UTF-8 itself. Malformed input never fails: each maximal ill-formed subsequence of UTF-8 (an
// encoded surrogate counts as one), and each unpaired surrogate of UTF-16, becomes one U+FFFD,
// the same replacements Java's own UTF-8 decoder makes.
#include <string>
#include <string_view>

namespace engine {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine
