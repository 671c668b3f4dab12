#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "tile/ParseFile.h"

using Tools::ParseFile;

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Colours = std::vector<std::string>;

const char* kWellFormed =
    "first line\n"
    "0 1 1 0 \n"
    "2 1 2 0 \n"
    "line 2\n"
    "#FF0000FF 1\n"
    "#00FF00FF 2\n";

ParseFile::FileData parse(const std::string& text) { return ParseFile::getInstance()->parseText(text); }

}  // namespace

TEST(ParseFile, WellFormedFileGivesRowsAndPaletteWithWhiteEntryZero) {
    ParseFile::FileData d = parse(kWellFormed);
    EXPECT_EQ(d.rows, (Rows{{"0", "1", "1", "0"}, {"2", "1", "2", "0"}}));
    EXPECT_EQ(d.colours, (Colours{"0xFFFFFFFF", "0xFF0000FF", "0x00FF00FF"}));

    // Carriage returns: the last cell's blank comes before "\r", which is dropped with the remainder.
    std::string crlf;
    for (char c : std::string(kWellFormed)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    ParseFile::FileData d2 = parse(crlf);
    EXPECT_EQ(d2.rows, d.rows);
    EXPECT_EQ(d2.colours[1], "0xFF0000FF");

    // Colour lines in any order give the same palette.
    ParseFile::FileData d3 = parse("first line\n1 2 \nline 2\n#00FF00FF 2\n#FF0000FF 1\n");
    EXPECT_EQ(d3.colours, d.colours);
}

TEST(ParseFile, ALastLineWithoutALineFeedIsReadAndBlankLinesAtTheEndAreIgnored) {
    const ParseFile::FileData whole = parse(kWellFormed);
    const std::string text = kWellFormed;
    const std::string crlf = "first line\r\n0 1 1 0 \r\n2 1 2 0 \r\nline 2\r\n#FF0000FF 1\r\n#00FF00FF 2\r\n";
    for (const std::string& variant : {text.substr(0, text.size() - 1), text + "\n", text + "\n\n\n", crlf + "\r\n",
                                       crlf.substr(0, crlf.size() - 2)}) {
        SCOPED_TRACE(variant);
        const ParseFile::FileData d = parse(variant);
        EXPECT_EQ(d.rows, whole.rows);
        ASSERT_EQ(d.colours.size(), 3u);
        EXPECT_EQ(d.colours[0], "0xFFFFFFFF");
        EXPECT_EQ(d.colours[2].substr(0, 10), "0x00FF00FF");
    }
    // The colour before N lost its line feed: still read.
    ParseFile::FileData d = parse("line\n1 2 \nline 2\n#00FF00FF 2\n#FF0000FF 1");
    EXPECT_EQ(d.colours, (Colours{"0xFFFFFFFF", "0xFF0000FF", "0x00FF00FF"}));
    // The rest of the reading stays: a last row cell without its blank is dropped, a file cut
    // inside the palette keeps the missing colours' entries empty.
    d = parse("line\n1 2\n");
    EXPECT_EQ(d.rows, (Rows{{"1"}}));
    d = parse("line\n1 2 3 \nline 3\n#FF0000FF 1\n#00FF00FF 2\n");
    EXPECT_EQ(d.colours, (Colours{"", "0xFF0000FF", "0x00FF00FF"}));
    // Only row lines: rows and an empty palette.
    d = parse("1 2 \n3 4 \n");
    EXPECT_EQ(d.rows, (Rows{{"1", "2"}, {"3", "4"}}));
    EXPECT_TRUE(d.colours.empty());
    // A third marker line sets N anew; the first marker's text carries nothing.
    d = parse("first line 99\n1 \nline 1\n#FF0000FF 1\nline 2\n#00FF00FF 2\n");
    EXPECT_EQ(d.colours.size(), 3u);
}

TEST(ParseFile, MalformedFilesGiveTheEmptyResult) {
    const char* cases[] = {
        "",
        "first line\n",                                                // no row
        "first line\n1 2 \n1 \nline 1\n#FF0000FF 1\n",               // rows of unequal length
        "first line\n1 2 \n\nline 1\n#FF0000FF 1\n",                 // an empty line among the rows
        "first line\n1 2 \n1 2\nline 1\n#FF0000FF 1\n",             // a last cell without its blank
        "first line\n1 \nline1\n#FF0000FF 1\n",                      // second marker without a blank
        "first line\n1 \nline 0\n#FF0000FF 1\n",                     // palette size below 1
        "first line\n1 \nline 128\n#FF0000FF 1\n",                   // too many colours for a byte
        "first line\n1 \n#FF0000FF 1\nline 1\n",                     // colour before the second marker
        "first line\n1 \nline 1\n#FF0000FF\n",                       // colour line without a blank
        "first line\n1 \nline 1\nabcdefghij#FF0000FF 1\n",           // '#' beyond the 9th character
        "first line\n1 \nline 1\n#FF0000FF 2\n",                     // index above N
        "first line\n1 \nline 1\n#FF0000FF -1\n",                    // index below 0
    };
    for (const char* text : cases) {
        ParseFile::FileData d = parse(text);
        EXPECT_TRUE(d.rows.empty() && d.colours.empty()) << text;
    }
    // More than 1491 cells on a side (a grid of 1501 places with its margin, as far as a bomb
    // reaches); 1491 is read.
    for (int side : {1491, 1492}) {
        std::string wide = "first line\n";
        for (int i = 0; i < side; ++i) wide += "1 ";
        wide += "\nline 1\n#FF0000FF 1\n";
        EXPECT_EQ(parse(wide).rows.size(), side == 1491 ? 1u : 0u) << side;
        std::string tall = "first line\n";
        for (int i = 0; i < side; ++i) tall += "1 \n";
        EXPECT_EQ(parse(tall + "line 1\n#FF0000FF 1\n").rows.size(), side == 1491 ? 1491u : 0u) << side;
    }
}

TEST(ParseFile, SplitKeepsOnlyPiecesFollowedByTheDelimiter) {
    ParseFile* p = ParseFile::getInstance();
    EXPECT_EQ(p->split("a b ", " "), (Colours{"a", "b"}));
    EXPECT_EQ(p->split("a b", " "), (Colours{"a"}));
    EXPECT_EQ(p->split("", "\n"), Colours{});
    EXPECT_EQ(p->split("\n\n", "\n"), (Colours{"", ""}));
    EXPECT_EQ(p->split("x", ""), Colours{});
}

TEST(ParseFile, ColourSplitAndReadingFromDisk) {
    int r, g, b, a;
    Tools::Tool::getInstance()->get_RGBA(0x12345678u, r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0x12, 0x34, 0x56, 0x78}));

    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("p.txt"), kWellFormed);
    EXPECT_EQ(ParseFile::getInstance()->readFile(dir.file("p.txt")).rows.size(), 2u);
    EXPECT_TRUE(ParseFile::getInstance()->readFile(dir.file("missing.txt")).rows.empty());
}
