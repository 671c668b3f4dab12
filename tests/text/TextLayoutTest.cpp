/*
 * Checks line breaking, alignment and scaling of laid-out text by exact numbers. Most tests use a
 * fake atlas with round metrics, so expected widths and rectangles can be worked out by hand and
 * compared without tolerance. The fake stores the code point in a texture coordinate, which
 * layoutText carries into each placed letter and drawn() reads back as text. The last test uses a
 * real bitmap font and compares two sizes with a tolerance instead. Layout coordinates start at
 * the bottom-left, with y growing upward.
 */
#include <gtest/gtest.h>

#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/TextLayout.h"
#include "engine/nodes/TextUtils.h"

using namespace engine;

namespace {

// Fixed pitch: every letter advances 10 and draws an 8 x 16 glyph 2 below the line top; lines
// are 20 high. Code points above U+FFFF are unknown to it; '?' exists, U+FFFD does not.
class PitchAtlas : public FontAtlas {
public:
    PitchAtlas() {
        lineHeight_ = 20;
        baseline_ = 16;
        fontSize_ = 20;
    }
    // Each call overwrites the single cached letter, so the returned pointer is good only until
    // the next call, and a caller has to take what it needs before asking again. Null means that
    // the atlas has no such letter, which makes the layout look for a substitute.
    const FontLetter* letter(char32_t code) override {
        if (code > 0xFFFF || code == kReplacementCharacter) return nullptr;
        FontLetter& l = cache_;
        l = FontLetter();
        l.advance = 10;
        // A space keeps the default page and size, so it advances the line without adding a placed
        // letter.
        if (code != ' ') {
            l.page = 0;
            l.width = 8;
            l.height = 16;
            l.offsetY = 2;
            l.offsetX = 1;
            l.u0 = float(code);  // identifies the letter in the result
        }
        return &l;
    }
    float kerning(char32_t left, char32_t right) const override {
        return left == 'A' && right == 'V' ? -4.0f : 0.0f;
    }
    int pageCount() const override { return 1; }
    // Layout needs metrics only, so these tests run without a texture.
    Texture2D* pageTexture(int) override { return nullptr; }

private:
    FontLetter cache_;
};

// Rebuilds the text from the placed letters, so blanks and line breaks are absent. The trip
// through float is exact, because the atlas accepts codes only up to 0xFFFF and a float holds
// whole numbers up to 2^24.
std::u32string drawn(const TextLayout& layout) {
    std::u32string s;
    for (const PlacedLetter& p : layout.letters) s.push_back(char32_t(p.u0));
    return s;
}

}  // namespace

TEST(TextLayout, SingleLinePlacesLettersOnTheLine) {
    PitchAtlas atlas;
    TextLayout layout;
    layoutText(U"ab", atlas, {}, layout);
    EXPECT_EQ(layout.contentSize, Size(20, 20));
    ASSERT_EQ(layout.letters.size(), 2u);
    EXPECT_EQ(layout.letters[0].rect, Rect(1, 2, 8, 16));   // top at 20 - 2, 16 high
    EXPECT_EQ(layout.letters[1].rect, Rect(11, 2, 8, 16));
    EXPECT_EQ(layout.letters[1].textIndex, 1u);

    TextLayoutOptions scaled;
    scaled.scale = 2.5f;
    layoutText(U"ab", atlas, scaled, layout);
    EXPECT_EQ(layout.contentSize, Size(50, 50));
    // All metrics scale together: x is (10 + 1) * 2.5 = 27.5, y is 2 * 2.5 = 5, and the 8 x 16
    // glyph becomes 20 x 40.
    EXPECT_EQ(layout.letters[1].rect, Rect(27.5f, 5, 20, 40));
}

TEST(TextLayout, LineBreakingAndWrapping) {
    // A width of 0 means no limit. lineWidths has one entry per line, empty lines included, and
    // letters lists what is drawn.
    struct Case {
        const char* name;
        std::u32string text;
        float width;
        std::vector<float> lineWidths;
        std::u32string letters;
    };
    // The limit is inclusive: "aaa bbb" is seven advances, 70, and fits in 70. In a width of 35
    // three letters take 30 and a fourth would need 40, so ten letters break into 3, 3, 3 and 1. A
    // line takes at least one letter even when that is too wide, as otherwise the text could never
    // be used up. "AV" is 10 + 10 - 4 = 16.
    const Case cases[] = {
        {"empty text", U"", 0, {}, U""},
        {"newlines", U"a\n\nbb", 0, {10, 0, 20}, U"abb"},
        {"carriage returns dropped", U"a\r\nb", 0, {10, 10}, U"ab"},
        {"trailing newline", U"ab\n", 0, {20, 0}, U"ab"},
        {"trailing blanks do not count", U"ab  ", 0, {20}, U"ab"},
        {"words fit exactly", U"aaa bbb ccc", 70, {70, 30}, U"aaabbbccc"},
        {"wrap drops the blanks", U"aaa   bbb", 45, {30, 30}, U"aaabbb"},
        {"long word broken between letters", U"aaaaaaaaaa", 35, {30, 30, 30, 10}, U"aaaaaaaaaa"},
        {"narrower than one letter", U"abc", 5, {10, 10, 10}, U"abc"},
        {"ideographs break anywhere", U"\u4E00\u4E01\u4E02", 25, {20, 10}, U"\u4E00\u4E01\u4E02"},
        {"wrap inside a paragraph only", U"aa bb\ncc", 25, {20, 20, 20}, U"aabbcc"},
        {"kerning narrows the pair", U"AV", 0, {16}, U"AV"},
        {"tab is four spaces", U"a\tb", 0, {60}, U"ab"},
        {"unknown code point drawn as '?'", U"a\U0001F600", 0, {20}, U"a?"},
    };
    PitchAtlas atlas;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextLayoutOptions options;
        options.maxLineWidth = c.width;
        TextLayout layout;
        layoutText(c.text, atlas, options, layout);
        EXPECT_EQ(layout.lineWidths, c.lineWidths);
        EXPECT_EQ(drawn(layout), c.letters);
        float widest = 0;
        for (float w : c.lineWidths) widest = std::max(widest, w);
        // Every line adds 20 to the height, also an empty one: "ab" with a trailing newline is 40
        // high, while empty text has no lines and a size of zero.
        EXPECT_EQ(layout.contentSize, Size(widest, 20.0f * float(c.lineWidths.size())));
    }
}

TEST(TextLayout, HorizontalAlignmentWithinTheWidestLineOrTheBox) {
    PitchAtlas atlas;
    TextLayout layout;
    TextLayoutOptions options;
    // The numbers are the left shift of the 10-wide line beside the 30-wide one: of the spare 20,
    // none, half or all.
    const std::pair<TextHAlignment, float> alignments[] = {
        {TextHAlignment::LEFT, 0}, {TextHAlignment::CENTER, 10}, {TextHAlignment::RIGHT, 20}};
    for (auto [align, x] : alignments) {
        options.hAlign = align;
        // The box has to be cleared on each pass, because the second half of the previous pass set
        // a width of 100.
        options.dimensions = Size();
        layoutText(U"a\nbbb", atlas, options, layout);
        ASSERT_EQ(layout.letters.size(), 4u);
        EXPECT_EQ(layout.letters[0].rect.origin.x, x + 1);
        EXPECT_EQ(layout.letters[1].rect.origin.x, 1);  // the widest line fills the width

        options.dimensions = Size(100, 0);
        layoutText(U"ab", atlas, options, layout);
        EXPECT_EQ(layout.contentSize, Size(100, 20));
        // The spare width is 100 - 20 = 80, four times the 20 above, so centring gives 40 and
        // right alignment 80; the + 1 is the glyph's own offset.
        EXPECT_EQ(layout.letters[0].rect.origin.x, x * 4 + 1);  // spare width 80
    }
}

TEST(TextLayout, VerticalAlignmentWithinTheBoxHeight) {
    PitchAtlas atlas;
    TextLayout layout;
    TextLayoutOptions options;
    options.dimensions = Size(50, 100);
    // The numbers are the height of the text's top edge. With 60 spare in a box of 100, it sits at
    // 100, at 100 - 30 = 70 or at 100 - 60 = 40.
    const std::pair<TextVAlignment, float> alignments[] = {
        {TextVAlignment::TOP, 100}, {TextVAlignment::CENTER, 70}, {TextVAlignment::BOTTOM, 40}};
    for (auto [align, top] : alignments) {
        options.vAlign = align;
        layoutText(U"a\nb", atlas, options, layout);  // 40 high
        EXPECT_EQ(layout.contentSize, Size(50, 100));
        ASSERT_EQ(layout.letters.size(), 2u);
        EXPECT_EQ(layout.letters[0].rect.maxY(), top - 2);
        // The second line starts 20 lower, and its glyph again begins 2 below the line's top, 22
        // in all.
        EXPECT_EQ(layout.letters[1].rect.maxY(), top - 22);
    }
    // Dimensions also wrap.
    options.dimensions = Size(25, 0);
    // The loop leaves the alignment at BOTTOM, so it is set back here.
    options.vAlign = TextVAlignment::TOP;
    layoutText(U"aa bb", atlas, options, layout);
    // "aa bb" would need 50, so it wraps into two lines of 20, and the open height follows them to
    // 40.
    EXPECT_EQ(layout.contentSize, Size(25, 40));
}

TEST(TextLayout, BitmapFontScalesWithTheAskedSize) {
    FontAtlasBMFont* atlas = FontAtlasBMFont::create(std::string(TEST_BUILD_ASSETS_DIR) + "fonts/mag.fnt");
    ASSERT_NE(atlas, nullptr);
    RefPtr<FontAtlasBMFont> hold(atlas);
    TextLayout at72, at36;
    TextLayoutOptions options;
    // The scale is the wanted size over the font's own size, so the expectations hold whatever
    // size the font was made at.
    options.scale = 72.0f / atlas->fontSize();
    layoutText(U"10", *atlas, options, at72);
    options.scale = 36.0f / atlas->fontSize();
    layoutText(U"10", *atlas, options, at36);
    EXPECT_NEAR(at36.contentSize.width * 2, at72.contentSize.width, 1.0f);
    EXPECT_NEAR(at36.contentSize.height * 2, at72.contentSize.height, 1.0f);
    ASSERT_EQ(at72.letters.size(), 2u);
    // A two-digit number at ~70 fits a 128 tile with room to spare.
    EXPECT_LT(at72.contentSize.width, 110.0f);
    EXPECT_GT(at72.letters[0].rect.size.height, 45.0f);
}
