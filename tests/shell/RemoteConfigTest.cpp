/*
 * Checks RarOZE::getRemoteConfig against JSON that the tests write to raw/default.json in a
 * temporary assets directory. The parsed document is held in static state, so the fixture calls
 * reset() around each test. A file that fails to load is tried again on the next lookup, while one
 * that parses stays until reset(), which decides where a test needs that call. The last test
 * writes no file and reads the application's own assets, the directory set by the base fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShellFixture.h"
#include "shell/RemoteConfig.h"

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class RemoteConfigTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RarOZE::reset();
    }
    void TearDown() override {
        RarOZE::reset();
        ShellTest::TearDown();
    }
    void useConfig(const std::string& json) {
        writeFile(assets.file("raw/default.json"), json);
        files->setAssetsPath(assets.path());
    }
    TempDir assets;
};

}  // namespace

TEST_F(RemoteConfigTest, KeyPathsWalkNestedObjects) {
    useConfig(R"({"remoteconfig": {"a": {"b": 5, "n": null}, "x.y": "whole", "x": {"y": "walked"}, "top": [1, 2]}})");
    const rapidjson::Value* v = RarOZE::getRemoteConfig("a.b");
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->IsInt());
    EXPECT_EQ(v->GetInt(), 5);

    v = RarOZE::getRemoteConfig("a");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsObject());
    EXPECT_TRUE(v->HasMember("b"));

    // The empty key gives the "remoteconfig" object itself, not the root of the file.
    v = RarOZE::getRemoteConfig("");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->HasMember("top"));

    // A member named like the whole key wins over the walk.
    v = RarOZE::getRemoteConfig("x.y");
    ASSERT_NE(v, nullptr);
    EXPECT_STREQ(v->GetString(), "whole");

    // A member holding JSON null still gives a valid pointer, so nullptr means only that the key
    // was not found.
    v = RarOZE::getRemoteConfig("a.n");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->IsNull());

    // "a.b.c" tries to step into the number 5, "top.0" shows that arrays are not indexed, and the
    // last three keys contain an empty segment.
    for (const char* key : {"a.c", "a.b.c", "c", "top.0", "a.", ".a", "a..b"}) {
        EXPECT_EQ(RarOZE::getRemoteConfig(key), nullptr) << key;
    }
}

TEST_F(RemoteConfigTest, MissingShortOrBrokenFilesGiveNullUntilAGoodOneAppears) {
    files->setAssetsPath(assets.path());
    EXPECT_EQ(RarOZE::getRemoteConfig(""), nullptr);  // no file

    useConfig("{}");  // shorter than 3 characters
    EXPECT_EQ(RarOZE::getRemoteConfig(""), nullptr);
    useConfig(R"({"remoteconfig": {"a": )");
    EXPECT_EQ(RarOZE::getRemoteConfig("a"), nullptr);
    useConfig(R"([{"remoteconfig": {"a": 1}}])");
    EXPECT_EQ(RarOZE::getRemoteConfig("a"), nullptr);
    useConfig(R"({"other": {"a": 1}})");
    EXPECT_EQ(RarOZE::getRemoteConfig(""), nullptr);
    EXPECT_EQ(RarOZE::getRemoteConfig("a"), nullptr);

    // That last document parsed: it stays, a changed file is not read again.
    useConfig(R"({"remoteconfig": {"a": 1}})");
    EXPECT_EQ(RarOZE::getRemoteConfig("a"), nullptr);
    RarOZE::reset();
    ASSERT_NE(RarOZE::getRemoteConfig("a"), nullptr);
    EXPECT_EQ(RarOZE::getRemoteConfig("a")->GetInt(), 1);
}

TEST_F(RemoteConfigTest, AFileNestedAMillionDeepParsesWithoutExhaustingTheStack) {
    const size_t depth = 1000000;
    // Unclosed brackets fail to parse and nothing is kept, so the second file is read without a
    // reset().
    useConfig(std::string(depth, '['));
    EXPECT_EQ(RarOZE::getRemoteConfig(""), nullptr);
    useConfig(R"({"remoteconfig": {"deep": )" + std::string(depth, '[') + std::string(depth, ']') + "}}");
    const rapidjson::Value* deep = RarOZE::getRemoteConfig("deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->IsArray());
}

TEST_F(RemoteConfigTest, TheShippedFileHasARemoteConfigObject) {
    const rapidjson::Value* root = RarOZE::getRemoteConfig("");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsObject());
    const rapidjson::Value* wait = RarOZE::getRemoteConfig("gift.waitSeconds");
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetInt(), 90);
}
