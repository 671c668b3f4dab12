/*
 * Exercises the file layer on real temporary directories: looking names up along the search paths,
 * whole-file reads and writes, interrupted writes, property lists, directories and the rules for
 * the writable path. The tests share one process-wide FileUtils, which the fixture points at fresh
 * directories before each test. Files are often prepared or checked with the plain helpers of
 * testing_support, so that a mistake in FileUtils cannot hide itself by being wrong in both
 * directions.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "support/ValuePrinter.h"
#include "engine/storage/FileUtils.h"
#include "support/ProcessLimits.h"
#include "support/TempDir.h"

using namespace engine;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Gives each test its own writable and assets directories. FileUtils is a singleton that outlives
// the fixture, so whatever a test sets on it must be set again or cleared here.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files->setWritablePath(writable.path());
        files->setAssetsPath(assets.path());
        files->setSearchPaths({});
    }
    // Clears the paths that point into this test's directories, so that later tests in the program
    // do not look files up there.
    void TearDown() override {
        files->setSearchPaths({});
        files->setAssetsPath("");
    }
    // googletest builds a new fixture object for each test, so these directories start empty every
    // time.
    TempDir writable, assets;
    FileUtils* files = FileUtils::getInstance();
};

}  // namespace

// The same name is placed in several roots with different content, so the resolved path shows
// which root won. The order is hd, then sd, then an absolute directory outside the assets.
TEST_F(FileUtilsTest, FullPathFollowsSearchOrder) {
    TempDir outside;
    writeFile(assets.file("hd/both.txt"), "hd");
    writeFile(assets.file("sd/both.txt"), "sd");
    writeFile(assets.file("sd/only_sd.txt"), "sd");
    writeFile(assets.file("root.txt"), "root");
    writeFile(assets.file("hd/root.txt"), "hd root");
    writeFile(outside.file("abs.txt"), "abs");
    writeFile(assets.file("hd/folder/inner.txt"), "x");

    files->setSearchPaths({"hd", "sd/", outside.path()});  // relative ones sit under the assets
    // The stored form ends in a slash even when the caller left it out, as \"hd\" does and \"sd/\"
    // does not.
    EXPECT_EQ(files->getSearchPaths()[0], "hd/");

    struct Case {
        std::string name, expected;
    };
    // An empty expected path means not found. The name root.txt exists both in hd and in the
    // assets directory, and the hd copy must win because hd is a listed search path.
    const Case cases[] = {
        {"both.txt", assets.file("hd/both.txt")},
        {"only_sd.txt", assets.file("sd/only_sd.txt")},
        {"abs.txt", outside.file("abs.txt")},
        {"root.txt", assets.file("hd/root.txt")},
        {"folder/inner.txt", assets.file("hd/folder/inner.txt")},
        {"missing.txt", ""},
        {"folder", ""},  // a directory is not a file
        {"", ""},
        {outside.file("abs.txt"), outside.file("abs.txt")},  // absolute and present: as is
        {outside.file("gone.txt"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected);
        // Existence has to agree with the lookup: a name exists exactly when it resolves to a
        // path.
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }

    // The second argument puts the new path in front of the others, so sd now beats hd for
    // both.txt.
    files->addSearchPath("sd", true);
    EXPECT_EQ(files->fullPathForFilename("both.txt"), assets.file("sd/both.txt"));
    files->setSearchPaths({});
    EXPECT_EQ(files->fullPathForFilename("root.txt"), assets.file("root.txt"));  // the assets dir itself
    EXPECT_EQ(files->getStringFromFile("root.txt"), "root");
}

// Covers the plain round trip for text and bytes first, then the ways a read or write can fail and
// what each returns.
TEST_F(FileUtilsTest, WholeFileReadsAndWrites) {
    const std::string textPath = writable.file("save.txt");
    ASSERT_TRUE(files->writeStringToFile("hello\nworld", textPath));
    EXPECT_EQ(files->getStringFromFile(textPath), "hello\nworld");
    // The size is in bytes: five letters, one newline and five letters make 11.
    EXPECT_EQ(files->getFileSize(textPath), 11);

    // The zero bytes inside the data show that the length comes from the vector and not from a
    // terminator, and 255 shows that high bytes survive.
    std::vector<uint8_t> bytes{0, 1, 2, 0, 255};
    const std::string dataPath = writable.file("blob.bin");
    ASSERT_TRUE(files->writeDataToFile(bytes, dataPath));
    EXPECT_EQ(files->getDataFromFile(dataPath), bytes);
    // A null pointer is accepted together with length 0.
    ASSERT_TRUE(files->writeDataToFile(nullptr, 0, dataPath));  // empty file
    EXPECT_TRUE(files->getDataFromFile(dataPath).empty());
    EXPECT_EQ(files->getFileSize(dataPath), 0);

    // Two bytes go over eleven. If the old file were overwritten in place without being cut, the
    // rest of the old text would still follow \"v2\".
    ASSERT_TRUE(files->writeStringToFile("v2", textPath));  // replaces
    EXPECT_EQ(readFile(textPath), "v2");

    // Failures: missing files read empty, writes into a missing folder or onto a folder fail.
    EXPECT_EQ(files->getStringFromFile(writable.file("nope")), "");
    EXPECT_TRUE(files->getDataFromFile("nope").empty());
    // A missing file has size -1, which keeps it apart from the empty file above with size 0.
    EXPECT_EQ(files->getFileSize("nope"), -1);
    EXPECT_FALSE(files->writeStringToFile("x", writable.file("no/such/dir/f.txt")));
    ASSERT_TRUE(files->createDirectory(writable.file("adir")));
    EXPECT_FALSE(files->writeStringToFile("x", writable.file("adir")));
    EXPECT_TRUE(files->isDirectoryExist(writable.file("adir")));
    EXPECT_FALSE(files->writeStringToFile("x", ""));
    EXPECT_EQ(files->getStringFromFile(writable.file("adir")), "");
    // A pipe is not a file: reading it neither blocks nor reads, writing over it is refused.
    const std::string pipe = writable.file("pipe");
    // Opening a pipe for reading normally waits until a writer appears, so a read that did not
    // check the file type first would hang the test here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(files->isFileExist(pipe));
    EXPECT_EQ(files->getStringFromFile(pipe), "");
    EXPECT_FALSE(files->writeStringToFile("x", pipe));
    // The pipe has to go before the listing below, which names everything expected in the
    // directory. In that listing directories end in a slash.
    ASSERT_EQ(unlink(pipe.c_str()), 0);
    // No temporary files stay behind after good or failed writes.
    EXPECT_EQ(files->listFiles(writable.path()), (std::vector<std::string>{"adir/", "blob.bin", "save.txt"}));
}

// A write that stops partway must leave the previous content under the target name.
// interruptNextWriteAfter simulates the kill after a given number of bytes.
TEST_F(FileUtilsTest, InterruptedWriteKeepsTheOldFile) {
    const std::string path = writable.file("progress.xml");
    ASSERT_TRUE(files->writeStringToFile("old content, complete", path));

    // The new text is 39 bytes long. A cut of 0 stops before any data, 5 stops in the middle, and
    // 1000 lies beyond the end, so even a write with all its data out must not count as done or
    // touch the target.
    for (size_t cut : {size_t(0), size_t(5), size_t(1000)}) {
        SCOPED_TRACE(cut);
        // The hook serves one write only, so it is armed again on every pass.
        files->interruptNextWriteAfter(cut);
        EXPECT_FALSE(files->writeStringToFile("new content that is longer than the old", path));
        EXPECT_EQ(readFile(path), "old content, complete");
    }
    // The kill left its partial temporary files; the target is whole, and the hook was one-shot.
    EXPECT_GT(files->listFiles(writable.path()).size(), 1u);
    ASSERT_TRUE(files->writeStringToFile("next", path));
    EXPECT_EQ(readFile(path), "next");

    // The same holds for property lists and for a first write that never completes.
    files->interruptNextWriteAfter(10);
    // There is no earlier file here, so the correct result is no file at all, not a short one.
    EXPECT_FALSE(files->writeValueVectorToFile({Value("1 2 ")}, writable.file("fresh.xml")));
    EXPECT_FALSE(fileExists(writable.file("fresh.xml")));
}

// The clean-up may delete only regular files whose whole name fits the temporary pattern: a dot, a
// target name, \".tmp-\" and exactly six letters or digits. Near misses are laid out beside real
// leftovers to pin down each part of that rule.
TEST_F(FileUtilsTest, StaleWriteTemporariesOfTheExactPatternAreRemoved) {
    // What a kill leaves behind, next to the target.
    const std::string path = writable.file("pic.xml");
    ASSERT_TRUE(files->writeStringToFile("old", path));
    files->interruptNextWriteAfter(3);
    EXPECT_FALSE(files->writeStringToFile("new content", path));
    // The two entries are the target and the partial file left by the interrupted write.
    ASSERT_EQ(files->listFiles(writable.path()).size(), 2u);

    // Each name breaks the pattern in one place only, so a check that is dropped shows up as one
    // particular missing file.
    const char* others[] = {
        ".pic.xml.tmp-Ab12C",       // five characters
        ".pic.xml.tmp-Ab12Cde",     // seven
        ".pic.xml.tmp-Ab_2Cd",      // not a letter or digit
        "pic.xml.tmp-Ab12Cd",       // no leading dot
        ".tmp-Ab12Cd",              // no target name
        ".pic.xml.tmp-Ab12Cd.bak",  // something after it
        ".pic.xml.TMP-Ab12Cd",
    };
    for (const char* name : others) writeFile(writable.file(name), "keep");
    // This one fits the pattern although no file named x exists, so a leftover is removed even
    // without its target.
    writeFile(writable.file(".x.tmp-Zz09aB"), "stale");
    ASSERT_EQ(mkdir(writable.file(".d.tmp-Ab12Cd").c_str(), 0700), 0);  // a directory stays
    ASSERT_EQ(mkdir(writable.file("sub").c_str(), 0700), 0);
    writeFile(writable.file("sub/.pic.xml.tmp-Ab12Cd"), "elsewhere");    // only the directory itself
    ASSERT_EQ(symlink(path.c_str(), writable.file(".l.tmp-Ab12Cd").c_str()), 0);  // a link stays

    // The two removed are the leftover of the interrupted write and .x.tmp-Zz09aB.
    EXPECT_EQ(files->removeStaleWriteTemporaries(writable.path()), 2);
    std::vector<std::string> expected = {".d.tmp-Ab12Cd/", ".l.tmp-Ab12Cd", "pic.xml", "sub/"};
    for (const char* name : others) expected.push_back(name);
    // The near misses were appended at the end, while listFiles returns its names sorted, so the
    // expected list needs the same order before the comparison.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files->listFiles(writable.path()), expected);
    EXPECT_EQ(readFile(path), "old");
    EXPECT_TRUE(fileExists(writable.file("sub/.pic.xml.tmp-Ab12Cd")));
    EXPECT_EQ(files->removeStaleWriteTemporaries(writable.file("missing")), 0);
    // An unset (empty) or relative directory is not the working directory.
    EXPECT_EQ(files->removeStaleWriteTemporaries(""), 0);
    EXPECT_EQ(files->removeStaleWriteTemporaries("."), 0);
}

// Writes arrays and dictionaries and reads them back, then checks that a file of the wrong kind, a
// broken one or a missing one gives an empty container.
TEST_F(FileUtilsTest, PropertyListFiles) {
    const std::string path = writable.file("rows.xml");
    // The trailing spaces are part of the strings and must come back unchanged.
    ValueVector rows{Value("1 0 -2 "), Value("3 3 3 ")};
    ASSERT_TRUE(files->writeValueVectorToFile(rows, path));
    EXPECT_EQ(Value(files->getValueVectorFromFile(path)), Value(rows));

    ValueMap dict{{"k", Value(1)}};
    // Goes over the array file written above, so the next array read meets a dictionary at the
    // same path.
    ASSERT_TRUE(files->writeValueMapToFile(dict, path));
    EXPECT_EQ(Value(files->getValueMapFromFile(path)), Value(dict));
    EXPECT_TRUE(files->getValueVectorFromFile(path).empty());  // a dict is not an array

    // Written under the assets and read by a relative name, so property list reads go through the
    // same lookup as other files.
    writeFile(assets.file("texts/en.plist"), "<plist><dict><key>hi</key><string>Hello</string></dict></plist>");
    EXPECT_EQ(files->getValueMapFromFile("texts/en.plist")["hi"], Value("Hello"));
    // The text ends inside the first string. The result is an empty array, not one holding the
    // part that was readable.
    writeFile(writable.file("broken.xml"), "<plist><array><string>1 2");
    EXPECT_TRUE(files->getValueVectorFromFile(writable.file("broken.xml")).empty());
    EXPECT_TRUE(files->getValueMapFromFile("missing.plist").empty());
}

// Follows a small tree from creation to removal; later steps depend on the files that earlier ones
// left.
TEST_F(FileUtilsTest, DirectoriesAndFiles) {
    const std::string deep = writable.file("a/b/c");
    EXPECT_FALSE(files->isDirectoryExist(deep));
    // Creates the missing parents a and a/b as well.
    ASSERT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->createDirectory(deep));  // already there
    EXPECT_TRUE(files->isDirectoryExist(deep));
    EXPECT_TRUE(files->isDirectoryExist(deep + "/"));

    ASSERT_TRUE(files->writeStringToFile("1", writable.file("a/one.txt")));
    ASSERT_TRUE(files->writeStringToFile("2", writable.file("a/two.txt")));
    EXPECT_EQ(files->listFiles(writable.file("a")), (std::vector<std::string>{"b/", "one.txt", "two.txt"}));
    EXPECT_TRUE(files->listFiles(writable.file("none")).empty());

    // The target already exists and is replaced: two.txt held \"2\" and holds \"1\" afterwards.
    EXPECT_TRUE(files->renameFile(writable.file("a/one.txt"), writable.file("a/two.txt")));
    EXPECT_EQ(readFile(writable.file("a/two.txt")), "1");
    // The source moved away in the step before, so there is nothing left to rename.
    EXPECT_FALSE(files->renameFile(writable.file("a/one.txt"), writable.file("a/x.txt")));

    EXPECT_TRUE(files->removeFile(writable.file("a/two.txt")));
    EXPECT_FALSE(files->removeFile(writable.file("a/two.txt")));
    EXPECT_FALSE(files->removeFile(deep));  // not a file

    // The directory still contains b/c, so removal has to take the whole tree. Removing it once
    // more then reports failure.
    EXPECT_TRUE(files->removeDirectory(writable.file("a")));
    EXPECT_FALSE(files->isDirectoryExist(writable.file("a")));
    EXPECT_FALSE(files->removeDirectory(writable.file("a")));

    // Relative directories are looked up under the assets.
    writeFile(assets.file("rooms/r1/config.json"), "{}");
    EXPECT_TRUE(files->isDirectoryExist("rooms"));
    EXPECT_EQ(files->listFiles("rooms"), std::vector<std::string>{"r1/"});
}

// Code that appends a file name directly to the writable path relies on the closing slash, and on
// the path not depending on the current working directory.
TEST_F(FileUtilsTest, WritablePathIsAbsoluteWithASeparatorOrUnset) {
    files->setWritablePath(writable.path() + "sub");
    EXPECT_EQ(files->getWritablePath(), writable.path() + "sub/");
    files->setWritablePath("relative/dir");
    EXPECT_TRUE(FileUtils::isAbsolutePath(files->getWritablePath()));
    EXPECT_EQ(files->getWritablePath().back(), '/');

    // An empty directory (what a null Java string reads as) is not the working directory: none
    // is set, and the relative paths built on it are neither written nor read as stored files.
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), "");
    const char* relative = "stray.txt";
    // With no writable path, a joined name is just \"stray.txt\", which the system would resolve
    // against the working directory. Every changing call must refuse it.
    EXPECT_FALSE(files->writeStringToFile("x", relative));
    EXPECT_FALSE(files->createDirectory("stray"));
    EXPECT_FALSE(files->removeFile(relative));
    EXPECT_FALSE(files->removeDirectory("stray"));
    EXPECT_FALSE(files->renameFile(relative, "other.txt"));
    std::string text;
    // Unreadable and not Missing: a caller must not conclude that no stored file exists and start
    // a new one.
    EXPECT_EQ(files->readFile(relative, text), FileUtils::ReadResult::Unreadable);
}

// Callers that may create or replace a file need to know whether it is absent or merely could not
// be opened, so the two results must not be mixed up.
TEST_F(FileUtilsTest, ReadFileTellsAMissingFileFromOneThatCannotBeRead) {
    writeFile(writable.file("a.txt"), "abcdef");
    std::string text = "old";
    EXPECT_EQ(files->readFile(writable.file("a.txt"), text), FileUtils::ReadResult::Read);
    EXPECT_EQ(text, "abcdef");
    // The last argument limits the bytes read: 4 of the 6 are returned, and the result still
    // counts as Read.
    EXPECT_EQ(files->readFile(writable.file("a.txt"), text, 4), FileUtils::ReadResult::Read);
    EXPECT_EQ(text, "abcd");
    EXPECT_EQ(files->readFile(writable.file("none.txt"), text), FileUtils::ReadResult::Missing);
    // The output is cleared on failure, so the \"abcd\" of the previous call does not stay behind.
    EXPECT_EQ(text, "");
    // a.txt is a regular file, so nothing can exist below it. That counts as missing, not as a
    // read error.
    EXPECT_EQ(files->readFile(writable.file("a.txt/below"), text), FileUtils::ReadResult::Missing);
    EXPECT_EQ(files->readFile(writable.path(), text), FileUtils::ReadResult::Unreadable);  // a directory
    {
        // Opening any file fails while this object lives. Even none.txt is then Unreadable,
        // because its absence cannot be established.
        testing_support::NoFileDescriptorsLeft exhausted;
        EXPECT_EQ(files->readFile(writable.file("a.txt"), text), FileUtils::ReadResult::Unreadable);
        EXPECT_EQ(files->readFile(writable.file("none.txt"), text), FileUtils::ReadResult::Unreadable);
    }
}
