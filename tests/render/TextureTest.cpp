/*
 * Draws textures through a Renderer over a black frame and compares pixels read back with expected
 * colours, then checks how TextureCache shares and drops them. The base fixture owns the renderer
 * and a helper that draws one quad. The cache fixture builds on it and adds image files in a
 * temporary folder. Textures are created autoreleased, so a test holds a plain pointer that stays
 * good until the pool is drained, unless the cache or a retain keeps it longer. The cache and the
 * pool outlive a single test, so the fixtures empty them at teardown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/GLTestSupport.h"
#include "support/TempDir.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace testing_support;

namespace {

class TextureTest : public ::testing::Test {
protected:
    // A destructor body runs before the members are destroyed, so textures and program states left
    // in the pool are released while the renderer still exists.
    ~TextureTest() override { AutoreleasePool::instance().drain(); }

    // Draws the texture over the 32 x 32 square at the bottom left with the named program.
    void draw(Texture2D* texture, const char* programName = ProgramName::PositionTextureColor) {
        // The state is autoreleased like the textures, so repeated draws in one test add to the
        // pool until it is drained.
        GLProgramState* state = GLProgramState::createWithProgramName(programName);
        Quad q = makeQuad(0, 0, 32, 32);
        renderer.beginFrame(Color4F(0, 0, 0, 1), screenProjection());
        renderer.addQuads(DrawState{texture, state, BlendFunc::premultiplied()}, &q, 1, Mat4());
        // The frame must be ended before readPixel is called, since the quads are handed over in a
        // batch between beginFrame and endFrame.
        renderer.endFrame();
    }

    Renderer renderer;
};

TEST_F(TextureTest, FormatsSampleAsTheirChannelsSay) {
    struct Case {
        const char* name;
        PixelFormat format;
        std::vector<uint8_t> texel;
        const char* program;
        Color4B expected;
    };
    // Each case fills a single texel, so filtering cannot change the sampled value. An A8 texel
    // has no colour channels and samples as black with alpha: the plain program adds nothing to
    // the black frame, while the label program turns 128 into grey 128. In both, premultiplied
    // blending brings alpha back to 255, as 128 plus the 127 left of the opaque background.
    const Case cases[] = {
        {"RGBA8888", PixelFormat::RGBA8888, {10, 20, 30, 255}, ProgramName::PositionTextureColor, {10, 20, 30, 255}},
        {"RGB888", PixelFormat::RGB888, {10, 20, 30}, ProgramName::PositionTextureColor, {10, 20, 30, 255}},
        {"I8", PixelFormat::I8, {77}, ProgramName::PositionTextureColor, {77, 77, 77, 255}},
        // A glyph's alpha times the (white) vertex colour, over black.
        {"A8 label", PixelFormat::A8, {128}, ProgramName::LabelTextureColor, {128, 128, 128, 255}},
        {"A8 plain", PixelFormat::A8, {128}, ProgramName::PositionTextureColor, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = Texture2D::createWithData(c.texel.data(), c.format, 1, 1);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getPixelFormat(), c.format);
        draw(texture, c.program);
        EXPECT_COLOR(readPixel(16, 16), c.expected.r, c.expected.g, c.expected.b, c.expected.a);
    }
    // Creation reports unusable input with null: a width of zero, a width beyond what a texture
    // can have, and an empty image.
    EXPECT_EQ(Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, 0, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, 100000, 4), nullptr);
    EXPECT_EQ(Texture2D::createWithImage(Image()), nullptr);
}

TEST_F(TextureTest, ReinitialisingKeepsTheNameAndShowsTheNewImage) {
    Texture2D* texture = Texture2D::createWithImage(solidImage(2, 2, Color4B(255, 0, 0, 255)));
    unsigned name = texture->name();
    uint32_t generation = texture->generation();
    ASSERT_TRUE(texture->initWithImage(solidImage(8, 4, Color4B(0, 255, 0, 255))));
    EXPECT_EQ(texture->name(), name);
    // As the name stays the same across a new image, the generation is what tells the new contents
    // from the old.
    EXPECT_NE(texture->generation(), generation);
    EXPECT_EQ(texture->getContentSize(), Size(8, 4));
    EXPECT_EQ(texture->pixelsWide(), 8);
    draw(texture);
    EXPECT_COLOR(readPixel(16, 16), 0, 255, 0, 255);
}

Color4B redBlue(int x, int) { return x == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); }

// Two texels over 32 pixels take 16 pixels each, so the edge lies between pixels 15 and 16. The
// centre of pixel 16 is at 16.5 / 32 * 2 = 1.03 texels, which linear filtering turns into about
// 47% red and 53% blue. Nearest sampling gives pure red at 15 and pure blue at 16.
TEST_F(TextureTest, AliasedSamplingKeepsTexelsAntiAliasedBlendsThem) {
    Texture2D* texture = Texture2D::createWithImage(makeImage(2, 1, redBlue));
    EXPECT_TRUE(texture->isAntiAliased());
    draw(texture);
    Color4B middle = readPixel(16, 16);
    EXPECT_TRUE(middle.r > 60 && middle.r < 200 && middle.b > 60 && middle.b < 200);
    texture->setAliasTexParameters();
    EXPECT_FALSE(texture->isAntiAliased());
    draw(texture);
    EXPECT_COLOR(readPixel(15, 16), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(16, 16), 0, 0, 255, 255);
}

TEST_F(TextureTest, MipmapsSmoothATextureDrawnMuchSmallerAndOnlyPowerOfTwoSizesGetThem) {
    // A one-pixel red / blue checkerboard of 64 x 64 drawn over 3 x 3 pixels. Without mipmaps the
    // first pixel samples between two texels on either axis, mostly one of them (five sixths); with
    // them it gets the average of the texels it covers.
    auto checker = [](int x, int y) { return (x + y) % 2 ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255); };
    Texture2D* texture = Texture2D::createWithImage(makeImage(64, 64, checker));
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->hasMipmaps());
    // Captures by reference, so a call after generateMipmap or initWithImage draws the texture as
    // it is then.
    auto drawSmall = [&] {
        GLProgramState* state = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
        Quad q = makeQuad(0, 0, 3, 3);
        renderer.beginFrame(Color4F(0, 0, 0, 1), screenProjection());
        renderer.addQuads(DrawState{texture, state, BlendFunc::premultiplied()}, &q, 1, Mat4());
        renderer.endFrame();
        return readPixel(0, 0);
    };
    const Color4B plain = drawSmall();
    // Pixel 0 samples at 0.5 / 3 * 64 = 10.67 texels, which weighs two neighbours 5/6 and 1/6 on
    // both axes. One colour gets 25/36 + 1/36 = 0.72, so red is near 184 or near 71, depending on
    // which colour is favoured. Hence the absolute distance, about 56.
    EXPECT_GT(std::abs(int(plain.r) - 128), 40) << int(plain.r);
    ASSERT_TRUE(texture->generateMipmap());
    EXPECT_TRUE(texture->hasMipmaps());
    const Color4B smooth = drawSmall();
    // Averaging any 2 x 2 block of the checkerboard already gives half red and half blue, so the
    // smaller levels are all close to 128.
    EXPECT_NEAR(smooth.r, 128, 12);
    EXPECT_NEAR(smooth.b, 128, 12);
    // A new image has no chain until it is built again.
    ASSERT_TRUE(texture->initWithImage(makeImage(64, 64, checker)));
    EXPECT_FALSE(texture->hasMipmaps());
    EXPECT_GT(std::abs(int(drawSmall().r) - 128), 40);

    // The height of 64 is a power of two and the width of 96 is not, so one unsuitable side is
    // enough for a refusal.
    Texture2D* odd = Texture2D::createWithImage(solidImage(96, 64, Color4B(0, 255, 0, 255)));
    ASSERT_NE(odd, nullptr);
    EXPECT_FALSE(odd->generateMipmap());
    EXPECT_FALSE(odd->hasMipmaps());
}

class TextureCacheTest : public TextureTest {
protected:
    TextureCacheTest() {
        solidImage(2, 2, Color4B(255, 0, 0, 255)).saveToFile(dir.file("a.png"));
        solidImage(4, 4, Color4B(0, 255, 0, 255)).saveToFile(dir.file("b.png"));
        testing_support::writeFile(dir.file("broken.png"), "not a png");
    }
    // The cache is a shared instance, so entries left here would upset the counts in the next
    // test. This body runs before the base destructor drains the pool, so the cache's references
    // go first and the pool's after them.
    ~TextureCacheTest() override { cache->removeAllTextures(); }

    testing_support::TempDir dir;
    TextureCache* cache = TextureCache::getInstance();
};

TEST_F(TextureCacheTest, LoadsEachFileOnceAndLooksItUpByPath) {
    Texture2D* a = cache->addImage(dir.file("a.png"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache->addImage(dir.file("a.png")), a);
    EXPECT_EQ(cache->getTextureForKey(dir.file("a.png")), a);
    EXPECT_EQ(a->getContentSize(), Size(2, 2));
    EXPECT_EQ(cache->addImage(dir.file("missing.png")), nullptr);
    EXPECT_EQ(cache->addImage(dir.file("broken.png")), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->getTextureForKey(dir.file("missing.png")), nullptr);
    // The failed loads of the missing, broken and empty paths left no entry behind.
    EXPECT_EQ(cache->textureCount(), 1u);

    // An image made in memory is stored under the key the caller gives, with no file behind it.
    Texture2D* fromImage = cache->addImage(solidImage(1, 1, Color4B()), "generated");
    EXPECT_EQ(cache->getTextureForKey("generated"), fromImage);
    draw(cache->getTextureForKey(dir.file("a.png")));
    EXPECT_COLOR(readPixel(16, 16), 255, 0, 0, 255);
}

TEST_F(TextureCacheTest, AnAssetNameAndItsFullPathAreOneTexture) {
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared as well, so the old assets path is kept here and put back at the end.
    std::string previous = files->getAssetsPath();
    files->setAssetsPath(dir.path());
    Texture2D* byName = cache->addImage("b.png");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(cache->addImage(dir.file("b.png")), byName);
    EXPECT_EQ(cache->getTextureForKey("b.png"), byName);
    EXPECT_EQ(cache->textureCount(), 1u);
    // Removing by the short name drops the entry that the full path also finds, which leaves the
    // count at zero.
    cache->removeTextureForKey("b.png");
    EXPECT_EQ(cache->textureCount(), 0u);
    files->setAssetsPath(previous);
}

TEST_F(TextureCacheTest, RemovesUnusedTexturesAndByKeyOrPointer) {
    Texture2D* a = cache->addImage(dir.file("a.png"));
    Texture2D* b = cache->addImage(dir.file("b.png"));
    a->retain();  // a node uses a
    // Still in this frame's autorelease pool: b is unused all the same.
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey(dir.file("a.png")), a);
    EXPECT_EQ(cache->getTextureForKey(dir.file("b.png")), nullptr);
    AutoreleasePool::instance().drain();
    // The pool's reference is gone, which leaves the cache's and the one retained above. The
    // lookups added none.
    EXPECT_EQ(a->referenceCount(), 2u);

    // The same check once the pool has let go: b.png is loaded again, the drain leaves it with the
    // cache's reference alone, and the next pass removes it.
    EXPECT_NE(cache->addImage(dir.file("b.png")), nullptr);
    AutoreleasePool::instance().drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey(dir.file("a.png")), a);

    b = cache->addImage(dir.file("b.png"));
    EXPECT_NE(b, nullptr);
    cache->removeTextureForKey(dir.file("b.png"));
    EXPECT_EQ(cache->getTextureForKey(dir.file("b.png")), nullptr);
    // Removal by pointer needs no key. The texture outlives its entry because of the retain, so
    // its count can still be read below.
    cache->removeTexture(a);
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_EQ(a->referenceCount(), 1u);  // only the node's reference is left
    a->release();

    cache->addImage(dir.file("a.png"));
    cache->addImage(dir.file("b.png"));
    cache->removeAllTextures();
    EXPECT_EQ(cache->textureCount(), 0u);
}

}  // namespace
