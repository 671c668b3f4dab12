/*
 * Feeds hand-built byte strings to the binary reader and short texts to the split and number
 * helpers, and pins down what comes back at the edges. A stream is a cursor over its bytes that
 * each read moves on, so the expectations have to follow the order in which the bytes are laid
 * out. A failed read makes later reads fail as well, which is why the failure cases each start a
 * fresh stream. The text helpers are checked call by call, with nothing carried over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "qelCore/base/InputStream.h"
#include "qelCore/base/Tools.h"

using cc::InputStream;
using cc::Tools;

namespace {
// Takes ints so that values above 0x7F can be listed without casts; push_back also keeps zero
// bytes, at which a plain C string would end.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int v : b) s.push_back(static_cast<char>(v));
    return s;
}
}  // namespace

TEST(InputStream, ReadsEveryKindInOrder) {
    const std::string data = bytes({
        0xFF, 0xFE,                    // J16 = -2
        0x80, 0x00, 0x00, 0x01,        // J32 = INT32_MIN + 1
        0x02, 0x00, 0x00, 0x04, 0xD2,  // JFloat: 1234 / 10^2
        0x00, 0x03, 'a', 'b', 'c',     // UTF-8 "abc"
        0xF6,                          // int8 -10
        0x78, 0x56, 0x34, 0x12,        // LE32 0x12345678
    });
    InputStream in(data);
    EXPECT_EQ(in.ReadJInt16(), -2);
    EXPECT_EQ(in.ReadJInt32(), -2147483647);
    // The scale byte comes before the mantissa: 2, then 0x000004D2 = 1234, so 1234 / 100.
    EXPECT_FLOAT_EQ(in.ReadJFloat(), 12.34f);
    EXPECT_EQ(in.ReadStringUTF8(), "abc");
    EXPECT_EQ(in.ReadInt8(), -10);
    // This one is stored lowest byte first; read in the order of the J kinds it would be
    // 0x78563412.
    EXPECT_EQ(in.ReadInt32(), 0x12345678);
    EXPECT_TRUE(in.ok());
    // 2 + 4 + 5 + 5 + 1 + 4 = 21 bytes, so a read that took one too few would show here.
    EXPECT_TRUE(in.atEnd());
}

TEST(InputStream, ScaledDecimalsKeepTheirSign) {
    const std::string data = bytes({0x01, 0xFF, 0xFF, 0xFF, 0xF6, 0x00, 0x00, 0x00, 0x00, 0x07});
    InputStream in(data);
    EXPECT_FLOAT_EQ(in.ReadJFloat(), -1.0f);  // -10 / 10
    EXPECT_FLOAT_EQ(in.ReadJFloat(), 7.0f);   // scale 0
    EXPECT_TRUE(in.ok());
}

// Every read that runs past the end reads nothing, returns a zero value and leaves the stream
// failed, whatever was left.
TEST(InputStream, RefusesReadsPastTheEnd) {
    struct Case {
        const char* what;
        std::string data;
        std::function<bool(InputStream&)> read;  // true when the value is the zero value
    };
    const Case cases[] = {
        {"J16 of 1 byte", bytes({1}), [](InputStream& s) { return s.ReadJInt16() == 0; }},
        {"J32 of 3 bytes", bytes({1, 2, 3}), [](InputStream& s) { return s.ReadJInt32() == 0; }},
        {"JFloat of 4 bytes", bytes({1, 0, 0, 0}), [](InputStream& s) { return s.ReadJFloat() == 0; }},
        {"LE32 of 2 bytes", bytes({1, 2}), [](InputStream& s) { return s.ReadInt32() == 0; }},
        {"int8 of nothing", "", [](InputStream& s) { return s.ReadInt8() == 0; }},
        {"string longer than the data", bytes({0, 5, 'a', 'b'}), [](InputStream& s) { return s.ReadStringUTF8().empty(); }},
        {"string without its length", bytes({0}), [](InputStream& s) { return s.ReadStringUTF8().empty(); }},
    };
    // All cases share the lines below, so the text streamed after each check tells which one
    // failed.
    for (const Case& c : cases) {
        InputStream in(c.data);
        EXPECT_TRUE(c.read(in)) << c.what;
        EXPECT_FALSE(in.ok()) << c.what;
        // The failure sticks: later reads fail even where bytes would be left.
        EXPECT_EQ(in.ReadInt8(), 0) << c.what;
        EXPECT_FALSE(in.ok()) << c.what;
    }
}

TEST(InputStream, HugeLengthsAndSeeksFailCleanly) {
    // The length is 65535 unsigned or -1 signed with one byte behind it, and must be refused under
    // either reading.
    const std::string data = bytes({0xFF, 0xFF, 'x'});
    InputStream in(data);
    EXPECT_EQ(in.ReadStringUTF8(), "");
    EXPECT_FALSE(in.ok());

    InputStream s(data);
    char out[8];
    EXPECT_FALSE(s.ReadBytes(out, 8));
    InputStream t(data);
    // Position 3 equals the size and is a valid place to stand, at the end; 4 is beyond it.
    EXPECT_TRUE(t.seek(3));
    EXPECT_FALSE(t.seek(4));
    InputStream empty(nullptr, 100);  // a null buffer has no bytes whatever the size says
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.ReadJInt32(), 0);
    EXPECT_FALSE(empty.ok());
}

TEST(Tools, SplitKeepsEmptyParts) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tools::split("a\\b\\\\c", '\\'), (V{"a", "b", "", "c"}));
    EXPECT_EQ(Tools::split("a|b|", "|"), (V{"a", "b", ""}));
    // Empty text still gives one part, so the result is not an empty list.
    EXPECT_EQ(Tools::split("", "|"), (V{""}));
    EXPECT_EQ(Tools::split("one", "&"), (V{"one"}));
    // The separator counts as a whole; splitting at each colon would put an empty part between x
    // and y.
    EXPECT_EQ(Tools::split("x::y", "::"), (V{"x", "y"}));
    EXPECT_EQ(Tools::split("abc", ""), (V{"abc"}));
}

TEST(Tools, NumbersFromText) {
    EXPECT_EQ(Tools::toInt("42"), 42);
    EXPECT_EQ(Tools::toInt("  -7xyz"), -7);
    EXPECT_EQ(Tools::toInt("abc"), 0);
    EXPECT_EQ(Tools::toInt(""), 0);
    // Whole numbers out of range stop at the nearest int limit, unlike the float overflow below,
    // which gives 0.
    EXPECT_EQ(Tools::toInt("99999999999999"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(Tools::toInt("-99999999999999"), -2147483647 - 1);
    EXPECT_FLOAT_EQ(Tools::toFloat("1.5e1"), 15.0f);
    EXPECT_FLOAT_EQ(Tools::toFloat("-0.25rest"), -0.25f);
    EXPECT_FLOAT_EQ(Tools::toFloat("nope"), 0.0f);
    EXPECT_FLOAT_EQ(Tools::toFloat("1e999"), 0.0f);
    EXPECT_FLOAT_EQ(Tools::toFloat("nan"), 0.0f);
}
