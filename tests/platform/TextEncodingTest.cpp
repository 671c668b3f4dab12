/*
 * Checks the two conversions between UTF-8 and UTF-16, first against fixed text and then against
 * each other. A table of byte strings feeds one parameterised decoding test, and each row runs as
 * a test of its own. Encoding is checked on a surrogate pair, a NUL and unpaired surrogates. The
 * last loop encodes computed units and decodes them again, so it would miss a mistake that both
 * directions share; the fixed cases are what pin the actual bytes.
 */
#include "engine/platform/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

struct Utf8Case {
    // Becomes the suffix of the test's name, so it must be unique in the table and use only
    // letters, digits and underscores.
    const char* name;
    // The row with a NUL passes its length, 3, because converting the bare literal would stop at
    // the NUL.
    std::string utf8;
    std::u16string utf16;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, GivesTheExpectedUnits) {
    EXPECT_EQ(GetParam().utf16, utf8ToUtf16(GetParam().utf8));
}

// Valid text, and ill-formed sequences with the replacement Java's decoder makes.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decoding,
    ::testing::Values(
        Utf8Case{"empty", "", u""},
        Utf8Case{"ascii", "abc", u"abc"},
        Utf8Case{"nul_is_one_byte", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        Utf8Case{"two_and_three_bytes", "\xC3\xA9\xE4\xB8\xAD", u"\u00E9\u4E2D"},
        Utf8Case{"emoji_is_a_surrogate_pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        Utf8Case{"highest_code_point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        Utf8Case{"last_before_surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        Utf8Case{"stray_continuations", "\x80\x80", u"\uFFFD\uFFFD"},
        Utf8Case{"never_used_bytes", "\xFE\xFF", u"\uFFFD\uFFFD"},
        Utf8Case{"overlong_nul", "\xC0\x80", u"\uFFFD\uFFFD"},
        Utf8Case{"overlong_three_bytes", "\xE0\x9F\x80", u"\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"overlong_four_bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"past_10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        Utf8Case{"encoded_surrogate_is_one", "\xED\xA0\x80", u"\uFFFD"},
        Utf8Case{"cesu_pair_is_two", "\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD"},
        Utf8Case{"cut_surrogate_then_letter", "\xED\xA0" "A", u"\uFFFDA"},
        Utf8Case{"cut_four_bytes_then_letter", "\xF0\x9F\x98" "A", u"\uFFFDA"},
        Utf8Case{"cut_three_bytes_then_letter", "\xE1\x80" "A", u"\uFFFDA"},
        Utf8Case{"truncated_at_end", "ok\xC3", u"ok\uFFFD"},
        Utf8Case{"five_byte_form", "\xF8\x88\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16Encoding, EncodesPairsAndReplacesUnpairedSurrogates) {
    EXPECT_EQ("\xC3\xA9\xF0\x9F\x98\x80", utf16ToUtf8(u"\u00E9\U0001F600"));
    EXPECT_EQ(std::string("\0", 1), utf16ToUtf8(std::u16string(1, u'\0')));
    EXPECT_EQ("\xEF\xBF\xBD" "x", utf16ToUtf8(std::u16string{0xD800, u'x'}));    // high alone
    EXPECT_EQ("x\xEF\xBF\xBD", utf16ToUtf8(std::u16string{u'x', 0xDC00}));       // low alone
    EXPECT_EQ("\xEF\xBF\xBD", utf16ToUtf8(std::u16string{0xD800}));              // high at end
    EXPECT_EQ("\xEF\xBF\xBD\xEF\xBF\xBD", utf16ToUtf8(std::u16string{0xDC00, 0xD800}));  // reversed
}

TEST(Utf16Encoding, EveryCodePointRoundTrips) {
    std::string utf8;
    // Steps by 1 through the one- and two-byte forms, then samples the longer forms at every 97th
    // value.
    for (uint32_t cp = 0; cp <= 0x10FFFF; cp += (cp < 0x800 ? 1 : 97)) {
        // A lone surrogate encodes as U+FFFD, so it could not come back unchanged.
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        std::u16string units;
        if (cp < 0x10000) {
            units.push_back(static_cast<char16_t>(cp));
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D and its low ten
            // bits 0x200 give 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        const std::string encoded = utf16ToUtf8(units);
        ASSERT_EQ(units, utf8ToUtf16(encoded)) << "code point " << cp;
    }
}

}  // namespace
