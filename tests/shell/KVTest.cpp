#include <gtest/gtest.h>

#include <string>

#include "ShellFixture.h"
#include "shell/KV.h"
#include "support/ProcessLimits.h"

using qel::KV;
using testing_support::fileExists;
using testing_support::readFile;
using testing_support::writeFile;

using KVTest = ShellTest;

TEST_F(KVTest, FileNamesTakeTheFirstDigitOfEachDigestByteAndAllOfTheLast) {
    KV kv("gkv");
    EXPECT_EQ(kv.getRoot(), writable.path() + "gkv/");
    EXPECT_TRUE(files->isDirectoryExist(writable.path() + "gkv"));
    struct Case {
        const char* key;
        const char* name;
    };
    const Case cases[] = {
        {"__gggg__", "c388d9ad37cf59a70"},
        {"abc", "91593d4bd9372e772"},
        // MD5 f96b697d7cb7938d525a2f31aaf161d0
        {"message digest", "f6677b985523af6d0"},
        // MD5 d41d8cd98f00b204e9800998ecf8427e: bytes 00 and 04 have a single digit
        {"", "d18d80b4e899ef47e"},
        // MD5 1fd39ec4ae27c827e8865d7057769c05: the last byte is below 16, so 16 characters
        {"key18", "1d9ca2c2e8575795"},
    };
    for (const Case& c : cases) EXPECT_EQ(kv.hashKey(c.key), c.name) << c.key;
}

TEST_F(KVTest, RecordsAreLittleEndianIntsAndSingleByteBools) {
    KV kv("gkv");
    struct Case {
        int value;
        std::string bytes;
    };
    const Case ints[] = {
        {0x01020304, std::string("\x04\x03\x02\x01", 4)},
        {-2, std::string("\xfe\xff\xff\xff", 4)},
        {0, std::string(4, '\0')},
        {2147483647, std::string("\xff\xff\xff\x7f", 4)},
    };
    for (const Case& c : ints) {
        ASSERT_TRUE(kv.set<int>("n", c.value));
        EXPECT_EQ(readFile(kv.pathForKey("n")), c.bytes) << c.value;
        EXPECT_EQ(kv.get<int>("n", 99), c.value);
    }
    ASSERT_TRUE(kv.set<bool>("b", true));
    EXPECT_EQ(readFile(kv.pathForKey("b")), std::string("\x01", 1));
    EXPECT_TRUE(kv.get<bool>("b", false));
    ASSERT_TRUE(kv.set<bool>("b", false));
    EXPECT_EQ(readFile(kv.pathForKey("b")), std::string("\x00", 1));
    EXPECT_FALSE(kv.get<bool>("b", true));

    // The store is the files: a second store of the same name reads what the first wrote.
    kv.set<int>("__gggg__", 130);
    KV again("gkv");
    EXPECT_EQ(again.get<int>("__gggg__", 100), 130);
    EXPECT_EQ(readFile(writable.path() + "gkv/c388d9ad37cf59a70"), std::string("\x82\x00\x00\x00", 4));
}

TEST_F(KVTest, MissingOrShortFilesGiveTheDefault) {
    KV kv("gkv");
    EXPECT_EQ(kv.get<int>("absent", 100), 100);
    EXPECT_TRUE(kv.get<bool>("absent", true));

    const std::string intPath = kv.pathForKey("i");
    for (size_t length = 0; length < 4; ++length) {
        writeFile(intPath, std::string(length, '\x05'));
        EXPECT_EQ(kv.get<int>("i", -7), -7) << length << " bytes";
    }
    // A longer file is read from its start.
    writeFile(intPath, std::string("\x05\x00\x00\x00\xff\xff", 6));
    EXPECT_EQ(kv.get<int>("i", -7), 5);

    const std::string boolPath = kv.pathForKey("f");
    writeFile(boolPath, "");
    EXPECT_TRUE(kv.get<bool>("f", true));
    writeFile(boolPath, "\x07");  // any non-zero byte is true
    EXPECT_TRUE(kv.get<bool>("f", false));
}

TEST_F(KVTest, AKillDuringAWriteKeepsTheOldRecord) {
    KV kv("gkv");
    ASSERT_TRUE(kv.set<int>("__gggg__", 250));
    for (size_t cut = 0; cut < 4; ++cut) {
        files->interruptNextWriteAfter(cut);
        EXPECT_FALSE(kv.set<int>("__gggg__", 280));
        EXPECT_EQ(kv.get<int>("__gggg__", 100), 250) << "killed after " << cut << " bytes";
    }
    // A key written for the first time and killed has no record: the default.
    files->interruptNextWriteAfter(1);
    EXPECT_FALSE(kv.set<int>("fresh", 3));
    EXPECT_EQ(kv.get<int>("fresh", 100), 100);

    // Bool records likewise; the next write after a kill goes through.
    ASSERT_TRUE(kv.set<bool>("flag", true));
    files->interruptNextWriteAfter(0);
    EXPECT_FALSE(kv.set<bool>("flag", false));
    EXPECT_TRUE(kv.get<bool>("flag", false));
    EXPECT_TRUE(kv.set<int>("__gggg__", 280));
    EXPECT_EQ(kv.get<int>("__gggg__", 100), 280);
}

TEST_F(KVTest, AStoreWhoseFolderCannotBeMadeReadsDefaultsAndStoresNothing) {
    // A plain file where the folder should be.
    writeFile(writable.file("blocked"), "x");
    KV kv("blocked");
    EXPECT_FALSE(kv.set<int>("k", 1));
    EXPECT_EQ(kv.get<int>("k", 42), 42);
    EXPECT_FALSE(kv.get<bool>("k", false));
    EXPECT_EQ(readFile(writable.file("blocked")), "x");
}

TEST_F(KVTest, ARecordThatCannotBeReadIsNotReplacedByOneCountedFromTheDefault) {
    KV kv("gkv");
    ASSERT_TRUE(kv.set<int>("__gggg__", 5000));
    const std::string stored = readFile(kv.pathForKey("__gggg__"));

    int value = -1;
    {
        testing_support::NoFileDescriptorsLeft exhausted;
        EXPECT_EQ(kv.read<int>("__gggg__", value), KV::ReadResult::Unreadable);
        EXPECT_EQ(value, -1);
        EXPECT_EQ(kv.get<int>("__gggg__", 100), 100);
    }
    // The disk works again, but the caller's next value came from that default.
    EXPECT_FALSE(kv.set<int>("__gggg__", 100 + 30));
    EXPECT_EQ(readFile(kv.pathForKey("__gggg__")), stored);
    // A read that succeeds lets it be written again; other keys were never held back.
    EXPECT_EQ(kv.get<int>("__gggg__", 100), 5000);
    EXPECT_TRUE(kv.set<int>("__gggg__", 5030));
    EXPECT_EQ(kv.get<int>("__gggg__", 100), 5030);
    EXPECT_TRUE(kv.set<bool>("other", true));
    bool flag = false;
    EXPECT_EQ(kv.read<bool>("missing", flag), KV::ReadResult::Missing);
}
