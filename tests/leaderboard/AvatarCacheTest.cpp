// The avatar loader and its cache against the loopback server: one download per URL, the cache
// file (named by the URL's MD5, an RGB PNG), answers that are no image or too large, a damaged
// cache file, a sprite re-bound before the answer, and answers after the form has gone.
#include <gtest/gtest.h>

#include <zlib.h>

#include <memory>

#include "RankingFixture.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "leaderboard/BitmapLoader.h"
#include "leaderboard/LBForm.h"
#include "support/TempDir.h"

using qel::BitmapLoader;

namespace {

// What a load's completion received.
struct Shown {
    int calls = 0;
    bool shown = false;
    BitmapLoader::Done recorder() {
        return [this](bool ok) {
            ++calls;
            shown = ok;
        };
    }
};

struct AvatarCache : RankingTest {
    cc::LifeToken form = std::make_shared<cc::NullClass>();  // stands in for the asking form
    engine::RefPtr<engine::Sprite> sprite;

    void SetUp() override {
        RankingTest::SetUp();
        sprite = engine::Sprite::create(qel::LBForm::kAvatarPlaceholder);
        ASSERT_TRUE(sprite);
    }
    void TearDown() override {
        sprite = nullptr;
        RankingTest::TearDown();
    }
    void setAvatar(const std::string& name, std::string body) {
        std::lock_guard<std::mutex> lock(answersMutex);
        avatars[name] = std::move(body);
    }
    size_t downloadsOf(const std::string& name) const {
        size_t n = 0;
        for (const std::string& p : requestPaths()) n += p == "/avatar/" + name;
        return n;
    }
    bool waitForDownloads() { return waitFor([] { return BitmapLoader::pendingDownloads() == 0; }); }
    float spriteWidth() const { return sprite->getContentSize().width; }
};

}  // namespace

TEST(AvatarName, IsTheMd5OfTheUrlInLowerCaseHex) {
    EXPECT_EQ(BitmapLoader::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(BitmapLoader::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(BitmapLoader::md5("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST_F(AvatarCache, AnAvatarIsDownloadedOnceAndThenShownFromTheCacheAtOnce) {
    setAvatar("a.png", pngOf(64, 48, true));
    const std::string url = avatarUrl("a.png");
    Shown first;
    BitmapLoader::load(url, sprite.get(), form, first.recorder());
    EXPECT_EQ(first.calls, 0);
    ASSERT_TRUE(waitFor([&] { return first.calls == 1; }));
    EXPECT_TRUE(first.shown);
    EXPECT_EQ(spriteWidth(), 64);

    // The file: <writable>.cache/<md5 of the URL>, an RGB PNG of the avatar.
    const std::string file = writable + ".cache/" + BitmapLoader::md5(url);
    EXPECT_EQ(BitmapLoader::cachePath(url), file);
    engine::Image saved;
    ASSERT_TRUE(saved.initWithImageFile(file));
    EXPECT_FALSE(saved.hasAlpha());
    EXPECT_EQ(saved.width(), 64);
    EXPECT_EQ(saved.height(), 48);

    // Again, in another sprite: from the cache, before load returns, without a request.
    engine::RefPtr<engine::Sprite> other(engine::Sprite::create(qel::LBForm::kAvatarPlaceholder));
    Shown second;
    BitmapLoader::load(url, other.get(), form, second.recorder());
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.shown);
    EXPECT_EQ(other->getContentSize().width, 64);
    EXPECT_EQ(downloadsOf("a.png"), 1u);
}

TEST_F(AvatarCache, LoadsOfOneUrlWaitingTogetherShareOneDownload) {
    setAvatar("b.png", pngOf(32, 32));
    engine::RefPtr<engine::Sprite> other(engine::Sprite::create(qel::LBForm::kAvatarPlaceholder));
    Shown a, b;
    BitmapLoader::load(avatarUrl("b.png"), sprite.get(), form, a.recorder());
    BitmapLoader::load(avatarUrl("b.png"), other.get(), form, b.recorder());
    ASSERT_TRUE(waitFor([&] { return a.calls == 1 && b.calls == 1; }));
    EXPECT_TRUE(a.shown && b.shown);
    EXPECT_EQ(other->getContentSize().width, 32);
    EXPECT_EQ(downloadsOf("b.png"), 1u);
}

TEST_F(AvatarCache, AnAnswerThatIsNoUsableImageLeavesThePlaceholderAndNoFile) {
    const std::string png = pngOf(40, 40);
    struct Case {
        const char* name;
        std::string body;  // empty with `missing`: the server answers 404
        bool missing;
    };
    const Case cases[] = {
        {"missing.png", "", true},
        {"text.png", "<html>not an image</html>", false},
        {"cut.png", png.substr(0, png.size() / 2), false},
        {"header-only.png", png.substr(0, 33), false},
        {"jpeg.jpg", std::string("\xFF\xD8\xFF\xE0garbage", 11), false},
        // Larger than an avatar may be, though small on the wire.
        {"wide.png", pngOf(BitmapLoader::kMaxAvatarSide + 1, 2), false},
        {"tall.png", pngOf(2, BitmapLoader::kMaxAvatarSide + 1), false},
    };
    const float placeholderWidth = spriteWidth();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.missing) setAvatar(c.name, c.body);
        Shown result;
        BitmapLoader::load(avatarUrl(c.name), sprite.get(), form, result.recorder());
        ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
        EXPECT_FALSE(result.shown);
        EXPECT_EQ(spriteWidth(), placeholderWidth);
        EXPECT_FALSE(testing_support::fileExists(BitmapLoader::cachePath(avatarUrl(c.name))));
    }
    // A URL that is no URL fails the same way, without a request.
    Shown none;
    BitmapLoader::load("", sprite.get(), form, none.recorder());
    ASSERT_TRUE(waitFor([&] { return none.calls == 1; }));
    EXPECT_FALSE(none.shown);
}

TEST_F(AvatarCache, AHeaderClaimingAHugeImageIsRefusedBeforeDecoding) {
    // A PNG whose header says 100000 x 100000 pixels, with no pixel data to back it.
    std::string png = pngOf(1, 1);
    ASSERT_GT(png.size(), 24u);
    for (int i = 16; i < 24; i += 4) {
        png[size_t(i)] = 0;
        png[size_t(i + 1)] = 0x01;
        png[size_t(i + 2)] = char(0x86);
        png[size_t(i + 3)] = char(0xA0);
    }
    // The header chunk's CRC over its type and data, so that the header itself reads well.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
    for (int i = 0; i < 4; ++i) png[size_t(29 + i)] = char((crc >> (24 - 8 * i)) & 0xFF);
    int width = 0, height = 0;
    ASSERT_TRUE(engine::Image::readSize(png.data(), png.size(), &width, &height));
    EXPECT_EQ(width, 100000);
    setAvatar("huge.png", png);
    Shown result;
    BitmapLoader::load(avatarUrl("huge.png"), sprite.get(), form, result.recorder());
    ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
    EXPECT_FALSE(result.shown);
}

TEST_F(AvatarCache, ACacheFileThatDoesNotLoadIsFetchedAgain) {
    const std::string url = avatarUrl("c.png");
    setAvatar("c.png", pngOf(20, 30));
    engine::FileUtils::getInstance()->createDirectory(BitmapLoader::cacheFolder());
    testing_support::writeFile(BitmapLoader::cachePath(url), "damaged");
    Shown result;
    BitmapLoader::load(url, sprite.get(), form, result.recorder());
    EXPECT_EQ(result.calls, 0);
    ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
    EXPECT_TRUE(result.shown);
    EXPECT_EQ(spriteWidth(), 20);
    engine::Image saved;
    EXPECT_TRUE(saved.initWithImageFile(BitmapLoader::cachePath(url)));
    EXPECT_EQ(downloadsOf("c.png"), 1u);
}

TEST_F(AvatarCache, AFailedSaveIsAFailure) {
    // The cache folder's name is taken by a file: nothing can be written into it.
    testing_support::writeFile(writable + ".cache", "in the way");
    setAvatar("d.png", pngOf(16, 16));
    Shown result;
    BitmapLoader::load(avatarUrl("d.png"), sprite.get(), form, result.recorder());
    ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
    EXPECT_FALSE(result.shown);
    EXPECT_NE(spriteWidth(), 16);
}

TEST_F(AvatarCache, ASpriteReboundBeforeTheAnswerKeepsWhatItShowsNowWhileTheFileIsSaved) {
    setAvatar("e.png", pngOf(24, 24));
    sprite->setTag(3);
    Shown result;
    BitmapLoader::load(avatarUrl("e.png"), sprite.get(), form, result.recorder());
    sprite->setTag(5);  // the row now shows item 5
    ASSERT_TRUE(waitFor([&] { return result.calls == 1; }));
    EXPECT_FALSE(result.shown);
    EXPECT_NE(spriteWidth(), 24);
    EXPECT_TRUE(testing_support::fileExists(BitmapLoader::cachePath(avatarUrl("e.png"))));
}

TEST_F(AvatarCache, AnAnswerAfterTheFormHasGoneTouchesNeitherTheSpriteNorTheCompletion) {
    setAvatar("f.png", pngOf(24, 24));
    Shown result;
    engine::Sprite* held = sprite.get();
    BitmapLoader::load(avatarUrl("f.png"), held, form, result.recorder());
    const float before = spriteWidth();
    form.reset();    // the form goes ...
    sprite = nullptr;  // ... and with it the sprite, which the loader keeps until its answer
    ASSERT_TRUE(waitForDownloads());
    EXPECT_EQ(result.calls, 0);
    EXPECT_GT(before, 0);
    EXPECT_TRUE(testing_support::fileExists(BitmapLoader::cachePath(avatarUrl("f.png"))));
}
