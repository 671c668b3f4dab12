// The paper texture catalogue: unlock keys, locks, the chosen texture and the dot scene's texture.
#include <gtest/gtest.h>

#include <vector>

#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "support/TempDir.h"
#include "tile/TexManager.h"

using qel::TexItem;
using qel::TexManager;

namespace {

struct Textures : ::testing::Test {
    testing_support::TempDir writable;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    TexManager* textures = TexManager::getInstance();

    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(writable.path());
        settings->reload();
        textures->reload();
        TexManager::resetLockTable();
    }

    std::vector<TexItem> load() {
        std::vector<TexItem> out;
        textures->load([&](std::vector<TexItem>& items) { out = items; });
        return out;
    }
    static std::vector<int> locked(const std::vector<TexItem>& items) {
        std::vector<int> indices;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].adLocked) indices.push_back(int(i));
        return indices;
    }
};

}  // namespace

TEST_F(Textures, UnlockKeysAreTheDecimalCityHashOfThePath) {
    // CityHash64 of 9 to 16 bytes, worked out independently of this code.
    const std::pair<const char*, const char*> table[] = {
        {"tex/flower_.png", "8720409095697314904"},  {"tex/gcandy_.png", "2303231509530998169"},
        {"tex/gold_.png", "1845394433545528072"},    {"tex/nk_.png", "16550197964035081365"},
        {"tex/heart_.png", "14637629430136512418"},  {"tex/def_.png", "13046288176612276384"},
    };
    for (auto [path, key] : table) EXPECT_EQ(TexManager::unlockKey(path), key) << path;
    // Other lengths still hash without reading outside the text.
    EXPECT_NE(TexManager::hashPath(""), TexManager::hashPath("a"));
    EXPECT_NE(TexManager::hashPath("a very long texture path.png"), 0u);
}

TEST_F(Textures, CatalogueAndLocks) {
    std::vector<TexItem> items = load();
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].texture, "tex/def_.png");
    EXPECT_EQ(items[0].preview, "tex/def.png");
    EXPECT_EQ(items[8].texture, "tex/heart_.png");
    EXPECT_EQ(items[8].preview, "tex/heart.png");
    for (const TexItem& item : items) EXPECT_EQ(item.goldPrice, 0);
    EXPECT_EQ(locked(items), (std::vector<int>{3, 4, 6, 7, 8}));

    // Unlocked for good once its key is stored; re-locking the stored key changes nothing in this
    // process.
    settings->setBoolForKey(TexManager::unlockKey("tex/gold_.png"), true);
    EXPECT_EQ(locked(load()), (std::vector<int>{3, 4, 7, 8}));
    settings->setBoolForKey(TexManager::unlockKey("tex/gold_.png"), false);
    EXPECT_EQ(locked(load()), (std::vector<int>{3, 4, 7, 8}));
}

TEST_F(Textures, ChoosingATexture) {
    EXPECT_EQ(textures->current, "tex/def_.png");
    std::vector<TexItem> items = load();
    // A locked texture is unlocked by choosing it (after its video).
    textures->setTexture(items[6]);
    EXPECT_EQ(textures->current, "tex/gold_.png");
    EXPECT_FALSE(items[6].adLocked);
    EXPECT_EQ(settings->getStringForKey("_tex_", ""), "tex/gold_.png");
    EXPECT_TRUE(settings->getBoolForKey(TexManager::unlockKey("tex/gold_.png"), false));
    // An unlocked one stores only the choice.
    textures->setTexture(items[1]);
    EXPECT_EQ(settings->getStringForKey("_tex_", ""), "tex/wood_.png");
    EXPECT_FALSE(settings->getBoolForKey(TexManager::unlockKey("tex/wood_.png"), false));
    // The choice is read back at the next start.
    settings->reload();
    textures->reload();
    EXPECT_EQ(textures->current, "tex/wood_.png");
}

TEST_F(Textures, TheDotSceneUsesItsOwnDefault) {
    const std::pair<const char*, const char*> table[] = {
        {"tex/def_.png", "tex/dot_def_.png"},
        {"tex/wood_.png", "tex/wood_.png"},
        {"other/mydef_.png", "tex/dot_def_.png"},
    };
    for (auto [current, dot] : table) {
        textures->current = current;
        EXPECT_EQ(textures->getDotTexture(), dot);
    }
}
