// Circular thumbnails and image preloading, drawn and loaded with the real GL context.
#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "shell/FindTools.h"
#include "shell/ResourcePreload.h"
#include "support/GLTestSupport.h"

using namespace testing_support;
using engine::Color4B;

namespace {

Color4B red(int, int) { return Color4B(255, 0, 0, 255); }
// A disc of radius 10 in a 20 x 20 image, transparent around it.
Color4B disc(int x, int y) {
    const float dx = x + 0.5f - 10.0f, dy = y + 0.5f - 10.0f;
    return std::sqrt(dx * dx + dy * dy) <= 10.0f ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
}
// A 2-pixel blue frame around a transparent middle, 20 x 20.
Color4B frame(int x, int y) {
    const bool edge = x < 2 || y < 2 || x >= 18 || y >= 18;
    return edge ? Color4B(0, 0, 255, 255) : Color4B(0, 0, 0, 0);
}

class ThumbnailTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        files->setAssetsPath(assets.path());
        ASSERT_TRUE(makeImage(40, 40, red).saveToFile(assets.file("pic.png")));
        ASSERT_TRUE(makeImage(20, 20, disc).saveToFile(assets.file("stencil.png")));
        ASSERT_TRUE(makeImage(20, 20, frame).saveToFile(assets.file("ring.png")));
        writeFile(assets.file("junk.png"), "not an image");
    }
    void TearDown() override {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::AutoreleasePool::instance().drain();
    }
    // Draws the node centred on the 64 x 64 surface.
    void drawCentred(engine::Node* node) {
        node->setPosition(engine::Vec2(32, 32));
        drawNodeFrame(renderer, node, kWidth, kHeight, engine::Color4F(0, 0, 0, 1));
    }

    TempDir assets;
    engine::Renderer renderer;
};

}  // namespace

TEST_F(ThumbnailTest, ThePictureIsCutToTheStencilAndScaledToItsWidth) {
    engine::Node* holder = FindTools::setCircleImg("pic.png", "stencil.png", "");
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    auto* clip = dynamic_cast<engine::ClippingNode*>(holder->getChildren()[0]);
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.0f);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(clip->getChildren()[0]->getScaleX(), 0.5f);

    drawCentred(holder);
    EXPECT_COLOR(readPixel(32, 32), 255, 0, 0, 255);  // middle of the disc
    EXPECT_COLOR(readPixel(23, 23), 0, 0, 0, 255);    // corner of the 20 x 20 square, off the disc
    EXPECT_COLOR(readPixel(14, 32), 0, 0, 0, 255);    // where the unscaled picture would reach
}

TEST_F(ThumbnailTest, TheOverlayLiesAboveTheClippedPicture) {
    engine::Node* holder = FindTools::setCircleImg("pic.png", "stencil.png", "ring.png");
    ASSERT_EQ(holder->getChildrenCount(), 2u);
    EXPECT_NE(dynamic_cast<engine::ClippingNode*>(holder->getChildren()[0]), nullptr);
    drawCentred(holder);
    EXPECT_COLOR(readPixel(32, 32), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(32, 22), 0, 0, 255, 255);  // the frame's bottom edge
    EXPECT_COLOR(readPixel(23, 23), 0, 0, 255, 255);  // the frame's corner, drawn unclipped
}

TEST_F(ThumbnailTest, MissingFilesTakeTheQuietPaths) {
    // No image, or one that does not decode: the empty holder.
    for (const char* image : {"none.png", "junk.png"}) {
        engine::Node* holder = FindTools::setCircleImg(image, "stencil.png", "ring.png");
        ASSERT_NE(holder, nullptr) << image;
        EXPECT_EQ(holder->getChildrenCount(), 0u) << image;
    }
    // No overlay file: nothing added for it.
    EXPECT_EQ(FindTools::setCircleImg("pic.png", "stencil.png", "none.png")->getChildrenCount(), 1u);
    // No stencil: the picture unclipped at its own size.
    engine::Node* plain = FindTools::setCircleImg("pic.png", "none.png", "");
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::ClippingNode*>(plain->getChildren()[0]), nullptr);
    drawCentred(plain);
    EXPECT_COLOR(readPixel(14, 32), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(8, 32), 0, 0, 0, 255);
}

TEST_F(ThumbnailTest, ImagePreloadsFillTheTextureCache) {
    FrameLoader::resetPreloaders();
    ResourceManager* manager = ResourceManager::getInstance();
    manager->lists.assign(kFrameLoaderTypeCount, {});
    manager->lists[kFrameLoaderTypePng] = {"pic.png", "missing.png"};
    manager->lists[kFrameLoaderTypeJpg] = {"ring.png"};
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    cache->removeAllTextures();

    int completed = 0;
    LoadResourceProcessor::start([&] { ++completed; }, nullptr);
    for (int f = 0; f < 3; ++f) engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(cache->textureCount(), 2u);  // the missing file is passed over
    EXPECT_NE(cache->getTextureForKey(engine::TextureCache::fullPathForKey("pic.png")), nullptr);
    EXPECT_NE(cache->getTextureForKey(engine::TextureCache::fullPathForKey("ring.png")), nullptr);
    manager->lists.clear();
}
