/*
 * Tests the conversion between UTF-8 and UTF-32 in both directions. Good text must survive the
 * round trip, and ill-formed input must turn into replacement characters of an exact number, with
 * the return value telling whether the input was well formed.
 */
#include <gtest/gtest.h>

#include "engine/base/Utf8.h"

using namespace engine;

namespace {
constexpr char32_t R = kReplacementCharacter;
}

TEST(Utf8, WellFormedTextDecodesAndRoundTrips) {
    const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z";  // A é € 😀 z
    std::u32string codes;
    EXPECT_TRUE(utf8ToUtf32(text, codes));
    EXPECT_EQ(codes, (std::u32string{U'A', 0xE9, 0x20AC, 0x1F600, U'z'}));
    EXPECT_EQ(utf32ToUtf8(codes), text);
    EXPECT_TRUE(utf8ToUtf32("", codes));
    EXPECT_TRUE(codes.empty());
}

TEST(Utf8, IllFormedPiecesBecomeOneReplacementEach) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    // E2 82 is a valid start cut short and gives one replacement. In E0 80 AF the 80 may not
    // follow E0, so each byte gives its own. The literals are split where a letter such as b would
    // otherwise be read as part of the hex escape.
    const Case cases[] = {
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"two stray continuations", "\x80\xBF", {R, R}},
        {"byte that never leads", "\xFF\xFE", {R, R}},
        {"C0 and C1 overlong leads", "\xC0\xAF\xC1\xBF", {R, R, R, R}},
        {"truncated two-byte at end", "a\xC3", {U'a', R}},
        {"truncated three-byte is one subpart", "\xE2\x82" "a", {R, U'a'}},
        {"truncated four-byte is one subpart", "\xF0\x9F\x98", {R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"F5 lead", "\xF5\x80", {R, R}},
        {"lead interrupted by ASCII", "\xC3" "A", {R, U'A'}},
        {"embedded NUL is text", std::string("a\0b", 3), {U'a', 0, U'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string codes;
        const bool clean = utf8ToUtf32(c.bytes, codes);
        EXPECT_EQ(codes, c.expected);
        // None of the inputs contains a real U+FFFD, so a replacement in the expected text means
        // bad input.
        EXPECT_EQ(clean, c.expected.find(R) == std::u32string::npos);
    }
}

TEST(Utf8, EncodingReplacesNonScalarValues) {
    EXPECT_EQ(utf32ToUtf8(std::u32string{0xD800, 0x110000, U'x'}), "\xEF\xBF\xBD\xEF\xBF\xBDx");
}
