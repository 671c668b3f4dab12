/*
 * Exercises glyph rendering from a TrueType face and the atlas that packs rendered glyphs into
 * square pages. The FontFreeType tests load the bundled font at several pixel sizes and check its
 * metrics, coverage bitmaps, kerning and refusals. The FontAtlasTTF tests ask for letters by code
 * point, which renders and places them on demand, then turn the stored texture coordinates back
 * into page pixels. Packing is checked against bitmaps rendered directly from the atlas's own
 * font, so both paths have to agree. Each atlas goes into a RefPtr straight after its null check
 * and stays held to the end of the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "engine/nodes/FontAtlas.h"
#include "engine/nodes/FontFreeType.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

// The two parts are joined without a separator, so TEST_ASSETS_DIR has to end in a slash.
std::string dejaVu() { return std::string(TEST_ASSETS_DIR) + "fonts/DejaVuSans.ttf"; }

// The int start value makes std::accumulate add in int. A sum kept in bytes would wrap after two
// fully covered pixels, 255 + 255.
int coverageSum(const GlyphBitmap& g) {
    return std::accumulate(g.coverage.begin(), g.coverage.end(), 0);
}

}  // namespace

TEST(FontFreeType, MetricsOfTheBundledFontAtAPixelSize) {
    auto font = FontFreeType::createFromFile(dejaVu(), 40.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->familyName(), "DejaVu Sans");
    EXPECT_GT(font->ascender(), 30.0f);
    EXPECT_LT(font->ascender(), 40.0f);
    EXPECT_LT(font->descender(), 0.0f);
    EXPECT_NEAR(font->lineHeight(), font->ascender() - font->descender(), 1.5f);  // hinted, rounded

    GlyphBitmap h;
    ASSERT_TRUE(font->renderGlyph(U'H', h));
    EXPECT_GT(h.width, 10);
    EXPECT_GT(h.height, 25);                          // cap height ~0.73 em
    // bearingY runs from the baseline up to the bitmap's top row, so it equals the height when the
    // bottom row rests on the baseline.
    EXPECT_NEAR(h.bearingY, float(h.height), 1.0f);   // sits on the baseline
    EXPECT_GT(h.advance, float(h.width));
    ASSERT_EQ(h.coverage.size(), size_t(h.width) * size_t(h.height));
    EXPECT_EQ(*std::max_element(h.coverage.begin(), h.coverage.end()), 255);

    GlyphBitmap g;
    ASSERT_TRUE(font->renderGlyph(U'g', g));
    EXPECT_LT(g.bearingY, float(g.height));  // descends below the baseline

    GlyphBitmap space;
    // A blank still counts as rendered: the call returns true with no pixels, and the advance
    // alone moves the pen.
    ASSERT_TRUE(font->renderGlyph(U' ', space));
    EXPECT_EQ(space.width, 0);
    EXPECT_TRUE(space.coverage.empty());
    EXPECT_GT(space.advance, 5.0f);

    // Measuring agrees with rendering.
    GlyphBitmap measured;
    ASSERT_TRUE(font->glyphMetrics(U'H', measured));
    EXPECT_EQ(measured.advance, h.advance);
    // glyphMetrics fills in the numbers only and leaves the pixel buffer empty.
    EXPECT_TRUE(measured.coverage.empty());
}

TEST(FontFreeType, SizeScalesGlyphsAndFractionalSizesWork) {
    auto small = FontFreeType::createFromFile(dejaVu(), 12.5f);
    auto large = FontFreeType::createFromFile(dejaVu(), 100.0f);
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    GlyphBitmap a, b;
    ASSERT_TRUE(small->renderGlyph(U'0', a));
    ASSERT_TRUE(large->renderGlyph(U'0', b));
    // The sizes differ by 100 / 12.5 = 8. The tolerance covers whole-pixel rounding of the small
    // digit: against 73 rows, 9 rows give 8.1 and 10 rows give 7.3.
    EXPECT_NEAR(float(b.height) / float(a.height), 8.0f, 1.2f);
    // Ink grows with the area, about 8 x 8 = 64 times, so a factor of 30 leaves ample room for
    // hinting and antialiasing.
    EXPECT_GT(coverageSum(b), coverageSum(a) * 30);
}

TEST(FontFreeType, MissingGlyphsDrawAsTheReplacementCharacter) {
    auto font = FontFreeType::createFromFile(dejaVu(), 30.0f);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->hasGlyph(0xFFFD));
    EXPECT_FALSE(font->hasGlyph(0x10FFFD));  // private use, not in the face
    GlyphBitmap missing, replacement;
    // A missing glyph is not an error: renderGlyph returns true and fills in the pixels of U+FFFD,
    // although hasGlyph says false for the same code point.
    ASSERT_TRUE(font->renderGlyph(0x10FFFD, missing));
    ASSERT_TRUE(font->renderGlyph(0xFFFD, replacement));
    EXPECT_EQ(missing.coverage, replacement.coverage);
}

TEST(FontFreeType, KerningPairsComeFromTheFace) {
    auto font = FontFreeType::createFromFile(dejaVu(), 64.0f);
    ASSERT_NE(font, nullptr);
    // A negative value pulls the V back towards the A. A pair with no adjustment gives exactly 0,
    // so callers can add the result unconditionally.
    EXPECT_LT(font->kerning(U'A', U'V'), 0.0f);
    EXPECT_EQ(font->kerning(U'o', U'o'), 0.0f);
}

TEST(FontFreeType, UnreadableFontsAndUnusableSizesGiveNull) {
    EXPECT_EQ(FontFreeType::createFromMemory({}, 20.0f), nullptr);
    EXPECT_EQ(FontFreeType::createFromMemory(std::vector<uint8_t>(4096, 0x5A), 20.0f), nullptr);
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(dejaVu());
    ASSERT_FALSE(bytes.empty());
    // The data starts like the real font but ends after 200 bytes, so recognising the first bytes
    // is not enough to accept it.
    std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + 200);
    EXPECT_EQ(FontFreeType::createFromMemory(truncated, 20.0f), nullptr);
    // The bytes are valid here, so the size alone causes the refusal. NaN needs its own case
    // because every ordered comparison with it is false, and a plain "size <= 0" test would let it
    // through.
    for (float size : {0.0f, -5.0f, 5000.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_EQ(FontFreeType::createFromMemory(bytes, size), nullptr) << size;
    }
    EXPECT_EQ(FontFreeType::createFromFile("fonts/not-there.ttf", 20.0f), nullptr);
}

TEST(FontAtlasTTF, GlyphsArePackedWithoutOverlapAndKeepTheirPixels) {
    FontAtlasTTF* atlas = FontAtlasTTF::create(dejaVu(), 40.0f);
    ASSERT_NE(atlas, nullptr);
    RefPtr<FontAtlasTTF> hold(atlas);
    // Pages are made on demand, so none exists until a letter with pixels is asked for.
    EXPECT_EQ(atlas->pageCount(), 0);
    const int side = atlas->pageSide();

    std::vector<std::pair<char32_t, FontLetter>> placed;
    // Codes 33 to 126 are the 94 printable ASCII characters without the space, and each of them
    // must land on a page.
    for (char32_t c = 33; c < 127; ++c) {
        const FontLetter* l = atlas->letter(c);
        ASSERT_NE(l, nullptr);
        ASSERT_GE(l->page, 0);
        placed.emplace_back(c, *l);
    }
    // Equal pointers show that the second request finds the stored letter instead of placing
    // another copy.
    EXPECT_EQ(atlas->letter(U'A'), atlas->letter(U'A'));  // rendered once
    const FontLetter* space = atlas->letter(U' ');
    ASSERT_NE(space, nullptr);
    // Page -1 marks a letter with nothing to draw; code that looks up a page must test for it
    // first.
    EXPECT_EQ(space->page, -1);
    EXPECT_GT(space->advance, 0.0f);

    // Texture coordinates are fractions of the page side. Rounding to nearest matters because a
    // product such as 2.9999998 would be cut to 2 by a plain conversion.
    auto pixelRect = [&](const FontLetter& l, int& x0, int& y0, int& x1, int& y1) {
        x0 = int(std::lround(l.u0 * side)); y0 = int(std::lround(l.v0 * side));
        x1 = int(std::lround(l.u1 * side)); y1 = int(std::lround(l.v1 * side));
    };
    for (size_t i = 0; i < placed.size(); ++i) {
        int ax0, ay0, ax1, ay1;
        pixelRect(placed[i].second, ax0, ay0, ax1, ay1);
        EXPECT_EQ(ax1 - ax0, int(placed[i].second.width));
        EXPECT_GE(ax0, FontAtlasTTF::kPadding);
        EXPECT_LE(ax1, side - FontAtlasTTF::kPadding);
        // Starting at i + 1 compares each pair once, 94 * 93 / 2 = 4371 pairs in all.
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].second.page != placed[j].second.page) continue;
            int bx0, by0, bx1, by1;
            pixelRect(placed[j].second, bx0, by0, bx1, by1);
            // Two rectangles are apart when a gap of at least kPadding separates them along one
            // axis. With a padding of 1 and ax1 = 20, the other would have to start at 21 or
            // later.
            const bool apart = ax1 + FontAtlasTTF::kPadding <= bx0 || bx1 + FontAtlasTTF::kPadding <= ax0 ||
                               ay1 + FontAtlasTTF::kPadding <= by0 || by1 + FontAtlasTTF::kPadding <= ay0;
            EXPECT_TRUE(apart) << char(placed[i].first) << " overlaps " << char(placed[j].first);
        }
    }
    // The page holds the glyph's coverage where its rectangle says.
    GlyphBitmap h;
    ASSERT_TRUE(atlas->font().renderGlyph(U'H', h));
    const FontLetter* l = atlas->letter(U'H');
    int x0, y0, x1, y1;
    pixelRect(*l, x0, y0, x1, y1);
    const std::vector<uint8_t>& page = atlas->pagePixels(l->page);
    for (int row = 0; row < h.height; ++row) {
        for (int col = 0; col < h.width; ++col) {
            // Both buffers are row by row but with different strides: the page advances by its
            // side, the bitmap by the glyph's width.
            ASSERT_EQ(page[size_t(y0 + row) * size_t(side) + size_t(x0 + col)],
                      h.coverage[size_t(row) * size_t(h.width) + size_t(col)]);
        }
    }
}

TEST(FontAtlasTTF, AFullPageStartsTheNext) {
    FontAtlasTTF* atlas = FontAtlasTTF::create(dejaVu(), 120.0f);
    ASSERT_NE(atlas, nullptr);
    RefPtr<FontAtlasTTF> hold(atlas);
    // The four loops ask for 26 + 26 + 64 + 64 = 180 letters, more than one page holds at this
    // size.
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas->letter(c);
    for (char32_t c = U'a'; c <= U'z'; ++c) atlas->letter(c);
    for (char32_t c = 0xC0; c <= 0xFF; ++c) atlas->letter(c);
    for (char32_t c = 0x410; c <= 0x44F; ++c) atlas->letter(c);  // Cyrillic
    EXPECT_GE(atlas->pageCount(), 2);
    const FontLetter* last = atlas->letter(0x44F);
    ASSERT_NE(last, nullptr);
    // U+044F was the last new letter placed, so it must sit on the newest page.
    EXPECT_EQ(last->page, atlas->pageCount() - 1);
}

TEST(FontAtlasTTF, CodePointsTheFaceLacksShareTheReplacementGlyph) {
    FontAtlasTTF* atlas = FontAtlasTTF::create(dejaVu(), 30.0f);
    ASSERT_NE(atlas, nullptr);
    RefPtr<FontAtlasTTF> hold(atlas);
    const FontLetter* a = atlas->letter(0x4E00);
    const FontLetter* b = atlas->letter(0x4E01);
    const FontLetter* r = atlas->letter(0xFFFD);
    ASSERT_TRUE(a && b && r);
    // Matching texture coordinates mean that the missing code points point at the replacement's
    // rectangle, so they take up no page space of their own.
    EXPECT_EQ(a->u0, r->u0);
    EXPECT_EQ(b->v0, r->v0);
    EXPECT_EQ(atlas->pageCount(), 1);
}
