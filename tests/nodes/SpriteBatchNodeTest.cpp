#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/GLTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

using namespace engine;
using namespace testing_support;

namespace {

// 4 x 2 texture: red, green, blue, white across the top row; the bottom row black.
Color4B strip(int x, int y) {
    static const Color4B colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return y == 0 ? colors[x] : Color4B(0, 0, 0, 255);
}

class SpriteBatchNodeTest : public ::testing::Test {
protected:
    SpriteBatchNodeTest() {
        Texture2D* texture = Texture2D::createWithImage(makeImage(4, 2, strip));
        texture->setAliasTexParameters();
        batch = SpriteBatchNode::createWithTexture(texture, 16);
        batch->retain();
    }
    ~SpriteBatchNodeTest() override {
        batch->release();
        AutoreleasePool::instance().drain();
    }

    void drawFrame() {
        drawNodeFrame(renderer, batch, kWidth, kHeight, Color4F(0, 0, 0, 1));
    }

    // A sprite of one texel of the top row, 8 x 8 pixels on screen, centred at (x, y).
    BatchSprite* tile(int texel, float x, float y) {
        BatchSprite* sprite = batch->addSprite(Rect(float(texel), 0, 1, 1));
        sprite->setPosition(Vec2(x, y));
        sprite->setScale(8);
        return sprite;
    }

    Renderer renderer;
    SpriteBatchNode* batch = nullptr;
};

TEST_F(SpriteBatchNodeTest, DrawsEverySpriteInOneCallWithItsOwnProperties) {
    EXPECT_LE(sizeof(BatchSprite), 64u);
    tile(0, 8, 8);
    BatchSprite* tinted = tile(3, 24, 8);
    tinted->setColor(Color3B(0, 255, 255));
    BatchSprite* faded = tile(3, 40, 8);
    faded->setOpacity(128);
    BatchSprite* hidden = tile(1, 56, 8);
    hidden->setVisible(false);
    BatchSprite* wide = tile(2, 16, 40);
    wide->setScale(16, 4);  // 16 x 4
    BatchSprite* turned = batch->addSprite(Rect(0, 0, 2, 1));  // red, green
    turned->setPosition(Vec2(48, 40));
    turned->setScale(8);
    turned->setRotation(90);  // clockwise: red on top, green below
    BatchSprite* flipped = batch->addSprite(Rect(0, 0, 2, 1));
    flipped->setPosition(Vec2(32, 56));
    flipped->setScale(4);
    flipped->setFlippedX(true);  // green, red
    BatchSprite* cornered = tile(1, 0, 24);
    cornered->setAnchorPoint(Vec2(0, 0));  // from (0, 24) to (8, 32)
    drawFrame();

    EXPECT_COLOR(readPixel(8, 8), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(24, 8), 0, 255, 255, 255);
    EXPECT_COLOR(readPixel(40, 8), 128, 128, 128, 255);
    EXPECT_COLOR(readPixel(56, 8), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(10, 41), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(22, 39), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(16, 44), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(48, 44), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(48, 36), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(30, 56), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(34, 56), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(4, 28), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(4, 20), 0, 0, 0, 255);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(renderer.lastFrameStats().vertices, (batch->getSlotCount() - 1) * 4);  // not the hidden one
    Rect box = turned->getBoundingBox();
    EXPECT_NEAR(box.minX(), 44, 1e-4);
    EXPECT_NEAR(box.minY(), 32, 1e-4);
    EXPECT_NEAR(box.size.width, 8, 1e-4);
    EXPECT_NEAR(box.size.height, 16, 1e-4);
}

TEST_F(SpriteBatchNodeTest, UploadsOnlyWhatChanged) {
    std::vector<BatchSprite*> sprites;
    for (int i = 0; i < 64; ++i) sprites.push_back(tile(i % 3, float(4 + (i % 8) * 8), float(4 + (i / 8) * 8)));
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 64u);  // the first draw builds the buffer
    EXPECT_GE(batch->getCapacity(), 64u);       // grown past the 16 it was made with

    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 0u);

    sprites[10]->setColor(Color3B(0, 0, 0));
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 1u);
    EXPECT_COLOR(readPixel(20, 12), 0, 0, 0, 255);

    sprites[3]->setVisible(false);
    sprites[60]->setPosition(Vec2(100, 100));
    sprites[61]->setOpacity(0);
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 3u);  // 3 alone, 60 and 61 in one range
    EXPECT_COLOR(readPixel(28, 4), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(36, 60), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(44, 60), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(60, 60), 255, 0, 0, 255);  // sprite 63 untouched

    // The batch's own opacity reaches the sprites through the tint, without any upload.
    batch->setCascadeOpacityEnabled(true);
    batch->setOpacity(128);
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 0u);
    EXPECT_COLOR(readPixel(60, 60), 128, 0, 0, 255);
    batch->setCascadeColorEnabled(true);
    batch->setColor(Color3B(0, 0, 0));
    drawFrame();
    EXPECT_COLOR(readPixel(60, 60), 0, 0, 0, 255);
    batch->setCascadeOpacityEnabled(false);
    batch->setCascadeColorEnabled(false);

    for (int i = 0; i < 40; ++i) sprites[size_t(i)]->setColor(Color3B(255, 255, 0));
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 40u);  // one range
    EXPECT_COLOR(readPixel(4, 4), 255, 0, 0, 255);  // texel red x yellow
    EXPECT_COLOR(readPixel(12, 4), 0, 255, 0, 255);
}

TEST_F(SpriteBatchNodeTest, ReusesRemovedSlotsAndKeepsHandlesWhileGrowing) {
    BatchSprite* first = tile(0, 8, 8);
    BatchSprite* second = tile(1, 24, 8);
    drawFrame();
    batch->removeSprite(second);
    EXPECT_EQ(batch->getSpriteCount(), 1u);
    EXPECT_EQ(batch->getSpriteAt(1), nullptr);
    drawFrame();
    EXPECT_COLOR(readPixel(24, 8), 0, 0, 0, 255);

    BatchSprite* reused = tile(2, 40, 8);
    EXPECT_EQ(reused->getIndex(), 1u);
    EXPECT_EQ(batch->getSlotCount(), 2u);
    // Thousands more: the first handles stay valid and the buffer grows.
    for (int i = 0; i < 5000; ++i) tile(3, -100, -100);
    first->setPosition(Vec2(8, 24));
    drawFrame();
    EXPECT_COLOR(readPixel(8, 24), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(8, 8), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(40, 8), 0, 0, 255, 255);
    EXPECT_EQ(batch->getSpriteAt(0), first);
    EXPECT_GE(batch->vertexBufferBytes(), 5002u * 64u);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);

    batch->removeAllSprites();
    drawFrame();
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 0u);
    EXPECT_COLOR(readPixel(8, 8), 0, 0, 0, 255);
}

TEST_F(SpriteBatchNodeTest, FollowsANewTextureSizeAndTakesACustomFragmentProgram) {
    tile(1, 8, 8);
    drawFrame();
    EXPECT_COLOR(readPixel(8, 8), 0, 255, 0, 255);
    // Twice as wide: texel 1 of the old rectangle now falls on the new image's second column.
    batch->getTexture()->initWithImage(makeImage(8, 2, [](int x, int) {
        return x == 1 ? Color4B(255, 0, 255, 255) : Color4B(0, 0, 0, 255);
    }));
    batch->getTexture()->setAliasTexParameters();
    drawFrame();
    EXPECT_EQ(batch->lastUploadedQuads(), 1u);
    EXPECT_COLOR(readPixel(8, 8), 255, 0, 255, 255);

    // The tile picture's colouring program: vertex colour towards white by the texel's red.
    const char* mix = R"(
        varying lowp vec4 v_color;
        varying mediump vec2 v_texCoord;
        uniform sampler2D u_texture;
        void main() { gl_FragColor = mix(v_color, vec4(1.0), texture2D(u_texture, v_texCoord).r); })";
    batch->setGLProgram(GLProgram::createWithSources(shaders::positionTextureColorVert, mix));
    BatchSprite* dark = tile(0, 24, 8);  // black texel: the vertex colour
    dark->setColor(Color3B(0, 0, 255));
    drawFrame();
    EXPECT_COLOR(readPixel(8, 8), 255, 255, 255, 255);  // red 1: white
    EXPECT_COLOR(readPixel(24, 8), 0, 0, 255, 255);
}

TEST(NodesWithoutContext, BuildAndVisitWithoutGLThenDrawOnceItIsThere) {
    glContext().releaseCurrent();
    Texture2D* texture = Texture2D::createWithImage(solidImage(2, 2, Color4B(0, 0, 255, 255)));
    ASSERT_NE(texture, nullptr);
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture, 4);
    batch->retain();
    BatchSprite* sprite = batch->addSprite();
    sprite->setPosition(Vec2(32, 32));
    sprite->setScale(8);
    ClippingNode* clip = ClippingNode::create(Sprite::createWithTexture(texture));
    clip->addChild(Sprite::createWithTexture(texture));
    batch->addChild(clip);
    {
        Renderer renderer;
        drawNodeFrame(renderer, batch, kWidth, kHeight, Color4F(0, 0, 0, 1));
        EXPECT_EQ(batch->lastUploadedQuads(), 0u);
    }
    ASSERT_TRUE(glContext().makeCurrent());
    Renderer renderer;
    drawNodeFrame(renderer, batch, kWidth, kHeight, Color4F(0, 0, 0, 1));
    EXPECT_EQ(batch->lastUploadedQuads(), 1u);
    // The texture was made without GL: it has no GL name, so the quad samples nothing, but it
    // is drawn where it belongs.
    EXPECT_EQ(texture->name(), 0u);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3u);  // the batch, the stencil, the clipped sprite
    batch->release();
    AutoreleasePool::instance().drain();
}

}  // namespace

// A 128 x 128 grid of one-unit sprites (16 slot pages), some hidden, drawn at twice its size and
// moved about, so that most of it lies off the 64 x 64 surface. What is drawn is what can show:
// every pixel matches the sprite under it, and only the sprites near the view reach GL. Sprites
// that start or stop showing rewrite their page's indices, or, drawn in any order, a quad's.
class BatchCullingTest : public SpriteBatchNodeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchCullingTest, DrawsOnlyTheSpritesThatCanShowAndLieInView) {
    const bool anyOrder = GetParam();
    batch->setDrawInAnyOrder(anyOrder);
    constexpr int kSide = 128;
    auto colourOf = [](int x, int y) { return Color3B(uint8_t(x * 2), uint8_t(y * 2), uint8_t(255 - x - y / 2)); };
    std::vector<BatchSprite*> sprites;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            BatchSprite* s = batch->addSprite(Rect(3, 0, 1, 1));  // the white texel
            s->setPosition(Vec2(x + 0.5f, y + 0.5f));
            s->setColor(colourOf(x, y));
            s->setVisible((x * 7 + y * 3) % 11 != 0);
            sprites.push_back(s);
        }
    batch->setScale(2);
    auto expectPixels = [&](const char* when) {
        drawFrame();
        const Vec2 at = batch->getPosition();
        int wrong = 0;
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px) {
                const int x = int(std::floor((px + 0.5f - at.x) / 2)), y = int(std::floor((py + 0.5f - at.y) / 2));
                Color4B want(0, 0, 0, 255);
                if (x >= 0 && y >= 0 && x < kSide && y < kSide && sprites[size_t(y * kSide + x)]->isVisible())
                    want = Color4B(colourOf(x, y), 255);
                if (!(readPixel(px, py) == want)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << when;
    };
    const auto selected = [&] { return batch->drawList().lastSelectedQuads(); };

    batch->setPosition(Vec2(-40, -30));
    expectPixels("first frame");
    // The 32 x 32 sprites in view, in the slot groups (64 slots: half a row) that reach them.
    EXPECT_GT(selected(), 32u * 32 * 9 / 10);
    EXPECT_LT(selected(), 32u * 2 * 64);
    drawFrame();
    EXPECT_EQ(batch->drawList().lastUploadedIndexBytes(), 0u);

    batch->setPosition(Vec2(-150, -170));
    expectPixels("moved");
    batch->setPosition(Vec2(40, 20));  // the grid's corner in view
    expectPixels("its corner");

    // Sprites that start or stop showing: their page's indices, or in any order a quad's each.
    sprites[size_t(5 * kSide + 5)]->setVisible(true);
    expectPixels("one shown");
    EXPECT_LE(batch->drawList().lastUploadedIndexBytes(), anyOrder ? 12u : size_t(BatchDrawList::kPageSlots) * 12);
    sprites[size_t(6 * kSide + 6)]->setVisible(false);
    sprites[size_t(7 * kSide + 8)]->setVisible(false);
    expectPixels("two hidden");
    EXPECT_LE(batch->drawList().lastUploadedIndexBytes(), anyOrder ? 24u : size_t(BatchDrawList::kPageSlots) * 12);
    for (int x = 0; x < 20; ++x) sprites[size_t(3 * kSide + x)]->setVisible(x % 3 == 0);
    expectPixels("a row changed");

    // Groups (half rows) that lose every quad, then gain one: each is tested against the view
    // again, alone when they are few, all of them when many gain quads at once.
    for (int y = 10; y < 14; ++y)
        for (int x = 0; x < kSide; ++x) sprites[size_t(y * kSide + x)]->setVisible(false);
    batch->setPosition(Vec2(38, 20));  // a new view: the empty groups are out of it
    expectPixels("rows hidden");
    for (int y = 10; y < 14; ++y) sprites[size_t(y * kSide + 2 + y % 2)]->setVisible(true);
    expectPixels("a sprite a row shown again");

    // All hidden: nothing reaches GL.
    for (BatchSprite* s : sprites) s->setVisible(false);
    drawFrame();
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 0u);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) sprites[size_t(y * kSide + x)]->setVisible((x + y) % 2 == 0);
    expectPixels("every group shown again");
}

INSTANTIATE_TEST_SUITE_P(Orders, BatchCullingTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "AnyOrder" : "SlotOrder"; });

// Drawn as a grid of cells, a batch of tiles shows what its quads show: whole-texture tiles of a
// 16 x 16 pattern, plain or mipmapped, some hidden, some faded, the batch tinted, at cells of a few pixels, of one and
// of less than one, then after sprites change while drawn so.
class BatchGridTest : public SpriteBatchNodeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BatchGridTest, DrawnAsAGridItShowsWhatItsQuadsShow) {
    const bool mipmapped = GetParam();
    Texture2D* pattern = Texture2D::createWithImage(makeImage(16, 16, [](int x, int y) {
        return Color4B(uint8_t(15 * x + 10), uint8_t(240 - 12 * y), uint8_t((x / 4 + y / 4) % 2 ? 255 : 90), 255);
    }));
    if (mipmapped) {
        // Sampled between levels at every scale but the largest: the grid reads the levels the
        // quads would.
        pattern->generateMipmap();
    } else {
        pattern->setAliasTexParameters();
    }
    RefPtr<SpriteBatchNode> tiles(SpriteBatchNode::createWithTexture(pattern, 16));
    constexpr int kColumns = 40, kRows = 30;
    std::vector<BatchSprite*> sprites;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            BatchSprite* s = tiles->addSprite();
            s->setPosition(Vec2(c * 8.0f + 4, r * 8.0f + 4));
            s->setScale(0.5f);  // the 16 x 16 texture over an 8-unit cell
            s->setColor(Color3B(uint8_t(255 - c * 5), uint8_t(r * 8), 200));
            if ((c + 2 * r) % 7 == 0) s->setVisible(false);
            if ((c * r) % 5 == 1) s->setOpacity(128);
            sprites.push_back(s);
        }
    tiles->setCascadeColorEnabled(true);
    tiles->setColor(Color3B(255, 200, 255));
    // Away from whole pixels, so that no pixel centre falls on a cell or texel edge (where the
    // rasteriser and the cell lookup could each pick a side).
    tiles->setPosition(Vec2(1.4142f, 2.7183f));
    SpriteBatchNode::GridDef grid;
    grid.columns = kColumns;
    grid.rows = kRows;
    grid.pitch = 8;
    auto frameWith = [&](float maxCellPixels) {
        grid.maxCellPixels = maxCellPixels;
        tiles->setGrid(grid);
        drawNodeFrame(renderer, tiles.get(), kWidth, kHeight, Color4F(0, 0, 0, 1));
        std::vector<Color4B> pixels;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) pixels.push_back(readPixel(x, y));
        return pixels;
    };
    auto expectSame = [&](const char* when) {
        const std::vector<Color4B> quads = frameWith(0);
        EXPECT_FALSE(tiles->wasDrawnAsGrid()) << when;
        const std::vector<Color4B> cells = frameWith(1000);
        EXPECT_TRUE(tiles->wasDrawnAsGrid()) << when;
        int different = 0;
        for (size_t i = 0; i < quads.size(); ++i) {
            const Color4B a = quads[i], b = cells[i];
            // Mipmapped, the grid reads a fixed copy of the levels the quads blend: a few steps off
            // where this pattern's levels change sharply.
            const int tolerance = mipmapped ? 8 : 1;
            if (std::abs(a.r - b.r) > tolerance || std::abs(a.g - b.g) > tolerance || std::abs(a.b - b.b) > tolerance) {
                ++different;
            }
        }
        EXPECT_EQ(different, 0) << when;
    };
    for (float scale : {0.8177f, 0.4377f, 0.1237f, 0.0613f}) {
        tiles->setScale(scale);
        expectSame(scale > 0.5f ? "cells of 6.5 pixels" : scale > 0.4f ? "of 3.5" : scale > 0.1f ? "of one" : "of half a pixel");
    }
    tiles->setScale(0.8177f);
    sprites[size_t(3 * kColumns + 2)]->setVisible(false);
    sprites[size_t(4 * kColumns + 1)]->setVisible(true);
    sprites[size_t(5 * kColumns + 6)]->setColor(Color3B(0, 255, 0));
    tiles->setOpacity(200);
    tiles->setCascadeOpacityEnabled(true);
    expectSame("after changes");
}

INSTANTIATE_TEST_SUITE_P(Textures, BatchGridTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Mipmapped" : "Plain"; });

// Emptied and filled again while it has both a vertex buffer and cells, a batch drawn as a grid
// shows only its new sprites.
TEST_F(SpriteBatchNodeTest, DrawnAsAGridAfterRemovingEverySpriteItShowsOnlyTheNewOnes) {
    Texture2D* white = Texture2D::createWithImage(makeImage(1, 1, [](int, int) { return Color4B(255, 255, 255, 255); }));
    RefPtr<SpriteBatchNode> tiles(SpriteBatchNode::createWithTexture(white, 64));
    SpriteBatchNode::GridDef grid;
    grid.columns = grid.rows = 8;
    grid.pitch = 8;
    grid.maxCellPixels = 1000;
    tiles->setGrid(grid);
    tiles->setScale(0.125f);  // a cell a pixel
    auto addTile = [&](int c, int r, Color3B colour) {
        BatchSprite* s = tiles->addSprite();
        s->setPosition(Vec2(c * 8.0f + 4, r * 8.0f + 4));
        s->setScale(8);
        s->setColor(colour);
        return s;
    };
    std::vector<BatchSprite*> red;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) red.push_back(addTile(c, r, Color3B(255, 0, 0)));
    for (size_t i = 1; i < red.size(); ++i) red[i]->setVisible(false);
    auto frame = [&] { drawNodeFrame(renderer, tiles.get(), kWidth, kHeight, Color4F(0, 0, 0, 1)); };
    frame();  // one tile: quads, and a vertex buffer
    EXPECT_FALSE(tiles->wasDrawnAsGrid());
    for (BatchSprite* s : red) s->setVisible(true);
    frame();  // every tile: a grid of cells
    EXPECT_TRUE(tiles->wasDrawnAsGrid());
    EXPECT_COLOR(readPixel(7, 7), 255, 0, 0, 255);

    tiles->removeAllSprites();
    for (int c = 0; c < 4; ++c) addTile(c, 0, Color3B(0, 255, 0));
    frame();
    EXPECT_TRUE(tiles->wasDrawnAsGrid());
    EXPECT_COLOR(readPixel(1, 0), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(7, 7), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(5, 0), 0, 0, 0, 255);
}
