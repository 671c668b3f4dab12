/*
 * Checks how FindTools builds texts and paths, and how FindExternInterface hands pictures and
 * missions over and takes progress back. A text is found by going from the device language to a
 * plist file, from a text id to a key and on to one random variant, whose marks are then filled
 * in. Plain tests take these steps one at a time, and the fixture tests run the whole chain on
 * real or temporary language files. The hand-over tests share a single FindExternInterface
 * instance, so state set by one call is seen by the next, and the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "engine/base/PropertyList.h"
#include "engine/base/Random.h"
#include "engine/core/Application.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"

using engine::LanguageType;
using testing_support::fileExists;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The order matters: entry i must be the key of the text id with value i. Each key must also be
// present in every language file.
const char* const kTextKeys[] = {
    "MissionGuide",        "MissionView",       "FindSuccess",         "FindFail",
    "MissionSuccess",      "MissionFail",       "MissionSuccessLabText", "AppNavShare_title",
    "ShareVideoRewardBtn", "ShareSaveTopTitle", "ShareSaveVideoTitle", "ShareSavePicTitle",
    "ShowVideoAlert",      "showVideoAlertBtnTitle",
};

class FindToolsTest : public ShellTest {
protected:
    // The language code is global to the process, so it goes back to English for the tests that
    // follow.
    void TearDown() override {
        engine::Application::setCurrentLanguageCode("en");
        ShellTest::TearDown();
    }
    // Serves a language file of our own from a temporary assets directory.
    void useTexts(const std::string& file, const engine::ValueMap& texts) {
        // After the switch, only files written to this directory are found. A language whose file
        // was not written here has no texts at all.
        writeFile(assets.file(file), engine::formatPlist(texts));
        files->setAssetsPath(assets.path());
    }
    // An empty argument gives a key with an empty list, which is a different case from a missing
    // key.
    static engine::Value variants(std::vector<std::string> texts) {
        engine::ValueVector v;
        for (auto& t : texts) v.emplace_back(t);
        return engine::Value(v);
    }
    TempDir assets;
};

}  // namespace

// Hours do not wrap at a day and may take more than two digits, and negative input counts as zero.
// For example 3725 = 1 * 3600 + 2 * 60 + 5 gives "01:02:05", and 2147483647 leaves 847 seconds
// after 596523 full hours, which is 14:07.
TEST(FindTools, TimeTexts) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},      {59, "00:00:59"},     {60, "00:01:00"},      {599, "00:09:59"},
        {600, "00:10:00"},    {3725, "01:02:05"},   {35999, "09:59:59"},   {36000, "10:00:00"},
        {86399, "23:59:59"},  {359999, "99:59:59"}, {360000, "100:00:00"}, {-5, "00:00:00"},
        {2147483647, "596523:14:07"},
    };
    for (const Case& c : cases) EXPECT_EQ(FindTools::packageFromIntToStdString(c.seconds), c.text) << c.seconds;
}

// Each mark is replaced once at most, and later marks of the same kind stay. In the last row "# *"
// first becomes "a* *", so the star that came in with the argument is the one replaced, giving "ab
// *".
TEST(FindTools, SubstitutionReplacesTheFirstHashThenTheFirstStar) {
    struct Case {
        const char* text;
        const char* a;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"found # of *", "3", "9", "found 3 of 9"},
        {"# and # and *", "3", "9", "3 and # and 9"},
        {"* before #", "3", "9", "9 before 3"},
        {"no marks", "3", "9", "no marks"},
        {"#", "", "9", ""},
        {"# *", "a*", "b", "ab *"},  // the star search runs on the text after the first replacement
    };
    for (const Case& c : cases) EXPECT_EQ(FindTools::substitute(c.text, c.a, c.b), c.result) << c.text;
}

// The index grows with the random value: 0 picks the first variant and the highest value the last,
// whatever the count.
TEST(FindTools, VariantIndexStaysBelowTheCount) {
    const int top = engine::kPlainRandomMax;
    for (size_t n : {1u, 2u, 3u, 7u, 100u, 1000u, 1000000u}) {
        EXPECT_EQ(FindTools::variantIndex(0, n), 0u);
        // In single precision top / 2^31 rounds to 1.0, which would pick variant n.
        EXPECT_EQ(FindTools::variantIndex(top, n), n - 1) << n;
        EXPECT_LT(FindTools::variantIndex(top - 1, n), n);
    }
    // With two variants the range splits in the middle: values up to top / 2 pick the first, those
    // above it the second.
    EXPECT_EQ(FindTools::variantIndex(top / 2 + 1, 2), 1u);
    EXPECT_EQ(FindTools::variantIndex(top / 2, 2), 0u);
    // A negative value or a count of zero gives 0. A caller must therefore still check for an
    // empty list before using the index.
    EXPECT_EQ(FindTools::variantIndex(-1, 3), 0u);
    EXPECT_EQ(FindTools::variantIndex(5, 0), 0u);
}

// Ids outside 0 to 13, on either side, fall back to the first key.
TEST(FindTools, KeysOfTheTextIds) {
    for (int i = 0; i < 14; ++i) EXPECT_STREQ(FindTools::fromEnum(static_cast<fsTxtEnum>(i)), kTextKeys[i]);
    EXPECT_STREQ(FindTools::fromEnum(static_cast<fsTxtEnum>(14)), "MissionGuide");
    EXPECT_STREQ(FindTools::fromEnum(static_cast<fsTxtEnum>(-1)), "MissionGuide");
}

// The file name does not always follow the code: "de" leads to ge.plist. Languages without a file
// of their own, and the unknown code "xx", get the English one.
TEST(FindTools, LanguageFiles) {
    struct Case {
        const char* code;
        const char* file;
    };
    const Case cases[] = {
        {"en", "LumenUIImage/en.plist"}, {"zh", "LumenUIImage/zh.plist"}, {"fr", "LumenUIImage/fr.plist"},
        {"it", "LumenUIImage/it.plist"}, {"de", "LumenUIImage/ge.plist"}, {"es", "LumenUIImage/es.plist"},
        {"ru", "LumenUIImage/ru.plist"}, {"ko", "LumenUIImage/ko.plist"}, {"ja", "LumenUIImage/ja.plist"},
        {"pt", "LumenUIImage/pt.plist"}, {"ar", "LumenUIImage/ar.plist"}, {"tr", "LumenUIImage/tr.plist"},
        {"nl", "LumenUIImage/en.plist"}, {"hu", "LumenUIImage/en.plist"}, {"nb", "LumenUIImage/en.plist"},
        {"pl", "LumenUIImage/en.plist"}, {"uk", "LumenUIImage/en.plist"}, {"xx", "LumenUIImage/en.plist"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(FindTools::languageFile(engine::Application::languageFromCode(c.code)), c.file) << c.code;
    }
}

TEST_F(FindToolsTest, EveryLanguageFileHoldsEveryText) {
    std::set<std::string> seen;
    for (int code = 0; code <= static_cast<int>(LanguageType::Belarusian); ++code) {
        const char* file = FindTools::languageFile(static_cast<LanguageType>(code));
        // Several languages share the English file, so each file is checked only the first time it
        // comes up.
        if (!seen.insert(file).second) continue;
        const engine::ValueMap texts = files->getValueMapFromFile(file);
        ASSERT_FALSE(texts.empty()) << file;
        for (const char* key : kTextKeys) {
            const engine::Value& list = engine::valueForKey(texts, key);
            // These checks stop the test, because the lines below read the list and its first
            // element without asking again.
            ASSERT_TRUE(list.isVector()) << file << " " << key;
            ASSERT_FALSE(list.asValueVector().empty()) << file << " " << key;
            for (const engine::Value& text : list.asValueVector()) EXPECT_FALSE(text.asString().empty()) << file;
        }
        // The mission texts carry the places their callers fill in.
        EXPECT_NE(engine::valueForKey(texts, "MissionView").asValueVector()[0].asString().find('*'), std::string::npos)
            << file;
        EXPECT_NE(engine::valueForKey(texts, "FindSuccess").asValueVector()[0].asString().find('#'), std::string::npos)
            << file;
    }
    // English and eleven others. A language that lost its own file in the mapping would lower this
    // count even though the remaining files pass.
    EXPECT_EQ(seen.size(), 12u);
}

// Reads the application's real language files. The variant is picked at random, so comparing with
// one fixed string works only while all variants of these keys read the same.
TEST_F(FindToolsTest, TextsOfTheDeviceLanguage) {
    engine::Application::setCurrentLanguageCode("fr");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::AppNavShare_title, "", ""), "Partager");
    engine::Application::setCurrentLanguageCode("de");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::ShareSavePicTitle, "", ""), "Bild speichern");
    // Dutch has no file of its own: English.
    engine::Application::setCurrentLanguageCode("nl");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::AppNavShare_title, "", ""), "Share");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::MissionView, "Garden", "24"),
              "Garden: find these three pictures within 24 hours!");
}

TEST_F(FindToolsTest, VariantsAreSubstitutedAndEmptyListsGiveEmptyText) {
    engine::ValueMap texts;
    texts["FindSuccess"] = variants({"found # of *", "got # and *"});
    texts["FindFail"] = variants({});
    texts["MissionFail"] = engine::Value("not a list");
    useTexts("LumenUIImage/en.plist", texts);
    // Dutch falls back to en.plist, the one file written above.
    engine::Application::setCurrentLanguageCode("nl");

    std::set<std::string> results;
    // The fixed seed makes the 64 draws the same on each run, enough for both variants to turn up.
    // The set drops the repeats.
    engine::seedPlainRandom(7);
    for (int i = 0; i < 64; ++i) results.insert(FindTools::getCurrentShowLabText(fsTxtEnum::FindSuccess, "3", "9"));
    EXPECT_EQ(results, (std::set<std::string>{"found 3 of 9", "got 3 and 9"}));

    // Three ways to have no variant all give an empty text: an empty list, a value that is not a
    // list, and a key that is absent.
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::FindFail, "3", "9"), "");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::MissionFail, "3", "9"), "");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::MissionGuide, "3", "9"), "");
    // No language file at all.
    engine::Application::setCurrentLanguageCode("fr");
    EXPECT_EQ(FindTools::getCurrentShowLabText(fsTxtEnum::FindSuccess, "3", "9"), "");
}

TEST_F(FindToolsTest, PathHelpers) {
    // An empty folder adds no slash, so the result stays a relative name.
    EXPECT_EQ(FindTools::backCurrentImgPathFromNameKey("", "cat", ".png"), "cat.png");
    EXPECT_EQ(FindTools::backCurrentImgPathFromNameKey("pics", "cat", ".png"), "pics/cat.png");
    EXPECT_EQ(FindTools::backCurrentImgPathFromNameKey("pics", "cat", ""), "pics/cat");

    // No find folder yet.
    EXPECT_EQ(FindTools::backPathFromCurrentName("set1", "cat"), "");
    ASSERT_TRUE(files->createDirectory(writable.path() + "_QEL_FINDSCENE"));
    EXPECT_EQ(FindTools::backPathFromCurrentName("set1", "cat"), writable.path() + "_QEL_FINDSCENE\\cat.png");
    EXPECT_EQ(FindTools::backPathFromCurrentName("", "cat"), writable.path() + "_QEL_FINDSCENE\\cat.png");
    // The key has to be a plain file name, so an empty one or one with a separator gives no path.
    for (const char* key : {"", "../cat", "a/b", "a\\b"}) EXPECT_EQ(FindTools::backPathFromCurrentName("", key), "") << key;
}

// ---- FindExternInterface ------------------------------------------------------------------------

namespace {

class FindHandOverTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        find->reset();
        FindExternInterface::setFindSceneOpener(nullptr);
    }
    void TearDown() override {
        // An opener may hold references to a test's local variables, as the one that fills
        // `opened` does, so it must not outlive the test.
        FindExternInterface::setFindSceneOpener(nullptr);
        find->reset();
        ShellTest::TearDown();
    }
    FindExternInterface* find = FindExternInterface::getInstance();
};

}  // namespace

TEST_F(FindHandOverTest, APictureGoesOutAndItsProgressComesBack) {
    EXPECT_FALSE(find->fromFind);
    EXPECT_FLOAT_EQ(find->progress, 0.0f);

    // Set beforehand to show that sending out a picture clears it.
    find->finished = true;
    find->blockiOSorAndroid("cat", 0.25f);
    EXPECT_TRUE(find->fromFind);
    EXPECT_FALSE(find->finished);
    EXPECT_EQ(find->pictureKey, "cat");

    find->progress = 0.75f;  // the picture screen reports
    find->fromFind = false;  // and its back handling hands the progress back
    find->fromGameSceneToFindScene();
    // The progress is stored under the key of the picture sent out. The default of -1 would show
    // if nothing had been written.
    EXPECT_FLOAT_EQ(settings->getFloatForKey("cat", -1.0f), 0.75f);
}

// `finished` is delivered once: the entry carries it to the scene, and it is cleared only after
// the opener has returned true.
TEST_F(FindHandOverTest, EnteringTheMissionHandsFinishedToTheScene) {
    const std::vector<std::string> pictures = {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};
    const std::vector<std::string> targets = {"p2", "p5", "p9"};
    const std::vector<std::string> texts = {"intro.jpg", "Garden", "garden_mission"};

    // No find scene to open yet: the set is recorded, nothing opens, `finished` is kept.
    find->blockiOSorAndroid("p5", 0.5f);
    // Has to come after blockiOSorAndroid, which clears the flag.
    find->finished = true;
    EXPECT_FALSE(find->enterLumenViewInit("sets/garden", pictures, targets, texts, "24", false));
    EXPECT_EQ(find->folderName, "sets/garden");
    EXPECT_EQ(find->pictures, pictures);
    EXPECT_EQ(find->targets, targets);
    EXPECT_EQ(find->completeHours, "24");
    EXPECT_TRUE(find->finished);

    std::vector<FindSceneEntry> opened;
    FindExternInterface::setFindSceneOpener([&](const FindSceneEntry& e) {
        opened.push_back(e);
        return true;
    });
    EXPECT_TRUE(find->enterLumenViewInit("sets/garden", pictures, targets, texts, "24", true));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].folder, "sets/garden");
    EXPECT_EQ(opened[0].pictures, pictures);
    EXPECT_EQ(opened[0].targets, targets);
    EXPECT_TRUE(opened[0].finished);
    // Not an argument of this call: the key was kept from the blockiOSorAndroid call at the start.
    EXPECT_EQ(opened[0].pictureKey, "p5");
    EXPECT_EQ(opened[0].texts, texts);
    EXPECT_EQ(opened[0].hours, "24");
    EXPECT_TRUE(opened[0].skipIntro);
    EXPECT_FALSE(find->finished);

    // A scene that fails to open leaves `finished` for the next entry.
    find->finished = true;
    FindExternInterface::setFindSceneOpener([](const FindSceneEntry&) { return false; });
    EXPECT_FALSE(find->enterLumenViewInit("sets/garden", pictures, targets, texts, "24", false));
    EXPECT_TRUE(find->finished);
}

// Keys are picture names to which ".xml" is added. Only a key that names a file directly in the
// writable directory leads to a deletion.
TEST_F(FindHandOverTest, ClosingTheMissionDeletesOnlyProgressFilesInTheWritableDirectory) {
    TempDir outside;
    writeFile(outside.file("victim.xml"), "keep");
    writeFile(writable.file("sub/inner.xml"), "keep");
    writeFile(writable.file("a.xml"), "grid");
    writeFile(writable.file("b.xml"), "grid");
    writeFile(writable.file("a.xml_r.xml"), "history");
    writeFile(writable.file("..xml"), "keep");

    // The relative path from the writable directory to the outside file.
    std::string up;
    // One "../" for each slash after the leading one climbs to the root. From "/tmp/w/", for
    // example, that takes two.
    for (char c : writable.path().substr(1)) {
        if (c == '/') up += "../";
    }
    const std::string escape = up + outside.path().substr(1) + "victim";

    // With false nothing is deleted, even for keys whose files exist.
    find->backFindSceneViewTapClose(false, {"a", "b"});
    EXPECT_TRUE(fileExists(writable.file("a.xml")));

    // Keys with files to delete stand first and last, so the keys skipped between them must not
    // end the loop.
    find->backFindSceneViewTapClose(true, {"a", escape, "sub/inner", "..", "", "missing", std::string("b\0x", 3), "b"});
    EXPECT_FALSE(fileExists(writable.file("a.xml")));
    EXPECT_FALSE(fileExists(writable.file("b.xml")));
    // The history file shares the start of its name with "a" but is not the file of that key, so
    // it stays.
    EXPECT_TRUE(fileExists(writable.file("a.xml_r.xml")));
    EXPECT_TRUE(fileExists(outside.file("victim.xml")));
    EXPECT_TRUE(fileExists(writable.file("sub/inner.xml")));
    EXPECT_TRUE(fileExists(writable.file("..xml")));
}
