/*
 * Pins down how parseDouble reads a number from the start of a character range: the value, the
 * number of characters used and the error code. The read helper turns one call into a Read record,
 * and the tests compare its three fields with fixed expectations. Where libstdc++ is in use, a
 * last test runs parseDouble and std::from_chars side by side on hand-picked and generated texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/base/ParseDouble.h"

using engine::parseDouble;

namespace {

struct Read {
    std::errc ec;
    size_t used;  // characters read
    double value;
};

// The value starts at -99, which none of the texts spells, so a test that still finds -99 after an
// error knows that the parser did not write to it.
Read read(const std::string& text, double start = -99) {
    double d = start;
    auto r = parseDouble(text.data(), text.data() + text.size(), d);
    return {r.ec, static_cast<size_t>(r.ptr - text.data()), d};
}

}  // namespace

TEST(ParseDouble, ReadsTheLongestNumberAtTheStart) {
    struct Case {
        const char* text;
        size_t used;
        double value;
    };
    const Case cases[] = {
        {"1.5", 3, 1.5},
        {"-0.25e2", 7, -25},
        {".5", 2, 0.5},
        {"5.", 2, 5},
        {"12.75px", 5, 12.75},
        {"3e", 1, 3},         // an exponent without digits is not part of the number
        {"3e+", 1, 3},
        {"2E-3", 4, 0.002},
        {"0x10", 1, 0},       // no hexadecimal prefix: the 0 alone
        {"1,5", 1, 1},        // a comma is never a decimal point
        {"0.1", 3, 0.1},      // correctly rounded: the same double as the literal
        {"123456789012345678901234567890", 30, 123456789012345678901234567890.0},
    };
    for (const Case& c : cases) {
        Read r = read(c.text);
        EXPECT_EQ(r.ec, std::errc()) << c.text;
        EXPECT_EQ(r.used, c.used) << c.text;
        EXPECT_EQ(r.value, c.value) << c.text;
    }
}

TEST(ParseDouble, ReadsInfinityAndNotANumberInAnyCase) {
    Read inf = read("-Infinity!");
    EXPECT_EQ(inf.ec, std::errc());
    EXPECT_EQ(inf.used, 9u);
    EXPECT_TRUE(std::isinf(inf.value) && inf.value < 0);
    EXPECT_EQ(read("INFx").used, 3u);
    Read nan = read("nan(123)x");
    EXPECT_TRUE(std::isnan(nan.value));
    // "nan(123)" is 8 characters long, so the bracketed part counts as read and the x does not.
    EXPECT_EQ(nan.used, 8u);
    EXPECT_EQ(read("NaN(").used, 3u);  // an unclosed payload is not read
}

TEST(ParseDouble, RejectsTextThatDoesNotStartWithANumber) {
    // An empty range, a leading plus and a leading space are all refused, as are "-.e5", which has
    // a sign, a point and an exponent but no digit before the e, and "in", which stops short of
    // "inf".
    for (const char* text : {"", "+1", " 1", "-", ".", "-.e5", "abc", "in"}) {
        Read r = read(text);
        EXPECT_EQ(r.ec, std::errc::invalid_argument) << '"' << text << '"';
        EXPECT_EQ(r.used, 0u) << text;
        EXPECT_EQ(r.value, -99) << text;
    }
}

TEST(ParseDouble, OutOfRangeLeavesTheValueAlone) {
    // 1e-400 is not read as 0: a number too small for a double is an error just like one too
    // large. The whole text still counts as read, so a caller can go on after it.
    for (const char* text : {"1e400", "-1e400", "1e-400"}) {
        Read r = read(text);
        EXPECT_EQ(r.ec, std::errc::result_out_of_range) << text;
        EXPECT_EQ(r.used, std::strlen(text)) << text;
        EXPECT_EQ(r.value, -99) << text;
    }
}

TEST(ParseDouble, StopsAtTheEndOfTheRangeNotAtATerminator) {
    const char text[] = "2.5e3";
    double d = 0;
    auto r = parseDouble(text, text + 3, d);  // "2.5" of "2.5e3"
    EXPECT_EQ(r.ec, std::errc());
    EXPECT_EQ(r.ptr, text + 3);
    EXPECT_EQ(d, 2.5);
}

#if defined(__GLIBCXX__)
// libstdc++ has std::from_chars for double: the two agree on value, length and error.
TEST(ParseDouble, AgreesWithTheStandardLibraryWhereItHasOne) {
    // 9007199254740993 is 2^53 + 1, exactly halfway between two doubles, so it tests the rounding
    // of ties. "infinit" must be read as "inf" with four characters left, and "5e+-3" as 5 alone.
    std::vector<std::string> texts = {"0", "-0", "1e308", "1.7976931348623157e308", "2.2250738585072014e-308",
                                      "4.9e-324", "0.30000000000000004", "9007199254740993", "1e-5x",
                                      "00012.5000", "1.e5", "-.5e-2", "infinit", "nan(x_1)", "5e+-3"};
    // The fixed seed gives the same 2000 texts on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        uint64_t bits = random();
        double d = 0;
        // Random bits, unlike random numbers from a range, reach all exponents, and now and then
        // an infinity or a NaN. Copying them with memcpy avoids reading an integer through a
        // pointer to double.
        std::memcpy(&d, &bits, sizeof d);
        char buffer[64];
        // 17 significant digits identify a double exactly, while the shorter form gives texts that
        // lie between doubles and have to be rounded.
        std::snprintf(buffer, sizeof buffer, i % 2 ? "%.17g" : "%.6e", d);
        texts.emplace_back(buffer);
    }
    for (const std::string& text : texts) {
        double ours = -99, theirs = -99;
        auto a = parseDouble(text.data(), text.data() + text.size(), ours);
        auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << text;
        EXPECT_EQ(a.ptr, b.ptr) << text;
        // A NaN has many bit patterns, so only the kind is compared. After an error both variables
        // must still be -99, which the comparison of bits checks too.
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(ours)) << text;
        } else {
            EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof ours), 0) << text;  // the same bits, sign of 0 too
        }
    }
}
#endif
