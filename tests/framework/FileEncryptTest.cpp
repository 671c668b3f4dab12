/*
 * Checks that enciphered asset files can be read through the normal asset reader once the
 * encryption manager is active and has the right key. Bytes are enciphered with a key, written to
 * a temporary asset folder and read back with readAssetFile, which deciphers protected files and
 * passes plain ones through. The manager is a singleton holding the active flag and the key, so
 * each test's teardown resets both. The key can be set in code or come from the settings store. A
 * wrong key or damaged bytes give no value, not garbled data.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameworkFixture.h"
#include "qelCore/base/FileEncryptManager.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "engine/storage/Settings.h"
#include "support/TempDir.h"

using cc::FileEncryptManager;

namespace {
struct FileEncrypt : ::testing::Test {
    FileEncryptManager* fem = FileEncryptManager::getInstance();
    void TearDown() override {
        fem->deactivate();
        fem->setKey("");
        fwtest::useAssets(fwtest::fixtureAssets());
    }
};
}  // namespace

TEST_F(FileEncrypt, ProtectedAssetsReadTransparentlyOnceActive) {
    testing_support::TempDir dir;
    const std::string plain = testing_support::readFile(fwtest::fixtureAssets() + "i18n/i18n.bin");
    auto sealed = FileEncryptManager::encipher(plain, "a key from the settings");
    ASSERT_TRUE(sealed.has_value());
    EXPECT_TRUE(FileEncryptManager::isProtected(*sealed));
    // The readable text must not survive in the protected bytes.
    EXPECT_EQ(sealed->find("Hello"), std::string::npos);
    std::filesystem::create_directories(dir.file("i18n"));
    testing_support::writeFile(dir.file("i18n/i18n.bin"), *sealed);
    testing_support::writeFile(dir.file("plain.txt"), "no header here");
    fwtest::useAssets(dir.path());

    // Inactive: files are read as they are.
    EXPECT_EQ(cc::readAssetFile("i18n/i18n.bin"), *sealed);
    fem->active();
    // Active without a key: a protected file cannot be opened, a plain one passes through.
    EXPECT_FALSE(cc::readAssetFile("i18n/i18n.bin").has_value());
    EXPECT_EQ(cc::readAssetFile("plain.txt"), "no header here");
    fem->setKey("a wrong key");
    EXPECT_FALSE(cc::readAssetFile("i18n/i18n.bin").has_value());
    fem->setKey("a key from the settings");
    EXPECT_EQ(cc::readAssetFile("i18n/i18n.bin"), plain);
    // The language manager needs no knowledge of encryption: it loads the protected file like a
    // plain one.
    auto* texts = cc::MultiLanguageManager::getInstance();
    ASSERT_TRUE(texts->initWithFile("i18n/i18n.bin"));
    texts->changeLanguageByTag("en");
    EXPECT_EQ(texts->getString("hello"), "Hello");
}

TEST_F(FileEncrypt, DamagedProtectedBytesAreRejected) {
    auto sealed = FileEncryptManager::encipher("payload bytes", "k");
    ASSERT_TRUE(sealed.has_value());
    // Touches a byte just past the 8-byte header, one further in and the very last one.
    for (size_t at : {size_t(9), size_t(30), sealed->size() - 1}) {
        std::string bad = *sealed;
        // XOR with 0x40 flips a single bit, so the byte is certain to change whatever its value.
        bad[at] = static_cast<char>(bad[at] ^ 0x40);
        EXPECT_FALSE(FileEncryptManager::decipher(bad, "k").has_value()) << at;
    }
    EXPECT_FALSE(FileEncryptManager::decipher(sealed->substr(0, 20), "k").has_value());  // truncated
    // The header alone, with nothing after it, is not enough to be deciphered.
    EXPECT_FALSE(FileEncryptManager::decipher(std::string(FileEncryptManager::kHeader, 8), "k").has_value());
    EXPECT_EQ(FileEncryptManager::decipher(*sealed, "k"), "payload bytes");
    EXPECT_FALSE(FileEncryptManager::encipher("x", "").has_value());  // no key, no protection
    auto empty = FileEncryptManager::encipher("", "k");
    // An empty payload is a valid result and must stay distinct from failure, which is an empty
    // optional.
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(FileEncryptManager::decipher(*empty, "k"), "");
    // Two protections of the same bytes differ (fresh nonce).
    EXPECT_NE(FileEncryptManager::encipher("same", "k"), FileEncryptManager::encipher("same", "k"));
}

TEST_F(FileEncrypt, TheKeyComesFromTheSettingsStore) {
    testing_support::TempDir writable;
    // Moves the settings to a temporary folder, then reloads so that values read earlier from
    // another place do not count.
    engine::FileUtils::getInstance()->setWritablePath(writable.path());
    engine::UserDefault::getInstance()->reload();
    testing_support::TempDir assets;
    testing_support::writeFile(assets.file("data.bin"), *FileEncryptManager::encipher("secret data", "stored key"));
    fwtest::useAssets(assets.path());
    fem->active();
    // Neither the code nor the settings supply a key yet.
    EXPECT_FALSE(cc::readAssetFile("data.bin").has_value());
    // The stored key takes effect on the next read, without activating the manager again.
    engine::UserDefault::getInstance()->setStringForKey(FileEncryptManager::kKeySetting, "stored key");
    EXPECT_EQ(cc::readAssetFile("data.bin"), "secret data");
    fem->setKey("another key");  // a key given in code takes precedence
    EXPECT_FALSE(cc::readAssetFile("data.bin").has_value());
    // The settings object outlives this test, so the key is taken out again.
    engine::UserDefault::getInstance()->deleteValueForKey(FileEncryptManager::kKeySetting);
}
