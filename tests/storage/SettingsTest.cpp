/*
 * Tests the key-value store behind UserDefault through its file. Setters write at once, and reload
 * drops the values in memory and reads the file again, which stands in for a restart of the
 * program. On that basis the tests cover type conversion, damaged files, interrupted writes and a
 * file that exists but cannot be read for a while.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "support/ProcessLimits.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// UserDefault is a singleton, so a new directory alone does not isolate a test: its values in
// memory must be dropped as well.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to be set before reload, which would otherwise read the store of the
        // previous directory.
        FileUtils::getInstance()->setWritablePath(dir.path());
        settings->reload();
    }
    std::string filePath() const { return dir.file(UserDefault::kFileName); }
    TempDir dir;
    UserDefault* settings = UserDefault::getInstance();
};

}  // namespace

// Checks defaults on an empty store first, then writes one value of each type and reads them after
// a reload.
TEST_F(SettingsTest, ValuesSurviveARestart) {
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", 3), 3);
    EXPECT_EQ(settings->getStringForKey("name", "none"), "none");
    EXPECT_FALSE(settings->hasValueForKey("_w_d_"));

    settings->setIntegerForKey("_w_d_", -12);
    settings->setBoolForKey("_w_g_", true);
    // The float must be written with the digits a float needs, as 0.1. Widened to double first it
    // would appear as 0.10000000149011612.
    settings->setFloatForKey("progress", 0.1f);
    settings->setDoubleForKey("precise", 0.1);
    // JSON has no number for infinity, so this value needs a form of its own in the file to come
    // back.
    settings->setDoubleForKey("far", std::numeric_limits<double>::infinity());
    settings->setStringForKey("name", "a \"quoted\"\nname \xc3\xa9");
    // An empty string is a stored value. Reading it later returns \"\" and not the caller's
    // default.
    settings->setStringForKey("empty", "");
    EXPECT_EQ(settings->getFilePath(), filePath());
    // Write-through: the file is complete before any flush.
    EXPECT_NE(readFile(filePath()).find("\"progress\":0.1}"), std::string::npos) << readFile(filePath());

    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("_w_d_", 3), -12);
    EXPECT_TRUE(settings->getBoolForKey("_w_g_", false));
    EXPECT_EQ(settings->getFloatForKey("progress"), 0.1f);
    EXPECT_EQ(settings->getDoubleForKey("precise"), 0.1);
    EXPECT_TRUE(std::isinf(settings->getDoubleForKey("far")));
    EXPECT_EQ(settings->getStringForKey("name"), "a \"quoted\"\nname \xc3\xa9");
    EXPECT_EQ(settings->getStringForKey("empty", "default"), "");
    EXPECT_TRUE(settings->hasValueForKey("empty"));
    EXPECT_TRUE(settings->flush());
}

TEST_F(SettingsTest, DeletionSurvivesARestart) {
    settings->setIntegerForKey("_week_20241", 50);
    settings->setIntegerForKey("_week_20242", 70);
    settings->deleteValueForKey("_week_20241");
    // Deleting a key that was never set must do no harm to the others.
    settings->deleteValueForKey("never_set");
    EXPECT_EQ(settings->getIntegerForKey("_week_20241", -1), -1);
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("_week_20241", -1), -1);
    EXPECT_EQ(settings->getIntegerForKey("_week_20242", -1), 70);
}

// The reload makes the conversions start from what the file holds, not from the types still in
// memory.
TEST_F(SettingsTest, ReadingWithAnotherTypeConverts) {
    settings->setIntegerForKey("int", 7);
    settings->setFloatForKey("float", 2.75f);
    settings->setStringForKey("text", "12");
    settings->setBoolForKey("flag", true);
    settings->reload();
    EXPECT_EQ(settings->getFloatForKey("int"), 7.0f);
    EXPECT_EQ(settings->getDoubleForKey("int"), 7.0);
    EXPECT_EQ(settings->getStringForKey("int"), "7");
    EXPECT_TRUE(settings->getBoolForKey("int"));
    // The fraction is cut off, not rounded: 2.75 reads as 2.
    EXPECT_EQ(settings->getIntegerForKey("float"), 2);
    EXPECT_EQ(settings->getIntegerForKey("text"), 12);
    EXPECT_EQ(settings->getFloatForKey("text"), 12.0f);
    EXPECT_EQ(settings->getIntegerForKey("flag"), 1);
    EXPECT_EQ(settings->getStringForKey("flag"), "true");
}

TEST_F(SettingsTest, DamagedFileReadsAsDefaults) {
    settings->setIntegerForKey("a", 1);
    settings->setStringForKey("b", "two");
    const std::string good = readFile(filePath());

    // Covers half a file, an empty one, valid JSON that is not an object, an object with text
    // after it, nesting deep enough to exhaust a recursive parser, and binary bytes.
    const std::string damaged[] = {
        good.substr(0, good.size() / 2),
        "",
        "[1, 2, 3]",
        "\"just text\"",
        "{\"a\": 1} trailing",
        std::string(100000, '['),
        std::string("\x00\xff\xfe", 3),
    };
    for (const auto& text : damaged) {
        writeFile(filePath(), text);
        settings->reload();
        // Not even \"a\" may be taken from the text with trailing characters, although its object
        // is complete: the file counts as a whole or not at all.
        EXPECT_EQ(settings->getIntegerForKey("a", -1), -1);
        EXPECT_EQ(settings->getStringForKey("b", "default"), "default");
    }
    // Every cut of the good file reads as all or nothing.
    for (size_t n = 0; n < good.size(); ++n) {
        writeFile(filePath(), good.substr(0, n));
        settings->reload();
        int a = settings->getIntegerForKey("a", -1);
        // A value of 1 for \"a\" is accepted only if \"b\" is there too. Seeing one without the
        // other would mean that a partly parsed file was used.
        EXPECT_TRUE(a == -1 || (a == 1 && settings->getStringForKey("b") == "two")) << "cut at " << n;
    }
    // A damaged store can be written again.
    writeFile(filePath(), "{\"a\": ");
    settings->reload();
    settings->setIntegerForKey("c", 3);
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("c"), 3);
}

// Separates the value in memory from the one on disk: a failed write keeps the new value in
// memory, while the file keeps the old one.
TEST_F(SettingsTest, InterruptedWriteKeepsTheLastGoodFile) {
    settings->setIntegerForKey("gold", 10);
    FileUtils::getInstance()->interruptNextWriteAfter(4);
    settings->setIntegerForKey("gold", 20);
    EXPECT_EQ(settings->getIntegerForKey("gold"), 20);  // kept in memory, still dirty

    // Restart after the "kill": the last complete file is there.
    UserDefault::getInstance()->reload();
    EXPECT_EQ(settings->getIntegerForKey("gold"), 10);

    // A failed write is retried by flush.
    FileUtils::getInstance()->interruptNextWriteAfter(0);
    settings->setIntegerForKey("gold", 30);
    // The interruption applied to one write only, so this second attempt goes through and 30
    // reaches the file.
    EXPECT_TRUE(settings->flush());
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("gold"), 30);
}

// If the store treated an unreadable file as an empty one, the next setter would replace all saved
// progress with a few defaults. This test walks through that case and the recovery from it.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    settings->setIntegerForKey("_w_d_", 42);
    settings->setIntegerForKey("_b_b_", 17);
    settings->setBoolForKey("_g_s_y_", true);
    settings->setIntegerForKey("_week_20250-1", 80);
    const std::string good = readFile(filePath());

    // The start-up read fails (the process is out of file descriptors): defaults are served.
    {
        testing_support::NoFileDescriptorsLeft exhausted;
        settings->reload();
        EXPECT_EQ(settings->getIntegerForKey("_w_d_", 5), 5);
        EXPECT_FALSE(settings->getBoolForKey("_g_s_y_", false));
        // A change while the file still cannot be read waits in memory.
        settings->setIntegerForKey("_b_b_", settings->getIntegerForKey("_b_b_", 5) - 1);
        EXPECT_EQ(settings->getIntegerForKey("_b_b_", 5), 4);
        // A deletion has to be remembered too, or the key would return with the file.
        settings->deleteValueForKey("_week_20250-1");
        EXPECT_FALSE(settings->isReadable());
        EXPECT_FALSE(settings->flush());
    }
    EXPECT_EQ(readFile(filePath()), good);

    // The next write reads the file first: the stored values come back and the changes made
    // meanwhile go over them, except the one counted from a default it was served.
    settings->setIntegerForKey("pic_drawColorTime", 9);
    EXPECT_TRUE(settings->isReadable());
    for (int pass = 0; pass < 2; ++pass) {  // in memory, then after a restart
        SCOPED_TRACE(pass);
        EXPECT_EQ(settings->getIntegerForKey("_w_d_", 5), 42);
        EXPECT_EQ(settings->getIntegerForKey("_b_b_", 5), 17);
        EXPECT_TRUE(settings->getBoolForKey("_g_s_y_", false));
        EXPECT_EQ(settings->getIntegerForKey("pic_drawColorTime", 0), 9);
        EXPECT_FALSE(settings->hasValueForKey("_week_20250-1"));
        // After the first pass this drops the merged values from memory, so the second pass proves
        // that they also reached the file.
        settings->reload();
    }
}
