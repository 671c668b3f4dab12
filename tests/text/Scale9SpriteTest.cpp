#include <gtest/gtest.h>

#include "TextGL.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"

using namespace engine;
using namespace texttest;

namespace {

// 12 x 12: 4 x 4 corners red (top-left), green (top-right), blue (bottom-left), white
// (bottom-right); edges grey; centre yellow.
Image panelImage() {
    return testing_support::makeImage(12, 12, [](int x, int y) {
        const int col = x < 4 ? 0 : x < 8 ? 1 : 2;
        const int row = y < 4 ? 0 : y < 8 ? 1 : 2;
        if (row == 0 && col == 0) return Color4B(255, 0, 0, 255);
        if (row == 0 && col == 2) return Color4B(0, 255, 0, 255);
        if (row == 2 && col == 0) return Color4B(0, 0, 255, 255);
        if (row == 2 && col == 2) return Color4B(255, 255, 255, 255);
        if (row == 1 && col == 1) return Color4B(255, 255, 0, 255);
        return Color4B(128, 128, 128, 255);
    });
}

bool is(Color4B c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// Whether the rectangle [x0, x1) x [y0, y1) of the frame is all one colour.
bool filled(const Frame& f, int x0, int y0, int x1, int y1, int r, int g, int b) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (!is(f.at(x, y), r, g, b)) return false;
    return true;
}

// A 9-slice sprite of all of the panel image (a texture with nearest filtering) with its corners
// as the insets, held by `hold`.
void makePanel(RefPtr<Scale9Sprite>& hold) {
    Texture2D* texture = Texture2D::createWithImage(panelImage());
    ASSERT_NE(texture, nullptr);
    texture->setAliasTexParameters();
    Scale9Sprite* panel = Scale9Sprite::createWithTexture(texture, Rect(), Rect(4, 4, 4, 4));
    ASSERT_NE(panel, nullptr);
    hold = panel;
}

}  // namespace

TEST(Scale9Sprite, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    RefPtr<Scale9Sprite> hold;
    ASSERT_NO_FATAL_FAILURE(makePanel(hold));
    Scale9Sprite* panel = hold.get();
    EXPECT_EQ(panel->getOriginalSize(), Size(12, 12));
    EXPECT_EQ(panel->getInsetRight(), 4);
    EXPECT_EQ(panel->getInsetBottom(), 4);
    panel->setPreferredSize(Size(60, 40));
    EXPECT_EQ(panel->getContentSize(), Size(60, 40));
    EXPECT_EQ(panel->getQuads().size(), 9u);
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(10, 10);
    drawFrame(panel);
    const Frame f = readFrame();
    // Surface y grows upward: the image's top row is at the panel's top.
    EXPECT_TRUE(filled(f, 10, 46, 14, 50, 255, 0, 0));      // top-left 4 x 4
    EXPECT_TRUE(filled(f, 66, 46, 70, 50, 0, 255, 0));      // top-right
    EXPECT_TRUE(filled(f, 10, 10, 14, 14, 0, 0, 255));      // bottom-left
    EXPECT_TRUE(filled(f, 66, 10, 70, 14, 255, 255, 255));  // bottom-right
    EXPECT_TRUE(filled(f, 14, 46, 66, 50, 128, 128, 128));  // top edge stretched
    EXPECT_TRUE(filled(f, 10, 14, 14, 46, 128, 128, 128));  // left edge stretched
    EXPECT_TRUE(filled(f, 14, 14, 66, 46, 255, 255, 0));    // centre
    EXPECT_TRUE(is(f.at(9, 30), 0, 0, 0));
    EXPECT_TRUE(is(f.at(70, 30), 0, 0, 0));
    EXPECT_TRUE(is(f.at(40, 50), 0, 0, 0));
    EXPECT_EQ(renderer().lastFrameStats().drawCalls, 1u);
}

TEST(Scale9Sprite, SmallerThanItsCornersShrinksThemInProportion) {
    RefPtr<Scale9Sprite> hold;
    ASSERT_NO_FATAL_FAILURE(makePanel(hold));
    Scale9Sprite* panel = hold.get();
    panel->setContentSize(Size(6, 20));  // too narrow for two 4-wide corners
    EXPECT_EQ(panel->getQuads().size(), 6u);  // the middle column is gone
    panel->setAnchorPoint(Vec2(0, 0));
    panel->setPosition(0, 0);
    drawFrame(panel);
    const Frame f = readFrame();
    EXPECT_TRUE(filled(f, 0, 16, 3, 20, 255, 0, 0));
    EXPECT_TRUE(filled(f, 3, 16, 6, 20, 0, 255, 0));
    EXPECT_TRUE(is(f.at(6, 18), 0, 0, 0));
}

TEST(Scale9Sprite, DefaultInsetsColourAndLoadingFromFiles) {
    testing_support::TempDir dir;
    ASSERT_TRUE(panelImage().saveToFile(dir.file("panel.png")));
    Scale9Sprite* panel = Scale9Sprite::create(dir.file("panel.png"));
    ASSERT_NE(panel, nullptr);
    RefPtr<Scale9Sprite> hold(panel);
    EXPECT_EQ(panel->getCapInsets(), Rect(4, 4, 4, 4));  // the middle third
    // A sub-rectangle of the texture: its own insets, clipped into it.
    Scale9Sprite* part = Scale9Sprite::create(dir.file("panel.png"), Rect(4, 4, 8, 8), Rect(2, 2, 100, 100));
    ASSERT_NE(part, nullptr);
    RefPtr<Scale9Sprite> hold2(part);
    EXPECT_EQ(part->getOriginalSize(), Size(8, 8));
    EXPECT_EQ(part->getCapInsets(), Rect(2, 2, 6, 6));

    panel->getTexture()->setAliasTexParameters();
    panel->setPreferredSize(Size(30, 30));
    panel->setPosition(50, 50);
    panel->setColor(Color3B(255, 0, 0));
    panel->setOpacity(128);
    drawFrame(panel);
    const Color4B centre = readFrame().at(50, 50);
    EXPECT_NEAR(centre.r, 128, 1);  // yellow x red at half opacity over black
    EXPECT_EQ(centre.g, 0);

    EXPECT_EQ(Scale9Sprite::create(dir.file("missing.png")), nullptr);
    testing_support::writeFile(dir.file("broken.png"), "\x89PNG\r\n\x1a\nnot really");
    EXPECT_EQ(Scale9Sprite::create(dir.file("broken.png")), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithTexture(nullptr), nullptr);
}
