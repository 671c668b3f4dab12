/*
 * Renders sprites into off-screen textures and checks the pixels by reading them back as an Image,
 * by drawing the texture to the screen and by loading saved PNG files. Drawing goes between a
 * begin call and end(), either on its own or nested in a renderer frame, where the work waits for
 * that frame's drawing. Saving has two stages: the file is written, then a callback runs once the
 * engine thread queue is drained. The test blocks sit off centre, so a flipped image fails the
 * checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace testing_support;

namespace {

class RenderTextureTest : public ::testing::Test {
protected:
    RenderTextureTest() : renderer(*Director::getInstance()->getRenderer()) {}
    // Queued work runs before the pool is drained, while objects held only by the pool still
    // exist. The test's own locals are already gone by now, so a callback that refers to one must
    // have run earlier, inside the test body.
    ~RenderTextureTest() override {
        drainEngineThreadQueue();
        AutoreleasePool::instance().drain();
    }

    // A sprite of one colour covering the rectangle (bottom-left origin).
    Sprite* block(Color4B color, float x, float y, float w, float h) {
        // The texture is a single pixel, so the scale equals the size in units, and with the
        // anchor at (0, 0) the position is the bottom-left corner.
        Sprite* sprite = Sprite::createWithTexture(Texture2D::createWithImage(solidImage(1, 1, color)));
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(x, y));
        sprite->setScale(w, h);
        return sprite;
    }

    struct Saved {
        int calls = 0;
        std::string path;
        bool written = false;
    };
    // The callback keeps a reference to the record, which must outlive it: drain the queue before
    // the record leaves scope. Calls are counted so that a repeated report shows up as well as a
    // lost one.
    RenderTexture::SaveCallback recordInto(Saved& saved) {
        return [&saved](RenderTexture*, const std::string& path, bool written) {
            ++saved.calls;
            saved.path = path;
            saved.written = written;
        };
    }

    Renderer& renderer;
    TempDir dir;
};

TEST_F(RenderTextureTest, DrawsOutsideAFrameAtOnceAndStoresTheImageUpsideDown) {
    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(block(Color4B(255, 0, 0, 255), 0, 0, 8, 4));  // bottom left
    target->end();

    Image image;
    ASSERT_TRUE(target->newImage(&image));
    // The block covers y 0 to 4 from the bottom, which in a 16-row image counted from the top is
    // rows 12 to 15. Row 14 is therefore red and row 2 still has the white clear colour.
    EXPECT_EQ(image.pixelAt(2, 14), Color4B(255, 0, 0, 255));  // upright: bottom rows at the bottom
    EXPECT_EQ(image.pixelAt(2, 2), Color4B(255, 255, 255, 255));
    EXPECT_EQ(image.pixelAt(12, 14), Color4B(255, 255, 255, 255));

    // Drawn plainly (v = 0 at the top) the texture is upside down; its own sprite is upright.
    Sprite* plain = Sprite::createWithTexture(target->getTexture());
    plain->setAnchorPoint(Vec2(0, 0));
    // At scale 2 the plain sprite covers (0, 0) to (32, 32). The four red rows are at its top, y
    // 24 to 32, so (4, 28) is red and (4, 4) white.
    plain->setScale(2);
    target->setPosition(Vec2(48, 48));
    renderer.beginFrame(Color4F(0, 0, 0, 1), screenProjection());
    plain->visit(&renderer, Mat4(), 0);
    target->visit(&renderer, Mat4(), 0);
    renderer.endFrame();
    EXPECT_COLOR(readPixel(4, 28), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(4, 4), 255, 255, 255, 255);
    EXPECT_COLOR(readPixel(42, 42), 255, 0, 0, 255);  // the sprite's bottom-left quarter
    EXPECT_COLOR(readPixel(42, 54), 255, 255, 255, 255);

    // Begin without a clear keeps the content.
    target->begin();
    // This covers the top-right quarter, image rows 0 to 7 and columns 8 to 15. The earlier red
    // block stays outside it and shows whether the old content survived.
    target->visitNode(block(Color4B(0, 0, 255, 255), 8, 8, 8, 8));
    target->end();
    ASSERT_TRUE(target->newImage(&image, false));
    EXPECT_FALSE(image.hasAlpha());
    EXPECT_EQ(image.pixelAt(2, 14), Color4B(255, 0, 0, 255));
    EXPECT_EQ(image.pixelAt(12, 2), Color4B(0, 0, 255, 255));
}

TEST_F(RenderTextureTest, SavesUprightPNGsAndReportsOnTheEngineThread) {
    struct Case {
        const char* name;
        PixelFormat format;
        bool withAlpha;
        // Blending leaves premultiplied red, 255 x 128 / 255 = 128. Saving with alpha divides it
        // back to 255, while saving without alpha keeps the 128, as over black.
        Color4B expected;  // the half-transparent red block, as read back from the file
    };
    const Case cases[] = {
        {"RGBA target saved with alpha", PixelFormat::RGBA8888, true, {255, 0, 0, 128}},
        {"RGBA target saved as RGB", PixelFormat::RGBA8888, false, {128, 0, 0, 255}},
        {"RGB target", PixelFormat::RGB888, false, {128, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderTexture* target = RenderTexture::create(8, 8, c.format);
        ASSERT_NE(target, nullptr);
        target->beginWithClear(0, 0, 0, 0);
        target->visitNode(block(Color4B(255, 0, 0, 128), 0, 4, 4, 4));  // top left
        target->end();
        // Declared inside the loop, so the drain below must run in the same pass, before this
        // record is destroyed.
        Saved saved;
        std::string path = dir.file(std::string(c.name) + ".png");
        EXPECT_TRUE(target->saveToFile(path, c.withAlpha, recordInto(saved)));
        EXPECT_EQ(saved.calls, 0);  // not before the next engine step
        drainEngineThreadQueue();
        EXPECT_EQ(saved.calls, 1);
        EXPECT_TRUE(saved.written);
        EXPECT_EQ(saved.path, path);

        Image image;
        ASSERT_TRUE(image.initWithImageFile(path));
        EXPECT_EQ(image.hasAlpha(), c.withAlpha);
        Color4B got = image.pixelAt(1, 1);
        // Red may be off by one, because multiplying and dividing by alpha both round to whole
        // steps.
        EXPECT_NEAR(got.r, c.expected.r, 1);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.a, c.expected.a);
        EXPECT_EQ(image.pixelAt(6, 6), c.withAlpha ? Color4B(0, 0, 0, 0) : Color4B(0, 0, 0, 255));
    }
}

TEST_F(RenderTextureTest, InsideAFrameItDrawsInPlaceAndSavesAfterItsDrawing) {
    RenderTexture* target = RenderTexture::create(16, 16);
    target->setPosition(Vec2(32, 32));
    Sprite* onScreen = block(Color4B(0, 255, 0, 255), 0, 0, 8, 8);
    Saved saved;
    std::string path = dir.file("frame.png");

    renderer.beginFrame(Color4F(0, 0, 0, 1), screenProjection());
    // Visited before the target begins, so the green pixel checked later proves that switching to
    // the texture and back does not disturb screen drawing already queued.
    onScreen->visit(&renderer, Mat4(), 0);
    target->beginWithClear(0, 0, 1, 1);
    target->visitNode(block(Color4B(255, 255, 0, 255), 0, 0, 16, 16));
    target->end();
    // Inside a frame, true cannot mean that the file is written, as the next check finds none. The
    // result of the write comes with the callback.
    EXPECT_TRUE(target->saveToFile(path, true, recordInto(saved)));
    EXPECT_FALSE(testing_support::fileExists(path));  // waits for the frame's drawing
    target->visit(&renderer, Mat4(), 0);
    renderer.endFrame();

    EXPECT_TRUE(testing_support::fileExists(path));
    EXPECT_COLOR(readPixel(4, 4), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(32, 32), 255, 255, 0, 255);  // the texture was drawn before its use
    // The file exists after endFrame(), but its report still waits for the queue.
    EXPECT_EQ(saved.calls, 0);
    drainEngineThreadQueue();
    EXPECT_EQ(saved.calls, 1);
    Image image;
    ASSERT_TRUE(image.initWithImageFile(path));
    EXPECT_EQ(image.pixelAt(8, 8), Color4B(255, 255, 0, 255));
}

TEST_F(RenderTextureTest, AFailedSaveIsReported) {
    RenderTexture* target = RenderTexture::create(4, 4);
    target->clear(1, 0, 0, 1);
    Saved saved;
    // The path leads through directories that are not created here, so the write fails. The
    // callback must still come exactly once, so that a caller waiting for it is not left hanging.
    EXPECT_FALSE(target->saveToFile(dir.file("no/such/dir/x.png"), true, recordInto(saved)));
    drainEngineThreadQueue();
    EXPECT_EQ(saved.calls, 1);
    EXPECT_FALSE(saved.written);

    // A zero width and the A8 format are refused with a null result, not an unusable target.
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(4, 4, PixelFormat::A8), nullptr);
}

}  // namespace
