/*
 * Checks the BMFont text parser from three sides: descriptors given as strings, files loaded from
 * a temporary folder, and the number font among the built assets. The string tests cover a full
 * descriptor, the fallbacks for a sparse one, and a table of broken ones that must be refused
 * without leaving partial data. The file tests add how page names become paths and what loading
 * returns on failure.
 */
#include <gtest/gtest.h>

#include "engine/nodes/BMFontConfiguration.h"
#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Deliberately uneven input: mixed line endings, runs of spaces, quoted names containing spaces, a
// negative size, and a last character without chnl.
const char* kGood =
    "info face=\"Test Sans\" size=-32 bold=0 charset=\"\" padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=36 base=28 scaleW=128 scaleH=64 pages=2 packed=0\r\n"
    "page id=0 file=\"test_0.png\"\n"
    "page id=1 file=\"sub dir/test_1.png\"\n"
    "chars count=3\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "char id=65   x=10  y=4   width=20 height=24 xoffset=-1 yoffset=4 xadvance=21 page=0 chnl=15\n"
    "char id=20320 x=100 y=40 width=28 height=24 xoffset=2 yoffset=3 xadvance=32 page=1\n"
    "kernings count=2\n"
    "kerning first=65 second=32 amount=-2\n"
    "kerning first=32 second=65 amount=0\n";

}  // namespace

TEST(BMFontParser, ReadsEveryFieldOfAWellFormedDescriptor) {
    BMFontConfiguration config;
    std::string error;
    ASSERT_TRUE(config.parse(kGood, &error)) << error;
    EXPECT_EQ(config.face(), "Test Sans");
    // The descriptor says size=-32; the parser reports the magnitude.
    EXPECT_EQ(config.fontSize(), 32);
    EXPECT_EQ(config.lineHeight(), 36);
    EXPECT_EQ(config.base(), 28);
    EXPECT_EQ(config.pageWidth(), 128);
    EXPECT_EQ(config.pageHeight(), 64);
    ASSERT_EQ(config.pageCount(), 2);
    EXPECT_EQ(config.pageFile(0), "test_0.png");
    EXPECT_EQ(config.pageFile(1), "sub dir/test_1.png");
    EXPECT_EQ(config.charCount(), 3u);

    // Id 65 is 'A'. ASSERT_NE ends the test on null, so the field checks below do not dereference
    // a missing character.
    const BMFontChar* a = config.charFor(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 10);
    EXPECT_EQ(a->y, 4);
    EXPECT_EQ(a->width, 20);
    EXPECT_EQ(a->height, 24);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 4);
    EXPECT_EQ(a->xAdvance, 21);
    EXPECT_EQ(a->page, 0);
    const BMFontChar* ni = config.charFor(20320);
    ASSERT_NE(ni, nullptr);
    EXPECT_EQ(ni->page, 1);
    EXPECT_EQ(config.charFor(U'B'), nullptr);

    // Kerning depends on the order of the pair. The reverse pair is listed with amount 0 and is
    // not counted, which is why the count is 1 although the text has two kerning lines.
    EXPECT_EQ(config.kerning(U'A', U' '), -2);
    EXPECT_EQ(config.kerning(U' ', U'A'), 0);
    EXPECT_EQ(config.kerningCount(), 1u);
}

// The descriptor has no info line, no pages key and no character count, yet must parse. Id 49 is
// '1' and appears twice, so the advance of 7 shows that the second entry replaced the first.
TEST(BMFontParser, MissingInfoSizeFallsBackToLineHeightAndLaterCharWins) {
    BMFontConfiguration config;
    ASSERT_TRUE(config.parse("common lineHeight=20 base=16 scaleW=32 scaleH=32\n"
                             "page id=0 file=\"p.png\"\n"
                             "char id=49 x=0 y=0 width=4 height=4 xadvance=5\n"
                             "char id=49 x=4 y=0 width=4 height=4 xadvance=7\n"));
    EXPECT_EQ(config.fontSize(), 20);
    EXPECT_EQ(config.charFor(U'1')->xAdvance, 7);
}

// Valid common, page and char lines are combined so that a case can break one thing at a time. A
// failed parse must return false, give a message and leave no characters or pages, even when the
// fault is in the last line, as with the kerning case.
TEST(BMFontParser, MalformedDescriptorsFailCleanly) {
    const std::string common = "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n";
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string ch = "char id=65 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9 page=0\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // The binary case passes its length, 7, because the zero bytes would otherwise end the string
    // early. The edge cases overrun the 32 x 32 page: 30 + 8 = 38 across and 25 + 8 = 33 down. Id
    // 1114112 is 0x110000, one past the last Unicode code point. The page file cases refuse names
    // that could lead outside the descriptor's folder.
    const Case cases[] = {
        {"empty", ""},
        {"binary descriptor", std::string("BMF\x03\x01\x00\x00", 7)},
        {"no common line", page + ch},
        {"no page", common + ch},
        {"no characters", common + page},
        {"zero line height", "common lineHeight=0 base=0 scaleW=32 scaleH=32\n" + page + ch},
        {"zero page width", "common lineHeight=20 base=16 scaleW=0 scaleH=32\n" + page + ch},
        {"huge page", "common lineHeight=20 base=16 scaleW=99999 scaleH=32\n" + page + ch},
        {"number with junk", "common lineHeight=20px base=16 scaleW=32 scaleH=32\n" + page + ch},
        {"number out of range", "common lineHeight=99999999999999999999 base=16 scaleW=32 scaleH=32\n" + page + ch},
        {"missing required key", common + page + "char id=65 x=0 y=0 width=8 xadvance=9\n"},
        {"empty value", common + page + "char id= x=0 y=0 width=8 height=8\n"},
        {"unterminated quote", common + "page id=0 file=\"p.png\n" + ch},
        {"page id beyond pages", common + page + "page id=1 file=\"q.png\"\n" + ch},
        {"gap in page ids", "common lineHeight=20 base=16 scaleW=32 scaleH=32 pages=2\npage id=1 file=\"q.png\"\n" + ch},
        {"page without file", common + "page id=0\n" + ch},
        {"absolute page file", common + "page id=0 file=\"/etc/passwd\"\n" + ch},
        {"page file climbing out", common + "page id=0 file=\"../../secret.png\"\n" + ch},
        {"page file with backslash", common + "page id=0 file=\"..\\x.png\"\n" + ch},
        {"char on a missing page", common + page + "char id=65 x=0 y=0 width=8 height=8 page=3\n"},
        {"char past the right edge", common + page + "char id=65 x=30 y=0 width=8 height=8\n"},
        {"char past the bottom edge", common + page + "char id=65 x=0 y=25 width=8 height=8\n"},
        {"negative char size", common + page + "char id=65 x=0 y=0 width=-8 height=8\n"},
        {"char id beyond Unicode", common + page + "char id=1114112 x=0 y=0 width=8 height=8\n"},
        {"kerning without amount", common + page + ch + "kerning first=65 second=66\n"},
    };
    for (const Case& c : cases) {
        // Adds the case name to any failure below, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        BMFontConfiguration config;
        std::string error;
        EXPECT_FALSE(config.parse(c.text, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(config.charCount(), 0u);
        EXPECT_EQ(config.pageCount(), 0);
    }
}

TEST(BMFontParser, FileLoadingJoinsPagesToTheDescriptorsFolder) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("font.fnt"), kGood);
    auto config = BMFontConfiguration::createFromFile(dir.file("font.fnt"));
    ASSERT_NE(config, nullptr);
    // The page name keeps its subfolder and is joined to the folder of the .fnt file, not to the
    // working directory.
    EXPECT_EQ(config->pagePath(1), dir.path() + "sub dir/test_1.png");

    // A file that does not parse and a file that does not exist both give null.
    testing_support::writeFile(dir.file("bad.fnt"), "common lineHeight=0\n");
    EXPECT_EQ(BMFontConfiguration::createFromFile(dir.file("bad.fnt")), nullptr);
    EXPECT_EQ(BMFontConfiguration::createFromFile(dir.file("missing.fnt")), nullptr);
}

// Depends on the built assets being present. The macro is joined directly to "fonts/mag.fnt", so
// its value has to end with a separator.
TEST(BMFontParser, TheGeneratedNumberFontHasDigitsAndAsciiOnOnePage) {
    auto config = BMFontConfiguration::createFromFile(std::string(TEST_BUILD_ASSETS_DIR) + "fonts/mag.fnt");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->pageCount(), 1);
    EXPECT_TRUE(FileUtils::getInstance()->isFileExist(config->pagePath(0)));
    // Codes 32 to 126 are the 95 printable ASCII characters, space included.
    for (char32_t c = 32; c <= 126; ++c) EXPECT_NE(config->charFor(c), nullptr) << char(c);
    // Digits are tall enough to read at ~70 on a 128 tile, and share one advance.
    const BMFontChar* zero = config->charFor(U'0');
    EXPECT_GT(zero->height, config->fontSize() / 2);
    for (char32_t c = U'1'; c <= U'9'; ++c) EXPECT_EQ(config->charFor(c)->xAdvance, zero->xAdvance);
    // Strictly greater also shows that the font has a size of its own, since the fallback for a
    // missing size would make the two equal.
    EXPECT_GT(config->lineHeight(), config->fontSize());
}
