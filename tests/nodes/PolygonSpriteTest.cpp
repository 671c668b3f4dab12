// The polygon sprite: draws its image through the traced triangles, with the plain sprite's
// placement, texture coordinates and colour; its triangles read back in its own space.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/nodes/PolygonSprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"

using namespace engine;
using namespace testing_support;

namespace {

// 16 x 16: a frame 4 pixels wide around a clear 8 x 8 hole; red in the top half, blue below.
Color4B frame(int x, int y) {
    if (x >= 4 && x < 12 && y >= 4 && y < 12) return Color4B(0, 0, 0, 0);
    return y < 8 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255);
}

class PolygonSpriteTest : public ::testing::Test {
protected:
    PolygonSpriteTest() {
        makeImage(16, 16, frame).saveToFile(dir.file("frame.png"));
        solidImage(8, 8, Color4B(0, 0, 0, 0)).saveToFile(dir.file("clear.png"));
        root = Node::create();
        root->retain();
    }
    ~PolygonSpriteTest() override {
        root->release();
        TextureCache::getInstance()->removeAllTextures();
        AutoreleasePool::instance().drain();
    }

    void drawFrame() { drawNodeFrame(renderer, root, kWidth, kHeight, Color4F(0, 0, 0, 1)); }

    TempDir dir;
    Renderer renderer;
    Node* root = nullptr;
};

TEST_F(PolygonSpriteTest, DrawsOnlyItsTrianglesWhereTheImageShows) {
    PolygonSprite* sprite = PolygonSprite::create(dir.file("frame.png"), OutlineTraceDef{2.0f, 0.05f});
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    EXPECT_EQ(sprite->getContentSize(), Size(16, 16));
    sprite->setPosition(Vec2(32, 32));
    sprite->setScale(2);  // 32 x 32 from (16, 16) to (48, 48)
    root->addChild(sprite);

    // The outline grows by the 2 pixels of epsilon: the hole shrinks to 4 x 4.
    const TracedOutline& shape = sprite->getOutline();
    EXPECT_DOUBLE_EQ(shape.area(), 16 * 16 - 4 * 4);
    drawFrame();
    // Only the triangles' vertices went to the renderer, in one draw call.
    size_t vertices = 0;
    for (size_t t = 0; t < shape.triangleCount(); ++t) vertices += 3;
    EXPECT_EQ(renderer.lastFrameStats().vertices, vertices);
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);

    EXPECT_COLOR(readPixel(20, 44), 255, 0, 0, 255);  // top of the frame: the image's top rows
    EXPECT_COLOR(readPixel(20, 20), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(32, 32), 0, 0, 0, 255);    // the hole
    EXPECT_COLOR(readPixel(8, 8), 0, 0, 0, 255);      // outside

    // The bounding box is the whole image, the triangles stay in the sprite's own space.
    const Rect box = sprite->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(16, 16));
    EXPECT_EQ(box.size, Size(32, 32));
    for (Vec2 v : shape.vertices) EXPECT_TRUE(v.x >= 0 && v.x <= 16 && v.y >= 0 && v.y <= 16);
}

TEST_F(PolygonSpriteTest, TakesTheDisplayedColourAndOpacity) {
    PolygonSprite* sprite = PolygonSprite::create(dir.file("frame.png"));
    ASSERT_NE(sprite, nullptr);
    sprite->getTexture()->setAliasTexParameters();
    sprite->setPosition(Vec2(32, 32));
    sprite->setScale(2);
    sprite->setOpacity(128);
    root->addChild(sprite);
    drawFrame();
    EXPECT_COLOR(readPixel(20, 44), 128, 0, 0, 255);
}

TEST_F(PolygonSpriteTest, AClearImageDrawsNothingAndAMissingOneMakesNoSprite) {
    PolygonSprite* clear = PolygonSprite::create(dir.file("clear.png"));
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->getOutline().empty());
    clear->setPosition(Vec2(32, 32));
    root->addChild(clear);
    drawFrame();
    EXPECT_EQ(renderer.lastFrameStats().vertices, 0u);

    EXPECT_EQ(PolygonSprite::create(dir.file("missing.png")), nullptr);
    EXPECT_EQ(PolygonSprite::createWithOutline(nullptr, TracedOutline()), nullptr);
}

TEST_F(PolygonSpriteTest, OutlinesBeyondSixteenBitIndicesAreDrawnInPieces) {
    // A checkerboard of 300 x 300 pixels that touch only at corners: 45,000 squares, 270,000
    // vertices when nothing is simplified.
    Image board = makeImage(300, 300, [](int x, int y) {
        return (x + y) % 2 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
    });
    TracedOutline outline = traceOutline(board, OutlineTraceDef{0.0f, 0.05f});
    ASSERT_GT(outline.vertices.size(), 65536u * 3);
    const double area = outline.area();
    Texture2D* texture = TextureCache::getInstance()->addImage(board, "board");
    PolygonSprite* sprite = PolygonSprite::createWithOutline(texture, std::move(outline));
    ASSERT_NE(sprite, nullptr);
    EXPECT_DOUBLE_EQ(sprite->getOutline().area(), area);
    sprite->setPosition(Vec2(32, 32));
    root->addChild(sprite);
    drawFrame();
    EXPECT_EQ(renderer.lastFrameStats().vertices, sprite->getOutline().triangleCount() * 3);
}

}  // namespace
