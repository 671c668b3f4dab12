// The tutorial's target file "guide.txt": the format, the fractions, and the faults that take the
// defaults.
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/FileUtils.h"
#include "support/TempDir.h"
#include "tile/GuideSteps.h"

namespace {

// Checks the parser of the tutorial's target file at two levels: a table of texts goes straight
// through parse, and real files go through readFile and the engine's search paths. Both routes end
// in expectSteps, which compares the parsed record with an Expected. Inputs at fault are compared
// with a default-constructed GuideSteps, so the defaults' values are not repeated here. The file
// tests change the search paths of the shared FileUtils instance and put them back before they
// end.
struct Expected {
    // Fractions of the size in the first group, x over width and y over height. They may leave 0
    // to 1: -50 on a width of 100 is -0.5.
    float x1, y1, x2, y2;
    int colour1, colour2;
};

// Uses EXPECT rather than ASSERT, so one run reports every field that differs. The points come
// from divisions and are compared with a tolerance of a few float steps, the colours exactly.
void expectSteps(const qel::GuideSteps& s, const Expected& e) {
    EXPECT_FLOAT_EQ(s.x1, e.x1);
    EXPECT_FLOAT_EQ(s.y1, e.y1);
    EXPECT_FLOAT_EQ(s.x2, e.x2);
    EXPECT_FLOAT_EQ(s.y2, e.y2);
    EXPECT_EQ(s.colour1, e.colour1);
    EXPECT_EQ(s.colour2, e.colour2);
}

const qel::GuideSteps kDefaults;
// Copies from kDefaults, so it has to stay below it: objects in one source file are initialised in
// the order they are defined.
const Expected kDefault = {kDefaults.x1, kDefaults.y1, kDefaults.x2, kDefaults.y2, kDefaults.colour1, kDefaults.colour2};

}  // namespace

TEST(GuideSteps, TextsAndTheirRecords) {
    struct Case {
        const char* what;
        std::string text;
        Expected expected;
    };
    const float d = kDefaults.x1;  // every default point coordinate
    // In the first case the size is 100 x 200, so target 1 is 25 / 100 = 0.25 and 50 / 200 = 0.25
    // with colour 7, and target 2 is 0.75 and 0.5 with colour 9. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"the three groups", "#\n100\n200\n#\n25\n50\n7\n#\n75\n100\n9\n", {0.25f, 0.25f, 0.75f, 0.5f, 7, 9}},
        {"carriage returns and empty lines", "#\r\n\r\n100\r200\r\n#\r25\r\n\n50\r7\r#\r75\r100\r9", {0.25f, 0.25f, 0.75f, 0.5f, 7, 9}},
        {"a width of 720.9 divides by 720", "#\n720.9\n720\n#\n360\n180\n3\n#\n72.09\n0\n4\n", {0.5f, 0.25f, 72.09f / 720, 0, 3, 4}},
        {"text after a value and on '#' lines is ignored", "# size\n100 units\n100\n# one\n10 x\n20\n3 blue\n# two\n30\n40\n4\n",
         {0.1f, 0.2f, 0.3f, 0.4f, 3, 4}},
        {"lines before the first '#', extra lines and a fourth group are ignored",
         "notes 5\n6\n#\n100\n100\n999\n#\n10\n20\n3\n11\n#\n30\n40\n4\n12\n#\n1\n2\n5\n", {0.1f, 0.2f, 0.3f, 0.4f, 3, 4}},
        {"points beyond the picture are kept", "#\n100\n100\n#\n-50\n250\n3\n#\n30\n40\n4\n", {-0.5f, 2.5f, 0.3f, 0.4f, 3, 4}},
        {"an empty file", "", kDefault},
        {"groups without values", "#\n#\n#\n", kDefault},
        {"only the size", "#\n100\n100\n", kDefault},
        {"target 2 missing", "#\n100\n100\n#\n10\n20\n3\n", {0.1f, 0.2f, d, d, 3, kDefaults.colour2}},
        {"a colour missing", "#\n100\n100\n#\n10\n20\n#\n30\n40\n4\n", {0.1f, 0.2f, 0.3f, 0.4f, kDefaults.colour1, 4}},
        {"width 0: points default, colours kept", "#\n0\n100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"width 0.9 truncates to 0", "#\n0.9\n100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"negative height", "#\n100\n-100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"height missing", "#\n100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"width not a number", "#\nwide\n100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"width nan or inf", "#\nnan\ninf\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"width beyond an int", "#\n1e30\n100\n#\n10\n20\n3\n#\n30\n40\n4\n", {d, d, d, d, 3, 4}},
        {"a point that is not a number keeps its default", "#\n100\n100\n#\nx\ninf\n3\n#\n30\n40\n4\n", {d, d, 0.3f, 0.4f, 3, 4}},
        {"colours beyond an int are clamped", "#\n100\n100\n#\n10\n20\n99999999999\n#\n30\n40\n-99999999999\n",
         {0.1f, 0.2f, 0.3f, 0.4f, 2147483647, -2147483647 - 1}},
    };
    for (const Case& c : cases) {
        // Adds the case's name to a failure, which would otherwise only point into expectSteps.
        SCOPED_TRACE(c.what);
        expectSteps(qel::GuideSteps::parse(c.text), c.expected);
    }
}

TEST(GuideSteps, ReadsTheAssetAndFallsBackWhenItIsMissing) {
    testing_support::TempDir dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    // The temporary folder replaces the whole list, so no other folder can supply a file for the
    // missing name below.
    files->setSearchPaths({dir.path()});
    testing_support::writeFile(dir.path() + "guide.txt", "#\n50\n50\n#\n25\n10\n5\n#\n5\n45\n6\n");
    // Divided by 50: 25 and 10 give 0.5 and 0.2, 5 and 45 give 0.1 and 0.9.
    expectSteps(qel::GuideSteps::readFile(), {0.5f, 0.2f, 0.1f, 0.9f, 5, 6});
    expectSteps(qel::GuideSteps::readFile("missing.txt"), kDefault);
    // A name that would leave the asset folders is not read.
    expectSteps(qel::GuideSteps::readFile("../guide.txt"), kDefault);
    files->setSearchPaths(saved);
}

TEST(GuideSteps, TheSamplePicturesTargets) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::vector<std::string> saved = files->getSearchPaths();
    files->setSearchPaths({TEST_ASSETS_DIR});
    const qel::GuideSteps steps = qel::GuideSteps::readFile();
    // Restored before the checks, since the record is already held by value and needs no further
    // file access.
    files->setSearchPaths(saved);
    // The tree's light green (17) and the house's cream wall (3) of pictures/sample.txt.
    EXPECT_EQ(steps.colour1, 17);
    EXPECT_EQ(steps.colour2, 3);
    EXPECT_NEAR(steps.x1, 0.77f, 1e-6);
    EXPECT_NEAR(steps.y1, 0.51f, 1e-6);
    EXPECT_NEAR(steps.x2, 0.51f, 1e-6);
    EXPECT_NEAR(steps.y2, 0.51f, 1e-6);
}
