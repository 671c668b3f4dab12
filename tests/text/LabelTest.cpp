/*
 * Takes labels through creation, layout and drawing, and judges them by their sizes, quads and the
 * pixels read back. The drawing tests follow one path: make a label from a font file, hold it in a
 * RefPtr, set its position or style, call drawFrame and inspect what readFrame returns. Frames are
 * cleared to opaque black, so a pixel that is not black belongs to the text. The renderer and
 * surface are shared by the tests, and a frame has to be read before the next draw replaces it.
 * Failed creation shows as null, a failed font change as false.
 */
#include <gtest/gtest.h>

#include "TextGL.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/TextUtils.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using namespace engine;
using namespace texttest;

namespace {

// Relative names, resolved through the search paths that the test environment adds before the
// first test runs.
const char* kTTF = "fonts/DejaVuSans.ttf";
const char* kFnt = "fonts/mag.fnt";

// The label's rectangle on the surface (no parent, no rotation or scale).
Rect screenRect(Label* label) {
    // The position is where the anchor point sits, so taking the anchor's offset away gives the
    // bottom-left corner. An 80 x 38 label anchored at its centre and placed at (100, 60) starts
    // at (60, 41).
    const Size s = label->getContentSize();
    const Vec2 origin = label->getPosition() - label->getAnchorPointInPoints();
    return Rect(origin, s);
}

// Draws the label and checks its pixels against its own rectangle. The label must be unrotated,
// unscaled and without a parent, as screenRect assumes, and must fit on the surface. The fatal
// assertion leaves only this helper; the calling test goes on.
void expectTextOnlyInside(Label* label, int minLit) {
    drawFrame(label);
    const Frame frame = readFrame();
    const Rect r = screenRect(label);
    // The margin of one pixel allows for antialiased edges where the rectangle falls between
    // pixels.
    EXPECT_EQ(litOutside(frame, r.minX() - 1, r.minY() - 1, r.maxX() + 1, r.maxY() + 1), 0);
    const int inside = litInside(frame, r.minX(), r.minY(), r.maxX(), r.maxY());
    EXPECT_GE(inside, minLit);
    // The glyphs spread over most of the text's width, not one corner of it.
    const Box box = litBox(frame);
    ASSERT_FALSE(box.empty());
    // The box limits are inclusive, hence the + 1. For text 80 wide the lit columns must span more
    // than 48.
    EXPECT_GT(box.x1 - box.x0 + 1, int(r.size.width * 0.6f));
}

}  // namespace

TEST(Label, TTFTextDrawsGlyphPixelsWhereTheTextIsAndNowhereElse) {
    Label* label = Label::createWithTTF("Hello", kTTF, 32);
    ASSERT_NE(label, nullptr);
    RefPtr<Label> hold(label);
    EXPECT_EQ(label->getLabelType(), Label::Type::TTF);
    EXPECT_EQ(label->getStringLength(), 5);
    const Size size = label->getContentSize();
    EXPECT_GT(size.width, 60.0f);
    EXPECT_LT(size.width, 110.0f);
    EXPECT_NEAR(size.height, 38.0f, 2.0f);  // one line of DejaVu at 32
    label->setPosition(100, 60);
    expectTextOnlyInside(label, 150);
    // The five glyphs go out in a single draw call.
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1u);

    // White glyphs by default; the node colour tints them.
    label->setColor(Color3B(255, 0, 0));
    drawFrame(label);
    Frame frame = readFrame();
    const Box red = litBox(frame);
    ASSERT_FALSE(red.empty());
    // The background is black too, so the whole frame can be checked without first finding the
    // text.
    for (const Color4B& c : frame.pixels) {
        ASSERT_EQ(c.g, 0);
        ASSERT_EQ(c.b, 0);
    }
    int full = 0;
    // The comparison adds 1 for each fully covered pixel; antialiased edges stay below 255 and are
    // not counted.
    for (const Color4B& c : frame.pixels) full += c.r == 255;
    EXPECT_GT(full, 50);

    // The text colour multiplies in; opacity 0 draws nothing.
    label->setColor(Color3B::white());
    // The node colour had to go back to white first: red times blue is black in every channel, and
    // the text would vanish.
    label->setTextColor(Color4B(0, 0, 255, 255));
    drawFrame(label);
    frame = readFrame();
    EXPECT_FALSE(litBox(frame).empty());
    for (const Color4B& c : frame.pixels) ASSERT_EQ(c.r, 0);
    label->setOpacity(0);
    drawFrame(label);
    EXPECT_TRUE(litBox(readFrame()).empty());
}

TEST(Label, BitmapFontLabelDrawsInsideItsBoxAndScalesWithItsFontSize) {
    Label* label = Label::createWithBMFont(kFnt, "10", TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    RefPtr<Label> hold(label);
    EXPECT_EQ(label->getLabelType(), Label::Type::BMFONT);
    const float own = label->getBMFontSize();
    EXPECT_GT(own, 0.0f);

    // Two sizes in the ratio 2 : 1 must give layouts in the same ratio, within one unit.
    label->setBMFontSize(71.4f);
    const Size big = label->getContentSize();
    label->setBMFontSize(71.4f / 2);
    const Size half = label->getContentSize();
    EXPECT_NEAR(half.width * 2, big.width, 1.0f);
    EXPECT_NEAR(half.height * 2, big.height, 1.0f);
    EXPECT_FLOAT_EQ(label->getBMFontSize(), 35.7f);
    // A number at the tile size fits a 128 x 128 tile.
    EXPECT_LT(big.width, 128.0f);
    EXPECT_LT(big.height, 128.0f);

    label->setBMFontSize(67.4f);
    label->setPosition(128, 64);
    expectTextOnlyInside(label, 400);

    // The number colour the game uses tints the white glyphs to that grey.
    label->setColor(Color3B(52, 52, 52));
    drawFrame(label);
    const Frame frame = readFrame();
    int grey = 0;
    for (const Color4B& c : frame.pixels) {
        // White glyph pixels times the tint give at most 52, and partly covered ones over black
        // give less.
        ASSERT_LE(c.r, 52);
        ASSERT_EQ(c.r, c.g);
        ASSERT_EQ(c.g, c.b);
        // Counts fully covered pixels, allowing one step of rounding below 52.
        grey += c.r >= 51;
    }
    EXPECT_GT(grey, 200);
}

TEST(Label, StringDimensionsAndAlignmentChangeTheLayout) {
    Label* label = Label::createWithTTF("ab", kTTF, 20);
    ASSERT_NE(label, nullptr);
    RefPtr<Label> hold(label);
    // The natural size of "ab" serves as the measure for the rest of the test, so the expectations
    // don't depend on exact font metrics.
    const float oneLine = label->getContentSize().height;
    const float twoLetters = label->getContentSize().width;

    label->setString("ab\nab");
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_NEAR(label->getContentSize().height, 2 * oneLine, 0.01f);

    label->setString("ab ab ab");
    label->setDimensions(twoLetters * 2.5f, 0);  // room for two words a line
    EXPECT_EQ(label->getStringNumLines(), 2);
    // With a width set, the content takes that width even though both lines are narrower; the
    // height of 0 lets it grow with the lines.
    EXPECT_FLOAT_EQ(label->getContentSize().width, twoLetters * 2.5f);

    label->setString("ab");
    label->setDimensions(200, 100);
    EXPECT_EQ(label->getContentSize(), Size(200, 100));
    float left = label->getQuads().front().bl.position.x;
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    // Moving from left to right shifts the text by 200 minus its own width, which exceeds 150 as
    // long as "ab" is narrower than 50.
    EXPECT_GT(label->getQuads().front().bl.position.x, left + 150);
    // Quad positions grow upward from the bottom of the box, so text on the bottom line has its
    // top below one line height.
    EXPECT_LT(label->getQuads().front().tl.position.y, oneLine);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    left = label->getQuads().front().bl.position.x;
    // Centring leaves half the spare width on the left; the tolerance covers the blank space
    // beside the first letter.
    EXPECT_NEAR(left, (200 - twoLetters) / 2, 3.0f);

    // Placed on the surface, the aligned text lands in the box's bottom-right corner.
    label->setAlignment(TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    // With the anchor at the corner, the position is the box's bottom-left, so the box covers x
    // from 20 to 220 and y from 10 to 110.
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(20, 10);
    drawFrame(label);
    const Box box = litBox(readFrame());
    ASSERT_FALSE(box.empty());
    EXPECT_GT(box.x0, 20 + 150);
    EXPECT_LE(box.x1, 220);
    EXPECT_LT(box.y1, 10 + int(oneLine));

    label->setString("");
    // The box dimensions are still set, but an empty string makes no quads and the frame stays
    // black.
    EXPECT_TRUE(label->getQuads().empty());
    drawFrame(label);
    EXPECT_TRUE(litBox(readFrame()).empty());
}

TEST(Label, BitmapFontWrapsAtItsMaximumLineWidth) {
    Label* label = Label::createWithBMFont(kFnt, "12 34 56", TextHAlignment::LEFT, 0);
    ASSERT_NE(label, nullptr);
    RefPtr<Label> hold(label);
    label->setBMFontSize(36);
    // Measured after the size is set and before any limit, so it is the width of the whole text on
    // one line.
    const float full = label->getContentSize().width;
    // With equally wide digits, "12 34" takes at most two thirds of the full width: four digits
    // and a blank out of six digits and two blanks. Two groups therefore fit in 0.7 and the third
    // has to wrap.
    label->setMaxLineWidth(full * 0.7f);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_LE(label->getContentSize().width, full * 0.7f);
}

TEST(Label, IllFormedUtf8ShowsTheReplacementGlyph) {
    // The literal is split because a hex escape takes all the hex digits that follow, and "b" is
    // one: unsplit, it would read as \xFFb. The byte 0xFF never occurs in well-formed UTF-8.
    Label* bad = Label::createWithTTF("a\xFF" "b", kTTF, 24);
    // EF BF BD is the UTF-8 form of U+FFFD, so this label holds on purpose what the other one gets
    // by substitution.
    Label* good = Label::createWithTTF("a\xEF\xBF\xBD" "b", kTTF, 24);
    ASSERT_TRUE(bad && good);
    RefPtr<Label> h1(bad), h2(good);
    EXPECT_EQ(bad->getStringLength(), 3);
    ASSERT_EQ(bad->getQuads().size(), 3u);
    EXPECT_EQ(bad->getContentSize(), good->getContentSize());
    for (size_t i = 0; i < 3; ++i) {
        // Both labels use the same font and size and so the same atlas, which makes equal texture
        // coordinates mean the same glyph.
        EXPECT_EQ(bad->getQuads()[i].tl.texCoord, good->getQuads()[i].tl.texCoord);
    }
}

TEST(Label, AtlasesAreSharedPerFontAndSize) {
    Label* a = Label::createWithTTF("x", kTTF, 18);
    Label* b = Label::createWithTTF("y", kTTF, 18);
    Label* c = Label::createWithTTF("z", kTTF, 19);
    Label* d = Label::createWithBMFont(kFnt, "1");
    Label* e = Label::createWithBMFont(kFnt, "2");
    ASSERT_TRUE(a && b && c && d && e);
    RefPtr<Label> h[] = {a, b, c, d, e};
    EXPECT_EQ(a->getFontAtlas(), b->getFontAtlas());
    EXPECT_NE(a->getFontAtlas(), c->getFontAtlas());
    EXPECT_EQ(d->getFontAtlas(), e->getFontAtlas());
    // Glyphs added for one label reach the shared page texture before the other draws.
    a->setPosition(30, 30);
    drawFrame(a);
    // W and Q are new to the atlas after its page has already been drawn from, so the texture has
    // to be updated between the two frames.
    b->setString("yWQ");
    b->setPosition(100, 60);
    drawFrame(b);
    EXPECT_FALSE(litBox(readFrame()).empty());
}

TEST(Label, MissingOrBrokenFontsFailCreation) {
    EXPECT_EQ(Label::createWithTTF("x", "fonts/nope.ttf", 20), nullptr);
    // The font file is good in this and the next check; only the size, zero or too large, makes
    // creation fail.
    EXPECT_EQ(Label::createWithTTF("x", kTTF, 0), nullptr);
    EXPECT_EQ(Label::createWithTTF("x", kTTF, 5000), nullptr);
    EXPECT_EQ(Label::createWithBMFont("fonts/nope.fnt", "x"), nullptr);

    // The directory has to outlive the whole test, as broken.fnt is used again in the font change
    // near the end.
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("notafont.ttf"), std::string(2000, 'x'));
    EXPECT_EQ(Label::createWithTTF("x", dir.file("notafont.ttf"), 20), nullptr);
    testing_support::writeFile(dir.file("broken.fnt"), "common lineHeight=10 base=8 scaleW=16 scaleH=16\n");
    EXPECT_EQ(Label::createWithBMFont(dir.file("broken.fnt"), "x"), nullptr);
    // Well formed, but its page image is not there.
    testing_support::writeFile(dir.file("nopage.fnt"),
                               "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
                               "page id=0 file=\"missing.png\"\n"
                               "char id=65 x=0 y=0 width=4 height=4 xadvance=5\n");
    // Code 65 is 'A', so the file does define the requested letter and only the absent image can
    // cause the failure.
    EXPECT_EQ(Label::createWithBMFont(dir.file("nopage.fnt"), "A"), nullptr);

    // A failed font change keeps the label's font.
    Label* label = Label::createWithTTF("x", kTTF, 20);
    ASSERT_NE(label, nullptr);
    RefPtr<Label> hold(label);
    FontAtlas* atlas = label->getFontAtlas();
    EXPECT_FALSE(label->setTTFFont("fonts/nope.ttf", 20));
    EXPECT_FALSE(label->setBMFontFilePath(dir.file("broken.fnt")));
    EXPECT_EQ(label->getFontAtlas(), atlas);
    // The type is checked as well because the second failed change asked for the other kind of
    // font.
    EXPECT_EQ(label->getLabelType(), Label::Type::TTF);
}
