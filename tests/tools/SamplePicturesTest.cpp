/*
 * Checks the sample pictures in two ways. One test parses each text file with the game's own
 * reader and holds its grid and palette against each other; the other redraws the set with the
 * tools in a temporary folder and compares the bytes. Both list the folder afresh, so a new
 * picture is covered without being named here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "RunTool.h"
#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"
#include "tile/ParseFile.h"

using testing_support::readFile;
using testing_support::TempDir;
using tools_test::run;
using tools_test::sourcePath;
using tools_test::toolPath;

namespace {

const std::string kPictures = std::string(TEST_ASSETS_DIR) + "pictures/";

std::vector<std::string> pictureFiles() {
    std::vector<std::string> names;
    for (const std::string& name : engine::FileUtils::getInstance()->listFiles(kPictures)) {
        // The size test keeps the subtraction from wrapping on short names, and drops a file
        // called just ".txt".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) names.push_back(name);
    }
    return names;
}

}  // namespace

TEST(SamplePictures, EveryPictureIsWellFormedForTheGame) {
    struct Size {
        size_t width, height;
        size_t minColours, maxColours;
    };
    // The known pictures; sample.txt is the one the desktop host opens, pleasant to colour.
    const std::map<std::string, Size> known = {
        {"heart.txt", {16, 16, 2, 8}},
        {"sample.txt", {40, 40, 10, 20}},
        {"landscape.txt", {100, 100, 12, 64}},
        {"mandala.txt", {220, 220, 8, 64}},
    };
    std::vector<std::string> files = pictureFiles();
    // The loop below visits only files that exist, so a known picture that is missing has to fail
    // here.
    for (const auto& [name, size] : known) EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;

    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        std::string text = readFile(kPictures + name);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        EXPECT_EQ(text.find('\r'), std::string::npos);
        Tools::ParseFile::FileData data = Tools::ParseFile::getInstance()->parseText(text);
        ASSERT_FALSE(data.rows.empty());
        ASSERT_FALSE(data.rows[0].empty());
        const size_t width = data.rows[0].size();
        for (const auto& row : data.rows) ASSERT_EQ(row.size(), width);

        // Palette: white entry 0 and N colours, each given by a line, N within the atlas.
        ASSERT_GE(data.colours.size(), 2u);
        // Three palette lines give four entries, so n is 3.
        const size_t n = data.colours.size() - 1;
        EXPECT_LE(n, 64u);
        EXPECT_EQ(data.colours[0], "0xFFFFFFFF");
        for (size_t k = 1; k <= n; ++k) {
            EXPECT_EQ(data.colours[k].size(), 10u) << k;
            // The search starts at 2 to pass over the "0x"; lower-case digits fail.
            EXPECT_EQ(data.colours[k].find_first_not_of("0123456789ABCDEF", 2), std::string::npos) << k;
        }
        // Every cell a number from 0 to N, every colour used.
        std::set<long> used;
        for (const auto& row : data.rows) {
            for (const std::string& cell : row) {
                char* end = nullptr;
                long v = std::strtol(cell.c_str(), &end, 10);
                // An end at the terminator means the whole cell was read as a number; an empty
                // cell would pass that too, hence its own test.
                ASSERT_TRUE(!cell.empty() && *end == '\0' && v >= 0 && v <= long(n)) << cell;
                if (v > 0) used.insert(v);
            }
        }
        // The values are known to lie from 1 to n, so n different ones leave no palette entry
        // unused.
        EXPECT_EQ(used.size(), n);

        auto it = known.find(name);
        if (it != known.end()) {
            EXPECT_EQ(width, it->second.width);
            EXPECT_EQ(data.rows.size(), it->second.height);
            EXPECT_GE(n, it->second.minColours);
            EXPECT_LE(n, it->second.maxColours);
        }
    }
}

TEST(SamplePictures, CommittedFilesAreWhatTheToolsMake) {
    // Redraw every sample with the build's tools and the same script; a change to a drawing or
    // to pic2tile must come with the regenerated files ("ninja sample_pictures").
    TempDir dir;
    ASSERT_EQ(run("/bin/sh", {sourcePath("tools/pic2tile/make_samples.sh"), toolPath("imagegen"), toolPath("pic2tile"),
                              dir.file("sources"), dir.file("pictures")}),
              0);
    std::vector<std::string> made;
    for (const std::string& name : engine::FileUtils::getInstance()->listFiles(dir.file("pictures"))) made.push_back(name);
    // The new list is not filtered by ending, so a stray file of another kind fails here as well.
    EXPECT_EQ(made, pictureFiles());
    for (const std::string& name : made) {
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole pictures.
        EXPECT_TRUE(readFile(dir.file("pictures/") + name) == readFile(kPictures + name)) << name << " is out of date";
    }
}
