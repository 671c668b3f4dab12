/*
 * Draws sprites cut from a small four-colour image and checks screen pixels for placement,
 * flipping, tinting and texture changes. The fixture writes the image to a temporary file, and
 * each test loads it, hangs its sprites under one root node and draws that root as a whole frame.
 * Image rows count from the top while screen pixels count from the bottom, so the red top-left
 * block appears at the higher y.
 */
#include <gtest/gtest.h>

#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace testing_support;

namespace {

// 4 x 4 image in 2 x 2 blocks: red top left, green top right, blue bottom left, white bottom right.
Color4B blocks(int x, int y) {
    static const Color4B colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // Integer division turns a pixel into its block: (3, 1) gives 0 x 2 + 1 = 1, green, and (1, 2)
    // gives 1 x 2 + 0 = 2, blue.
    return colors[(y / 2) * 2 + x / 2];
}

class SpriteTest : public ::testing::Test {
protected:
    SpriteTest() {
        makeImage(4, 4, blocks).saveToFile(dir.file("blocks.png"));
        root = Node::create();
        // Keeps the root alive should the autorelease pool be drained during a test; the
        // destructor gives this reference back.
        root->retain();
    }
    // The root lets go of its sprites first, then the cache of its textures, and the drain frees
    // what only the pool still holds. The renderer is a member, so it outlives all three steps.
    ~SpriteTest() override {
        root->release();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::instance().drain();
    }

    void drawFrame() {
        drawNodeFrame(renderer, root, kWidth, kHeight, Color4F(0, 0, 0, 1));
    }

    Sprite* add(Sprite* sprite, Vec2 position, float scale = 1) {
        // Nearest sampling keeps the enlarged blocks free of blended edges, so exact colours can
        // be expected. The setting belongs to the texture and so affects other sprites that share
        // it. The sprite must not be null.
        sprite->getTexture()->setAliasTexParameters();
        sprite->setPosition(position);
        sprite->setScale(scale);
        root->addChild(sprite);
        return sprite;
    }

    TempDir dir;
    Renderer renderer;
    Node* root = nullptr;
};

TEST_F(SpriteTest, DrawsTheWholeTextureOrARectangleAroundItsAnchor) {
    Sprite* whole = Sprite::create(dir.file("blocks.png"));
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->getContentSize(), Size(4, 4));
    add(whole, Vec2(16, 16), 4);  // 16 x 16 centred on (16, 16)
    // The rectangle is in image pixels from the top left, so this is the green block. At scale 4
    // it covers 44 to 52 on both axes: 45 and 51 are inside, 53 is outside.
    Sprite* part = Sprite::create(dir.file("blocks.png"), Rect(2, 0, 2, 2));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), Size(2, 2));
    add(part, Vec2(48, 48), 4);
    drawFrame();

    EXPECT_COLOR(readPixel(10, 22), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(22, 22), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(10, 10), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(22, 10), 255, 255, 255, 255);
    EXPECT_COLOR(readPixel(6, 16), 0, 0, 0, 255);  // outside the 16 x 16 square
    EXPECT_COLOR(readPixel(45, 45), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(51, 51), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(53, 48), 0, 0, 0, 255);
    // Same texture, program and blend: one draw call for both sprites.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);

    EXPECT_EQ(Sprite::create(dir.file("missing.png")), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(SpriteTest, FlipsAndTintsWithPremultipliedOpacity) {
    Sprite* flipped = add(Sprite::create(dir.file("blocks.png")), Vec2(16, 16), 4);
    flipped->setFlippedX(true);
    flipped->setFlippedY(true);
    Sprite* tinted = add(Sprite::create(dir.file("blocks.png"), Rect(2, 2, 2, 2)), Vec2(48, 48), 4);
    tinted->setColor(Color3B(255, 0, 255));
    // Opacity scales the colour before blending: 255 x 128 / 255 = 128 for red and blue. The
    // opaque black background keeps the final alpha at 255.
    tinted->setOpacity(128);  // white block: (255, 0, 255) at half opacity over black
    drawFrame();
    EXPECT_COLOR(readPixel(10, 22), 255, 255, 255, 255);  // bottom right block now at top left
    EXPECT_COLOR(readPixel(22, 10), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(48, 48), 128, 0, 128, 255);

    // With only the horizontal flip left, the top-left corner shows the image's top-right block,
    // green.
    flipped->setFlippedY(false);
    drawFrame();
    EXPECT_COLOR(readPixel(10, 22), 0, 255, 0, 255);
}

TEST_F(SpriteTest, FollowsItsTextureWhenItIsReinitialised) {
    Texture2D* texture = TextureCache::getInstance()->addImage(dir.file("blocks.png"));
    Sprite* sprite = add(Sprite::createWithTexture(texture, Rect(0, 0, 2, 2)), Vec2(32, 32), 8);
    drawFrame();
    EXPECT_COLOR(readPixel(32, 32), 255, 0, 0, 255);
    // An 8 x 8 image whose top-left 2 x 2 pixels are yellow: the sprite's rectangle now covers
    // them only, so its coordinates must follow the new size.
    texture->initWithImage(makeImage(8, 8, [](int x, int y) {
        return x < 2 && y < 2 ? Color4B(255, 255, 0, 255) : Color4B(0, 0, 255, 255);
    }));
    texture->setAliasTexParameters();
    drawFrame();
    EXPECT_COLOR(readPixel(26, 38), 255, 255, 0, 255);
    // This pixel catches stale coordinates. They would still span half the texture, now 4 x 4
    // pixels, and the sprite's lower right corner would sample blue.
    EXPECT_COLOR(readPixel(38, 26), 255, 255, 0, 255);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 2));
}

}  // namespace
