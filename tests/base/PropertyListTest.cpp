/*
 * Fixes both the exact text that formatPlist writes and what parsePlistDictionary and
 * parsePlistArray make of good, odd and broken input. Values go out through the writer and come
 * back through the parsers, and the results are compared as Value, which takes type as well as
 * content into account. Malformed documents have to give an empty container, not a partial one.
 */
#include <gtest/gtest.h>

#include "support/ValuePrinter.h"
#include "engine/base/PropertyList.h"

using namespace engine;

namespace {
// Each expected text starts with this prologue, so the declaration, the document type and the
// opening plist tag are compared byte for byte as well.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
}

// Saved games are these exact bytes: a change here breaks players' progress files.
TEST(PropertyList, WrittenTextIsLocked) {
    // The strings end in a space, which must survive: trimming would change the saved text.
    ValueVector rows{Value("1 2 -3 "), Value("0 0 0 ")};
    EXPECT_EQ(formatPlist(rows), kHead +
                                     "<array>\n"
                                     "\t<string>1 2 -3 </string>\n"
                                     "\t<string>0 0 0 </string>\n"
                                     "</array>\n"
                                     "</plist>\n");

    // The entries are listed out of order on purpose of the comparison below: the text has them
    // sorted by key. A null Value such as "skipped" leaves out its key too, and a string of a
    // single space is written as a character reference so that it is not taken for layout.
    ValueMap dict{
        {"name", Value("a<b & c>")},
        {"count", Value(42)},
        {"ratio", Value(0.25)},
        {"scale", Value(1.5f)},
        {"on", Value(true)},
        {"off", Value(false)},
        {"list", Value(ValueVector{Value(1), Value("x")})},
        {"empty", Value(ValueMap{})},
        {"none", Value(ValueVector{})},
        {"skipped", Value()},
        {"space", Value(" ")},
    };
    EXPECT_EQ(formatPlist(dict), kHead +
                                     "<dict>\n"
                                     "\t<key>count</key>\n"
                                     "\t<integer>42</integer>\n"
                                     "\t<key>empty</key>\n"
                                     "\t<dict/>\n"
                                     "\t<key>list</key>\n"
                                     "\t<array>\n"
                                     "\t\t<integer>1</integer>\n"
                                     "\t\t<string>x</string>\n"
                                     "\t</array>\n"
                                     "\t<key>name</key>\n"
                                     "\t<string>a&lt;b &amp; c&gt;</string>\n"
                                     "\t<key>none</key>\n"
                                     "\t<array/>\n"
                                     "\t<key>off</key>\n"
                                     "\t<false/>\n"
                                     "\t<key>on</key>\n"
                                     "\t<true/>\n"
                                     "\t<key>ratio</key>\n"
                                     "\t<real>0.25</real>\n"
                                     "\t<key>scale</key>\n"
                                     "\t<real>1.5</real>\n"
                                     "\t<key>space</key>\n"
                                     "\t<string>&#32;</string>\n"
                                     "</dict>\n"
                                     "</plist>\n");
    EXPECT_EQ(formatPlist(ValueVector{}), kHead + "<array/>\n</plist>\n");
}

TEST(PropertyList, RoundTripKeepsValues) {
    ValueMap inner{{"deep", Value(ValueVector{Value(-1), Value(2.5), Value(ValueMap{})})}};
    // -2147483647 - 1 is the smallest int, written as a sum because 2147483648 does not fit an int
    // before the minus applies. 4000000000 is too large for an int and must come back as an
    // unsigned number. The CR LF pair matters because standard XML reading turns a raw one into a
    // single LF.
    ValueMap dict{
        {"text", Value("line\nnext\ttab\r\nCRLF &<>\"'")},
        {"blank", Value(" ")},
        {"trailing", Value("9 8 7 ")},
        {"empty", Value("")},
        {"utf8", Value("\xc3\xa9t\xc3\xa9 \xe4\xb8\xad")},
        {"int", Value(-2147483647 - 1)},
        {"big", Value(4000000000u)},
        {"real", Value(0.1)},
        {"yes", Value(true)},
        {"no", Value(false)},
        {"inner", Value(inner)},
    };
    // Equality of Value includes the type, so a count that came back as a real number would fail
    // here even with the same amount.
    EXPECT_EQ(Value(parsePlistDictionary(formatPlist(dict))), Value(dict));

    ValueVector array{Value("a"), Value(1), Value(ValueVector{Value("b")}), Value(dict)};
    EXPECT_EQ(Value(parsePlistArray(formatPlist(array))), Value(array));

    // Floats come back as doubles with the same float value; int-keyed maps as string keys.
    ValueVector floats{Value(0.1f)};
    ValueVector back = parsePlistArray(formatPlist(floats));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].asFloat(), 0.1f);
    ValueMapIntKey byNumber{{10, Value("ten")}, {2, Value("two")}};
    ValueMap keyed = parsePlistDictionary(formatPlist(ValueMap{{"m", Value(byNumber)}}));
    // The integer key 10 is written as the text "10" and stays a string after reading, since a
    // plist dictionary has only string keys.
    EXPECT_EQ(keyed["m"].asValueMap()["10"], Value("ten"));
}

TEST(PropertyList, ReadsEveryElementKind) {
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <!-- a comment -->
    <key>when</key> <date>2020-01-02T03:04:05Z</date>
    <key>bytes</key>
    <data>
        AAEC
        /w==
    </data>
    <key>n</key><integer> 17 </integer>
    <key>huge</key><integer>99999999999</integer>
    <key>r</key><real>-1.25e2</real>
    <key>orphan</key>
    <key>t</key><true/>
    <string>value without key</string>
    <key>odd</key><unknown>skipped</unknown>
    <key>badData</key><data>!!!</data>
</dict>
</plist>)";
    // The document mixes good entries with slips: "orphan" is followed by another key instead of a
    // value, one string has no key, and one element is unknown. Such an entry is dropped on its
    // own and the ones after it are still read.
    ValueMap m = parsePlistDictionary(xml);
    EXPECT_EQ(m["when"], Value("2020-01-02T03:04:05Z"));
    // AAEC decodes to 00 01 02 and /w== to ff, with the line breaks between them ignored. The
    // length 4 is given because the first byte is a NUL, where a plain literal would end.
    EXPECT_EQ(m["bytes"], Value(std::string("\x00\x01\x02\xff", 4)));
    EXPECT_EQ(m["n"], Value(17));
    // 99999999999 is beyond the 4294967295 that 32 unsigned bits can hold, so the integer element
    // becomes a double.
    EXPECT_EQ(m["huge"], Value(99999999999.0));
    EXPECT_EQ(m["r"], Value(-125.0));
    EXPECT_EQ(m["t"], Value(true));
    // Undecodable data keeps its key with an empty string, unlike the unknown element, whose key
    // disappears.
    EXPECT_EQ(m["badData"], Value(""));
    EXPECT_EQ(m.count("orphan"), 0u);
    EXPECT_EQ(m.count("odd"), 0u);

    // A bare root without <plist> reads too.
    EXPECT_EQ(parsePlistArray("<array><string>x</string></array>").size(), 1u);
}

TEST(PropertyList, MalformedInputGivesEmpty) {
    const char* bad[] = {
        "",
        "not xml at all",
        "<plist version=\"1.0\"><dict><key>a</key><string>x</string>",  // unclosed
        "<plist><dict><key>a</key><string>x</dict></plist>",            // mismatched
        "<plist><array><string>x</string></array></plist>",             // the other root kind
        "<plist></plist>",
        "<html><dict/></html>",
        "\xff\xfe\x00<\x00p",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parsePlistDictionary(text).empty());
    }
    // The root has to match the function called: a dictionary is no array, even an empty one.
    EXPECT_TRUE(parsePlistArray("<plist><dict/></plist>").empty());

    // Every cut of a good document reads as all or nothing.
    ValueMap full{{"a", Value(ValueVector{Value("1 2 "), Value(3)})}, {"b", Value(true)}};
    std::string text = formatPlist(full);
    // The last cut removes just the final newline and leaves a complete document, which is why a
    // full result is allowed next to an empty one.
    for (size_t n = 0; n < text.size(); ++n) {
        // The view ends at the cut while the characters after it are still in memory, so the
        // parser must go by the length it is given and not look for a terminator.
        ValueMap m = parsePlistDictionary(std::string_view(text.data(), n));
        EXPECT_TRUE(m.empty() || Value(m) == Value(full)) << "cut at " << n;
    }

    // Nesting deeper than the parser allows fails cleanly.
    std::string deep;
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    EXPECT_TRUE(parsePlistArray(deep).empty());
}
