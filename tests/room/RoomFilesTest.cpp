// The room's files: the progress file (bytes, round trip, hostile data), the room config file,
// the catalogue and the scene file.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RoomBytes.h"
#include "engine/storage/FileUtils.h"
#include "room/RoomConfig.h"
#include "room/RoomNode.h"
#include "room/RoomSceneFile.h"
#include "room/RoomStream.h"
#include "support/TempDir.h"

using qel::RoomConfig;
using qel::RoomNode;
using qel::RoomNodeManager;
using room_test::Bytes;
using testing_support::TempDir;

namespace {

// Gives each test its own temporary writable folder. FileUtils is shared, so SetUp must point it
// at the new folder before a RoomConfig is built, because the constructor already reads the
// progress file from there.
class RoomFiles : public ::testing::Test {
protected:
    void SetUp() override { files->setWritablePath(writable.path()); }

    // Builds the path by hand instead of asking RoomConfig, so the tests also pin the file name: a
    // changed prefix would make the saved files unreadable here.
    std::string progressFile(const std::string& room) const { return writable.file(std::string("._r_.b.") + room); }
    std::vector<uint8_t> progressBytes(const std::string& room) const {
        return files->getDataFromFile(progressFile(room));
    }
    // A failed ASSERT only leaves this helper, not the test that called it; the test is marked as
    // failed but runs on.
    void writeProgress(const std::string& room, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(files->writeDataToFile(bytes, progressFile(room)));
    }

    TempDir writable;
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

// Fills in just the object and the variant name, which is what choosing a variant records; the
// other fields keep their defaults.
RoomNode variant(const std::string& object, const std::string& name) {
    RoomNode node;
    node.object = object;
    node.name = name;
    return node;
}

using Set = std::set<std::string>;
using Map = std::map<std::string, std::string>;

// The entries of "objs" and "default" belong together by position, so rug starts with rug_round. A
// "first-step" of 2 offers the first two objects, wall and rug, although wall is already owned.
const char* const kLivingConfig = R"({
  "owned": ["wall"],
  "objs": ["wall", "rug", "sofa", "lamp"],
  "default": ["wall_cream", "rug_round", "sofa_red", "lamp_floor"],
  "first-step": 2
})";

}  // namespace

// ---- the progress file ----------------------------------------------------------------------------

TEST_F(RoomFiles, ProgressFileHoldsTheThreeBlocksInKeyOrder) {
    // With an empty config text and no progress file yet, the state starts empty and holds only
    // what is assigned below.
    RoomConfig config("living", "");
    config.owned = {"wall", "rug"};
    config.activated = {"sofa"};
    config.chosen = {{"wall", "wall_cream"}, {"rug", "rug_round"}};
    ASSERT_TRUE(config.save());

    // Each block is an int32 tag, a uint64 count and then the keys; the third has key and value
    // pairs. The sets and the map are sorted, so rug comes before wall although it was assigned
    // after it. The first block takes 4 + 8 + (8 + 3) + (8 + 4) = 35 bytes.
    const std::vector<uint8_t> expected = Bytes()
                                              .i32(1).u64(2).key("rug").key("wall")
                                              .i32(2).u64(1).key("sofa")
                                              .i32(3).u64(2).key("rug").key("rug_round").key("wall").key("wall_cream")
                                              .data;
    EXPECT_EQ(progressBytes("living"), expected);
    EXPECT_EQ(config.serialize(), expected);

    // Read into an empty state, the file gives back exactly what was saved.
    RoomConfig back("living", "");
    EXPECT_EQ(back.owned, config.owned);
    EXPECT_EQ(back.activated, config.activated);
    EXPECT_EQ(back.chosen, config.chosen);
}

TEST_F(RoomFiles, AnEmptyStateWritesThreeEmptyBlocks) {
    RoomConfig config("empty", "");
    ASSERT_TRUE(config.save());
    // An empty block still has its tag and count, so the file is 3 * 12 = 36 bytes and not empty.
    EXPECT_EQ(progressBytes("empty"), Bytes().i32(1).u64(0).i32(2).u64(0).i32(3).u64(0).data);
}

TEST_F(RoomFiles, TheProgressFileAddsToTheRoomConfig) {
    // Saved: the rug chosen, the sofa offered next. The room config offers wall and rug first.
    writeProgress("living", Bytes()
                                .i32(1).u64(1).key("rug")
                                .i32(2).u64(1).key("sofa")
                                .i32(3).u64(1).key("rug").key("rug_stripe")
                                .data);
    RoomConfig config("living", kLivingConfig);
    EXPECT_EQ(config.owned, (Set{"rug", "wall"}));
    // The rug stays offered from "first-step" after it was chosen: nothing is removed.
    EXPECT_EQ(config.activated, (Set{"rug", "sofa", "wall"}));
    // The defaults come first and the saved choices are laid over them: the rug changes from
    // rug_round to rug_stripe, while the other three objects keep their defaults.
    EXPECT_EQ(config.chosen, (Map{{"wall", "wall_cream"}, {"rug", "rug_stripe"}, {"sofa", "sofa_red"},
                                  {"lamp", "lamp_floor"}}));
}

TEST_F(RoomFiles, ReadingPassesOverUnknownTagsAndStopsCleanlyAtTheEnd) {
    // An unknown tag costs just its own four bytes, with no count or contents skipped after it, so
    // the next word is tried as a tag again. That is how the blocks after 7 and 0 are still found.
    writeProgress("living", Bytes()
                                .i32(7)                      // not ours: passed over
                                .i32(1).u64(1).key("lamp")
                                .i32(0)
                                .i32(3).u64(1).key("lamp").key("lamp_arc")
                                .raw("xy")                   // less than a tag: the end
                                .data);
    RoomConfig config("living", "");
    EXPECT_EQ(config.owned, Set{"lamp"});
    EXPECT_EQ(config.chosen, (Map{{"lamp", "lamp_arc"}}));
}

TEST_F(RoomFiles, KeysAreCutAtTheirFirstZeroByte) {
    // The explicit size of 8 is needed to get the zero byte into the string; without it the
    // literal would end at "rug". The file then holds a key of length 8, of which the part before
    // the zero is kept.
    writeProgress("living", Bytes().i32(1).u64(1).key(std::string("rug\0junk", 8)).data);
    RoomConfig config("living", "");
    EXPECT_EQ(config.owned, Set{"rug"});
}

// Serializes a state without saving it, then writes each prefix of those bytes, from none to all
// of them, as the progress file and reads it back.
TEST_F(RoomFiles, EveryCutOfAProgressFileReadsWithoutGoingPastIt) {
    RoomConfig full("cut", "");
    full.owned = {"rug", "wall"};
    full.activated = {"sofa"};
    full.chosen = {{"rug", "rug_round"}, {"wall", "wall_cream"}};
    const std::vector<uint8_t> bytes = full.serialize();
    for (size_t n = 0; n <= bytes.size(); ++n) {
        SCOPED_TRACE(n);
        writeProgress("cut", std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        RoomConfig config("cut", "");
        // Whatever was read is a part of the whole: whole entries only.
        for (const std::string& key : config.owned) EXPECT_TRUE(full.owned.count(key)) << key;
        for (const std::string& key : config.activated) EXPECT_TRUE(full.activated.count(key)) << key;
        // A pair whose value was cut off must not show up with an empty or shortened value: it
        // would differ from the full state here, as would an unknown key, for which operator[]
        // yields an empty string.
        for (const auto& [key, value] : config.chosen) EXPECT_EQ(full.chosen[key], value);
        // The checks above would also pass if nothing were read at all, so the uncut file is
        // compared for equality.
        if (n == bytes.size()) {
            EXPECT_EQ(config.owned, full.owned);
            EXPECT_EQ(config.chosen, full.chosen);
        }
    }
}

// Counts and lengths in the file are only claims. Reading has to end where the data ends, not
// after the number of entries a count announces.
TEST_F(RoomFiles, HostileProgressFilesReadWithoutLargeWorkOrOverflow) {
    const std::string longKey(255, 'k');
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        Set owned;
    };
    // The longest key that is read has 254 bytes. One of 255 ends the whole reading: rug, read
    // before it, stays, and the sofa block after it is not reached. The count of ~0 still yields
    // its one real key, and in the last case tag 1 stands at the end without a count.
    const std::vector<Case> cases = {
        {"a huge count and one key", Bytes().i32(1).u64(~uint64_t(0)).key("rug").data, Set{"rug"}},
        {"a huge key length", Bytes().i32(1).u64(1).u64(~uint64_t(0)).raw("rug").data, Set{}},
        {"a key of 255 bytes stops the reading",
         Bytes().i32(1).u64(2).key("rug").key(longKey).i32(1).u64(1).key("sofa").data, Set{"rug"}},
        {"a key of 254 bytes is read", Bytes().i32(1).u64(1).key(std::string(254, 'k')).data,
         Set{std::string(254, 'k')}},
        {"a map block with a huge count", Bytes().i32(3).u64(uint64_t(1) << 62).key("a").key("b").data, Set{}},
        {"a value length past the end", Bytes().i32(3).u64(1).key("rug").u64(1000).raw("abc").data, Set{}},
        {"tags alone", Bytes().i32(5).i32(6).i32(-1).i32(1).data, Set{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeProgress("hostile", c.bytes);
        RoomConfig config("hostile", "");
        // Only the owned set is compared, so for the map cases this shows that the reading ends
        // and that no map key or value lands among the owned objects.
        EXPECT_EQ(config.owned, c.owned);
    }
}

// The writer keeps to the reader's limit. A name of 255 bytes in the file would stop the reading
// there and lose the entries behind it, so it is left out when saving.
TEST_F(RoomFiles, TheWriterLeavesOutOverLongNamesAndSaysSo) {
    const std::string longName(255, 'n');
    RoomConfig config("living", "");
    config.owned = {"rug", longName};
    config.chosen = {{"rug", longName}, {"wall", "wall_cream"}};
    // False here means that something was left out, not that no file was written. A pair is
    // dropped whole if either side is too long, so rug loses its choice but stays owned.
    EXPECT_FALSE(config.save());
    // What fits is saved and reads back.
    RoomConfig back("living", "");
    EXPECT_EQ(back.owned, Set{"rug"});
    EXPECT_EQ(back.chosen, (Map{{"wall", "wall_cream"}}));
}

TEST_F(RoomFiles, RoomNamesThatWouldLeaveTheFoldersAreRefused) {
    // Refused are the empty name, both kinds of slash, a leading pair of dots, and a zero byte,
    // which needs the explicit size of 3 to be part of the string.
    for (const std::string& name : {std::string(), std::string("a/b"), std::string("..x"), std::string("a\\b"),
                                    std::string("/abs"), std::string("r\0m", 3)}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(RoomConfig::isRoomName(name));
        RoomConfig config(name, kLivingConfig);
        // A refused name gives an empty progress path, and save fails on it. The folder checked
        // after the loop is therefore still empty.
        EXPECT_EQ(config.progressPath(), "");
        EXPECT_FALSE(config.save());
        // The room config text still counts.
        EXPECT_EQ(config.owned, Set{"wall"});
    }
    EXPECT_TRUE(files->listFiles(writable.path()).empty());
    EXPECT_TRUE(RoomConfig::isRoomName("living"));
}

TEST_F(RoomFiles, AFailedSaveIsReportedAndKeepsTheState) {
    // The writable "directory" is a file: nothing can be written under it.
    testing_support::writeFile(writable.file("blocked"), "x");
    files->setWritablePath(writable.file("blocked"));
    RoomConfig config("living", kLivingConfig);
    // The choice is applied in memory before it is saved, and a failed save does not undo it. The
    // caller gets false while the new variant is already in place.
    EXPECT_FALSE(config.replaceWith(variant("rug", "rug_stripe")));
    EXPECT_EQ(config.chosen["rug"], "rug_stripe");
    EXPECT_TRUE(config.owned.count("rug"));
}

// ---- the room config file -------------------------------------------------------------------------

TEST_F(RoomFiles, RoomConfigFiles) {
    struct Case {
        const char* what;
        const char* text;
        Set owned, activated;
        std::vector<std::string> objs;
        Map chosen;
    };
    // "first-step" is limited to the number of objects, so 18446744073709551615 with one object
    // offers one. For an array only its length counts: [0, "x"] offers two. In the mixed case,
    // objs drops {} first, which moves "b" to position 1, while default keeps its positions, so
    // "b1" at 1 goes to "b" and the number at 0 leaves "a" without a variant.
    const std::vector<Case> cases = {
        {"first-step as an integer", R"({"objs": ["a", "b", "c"], "first-step": 1})", {}, {"a"}, {"a", "b", "c"}, {}},
        {"first-step as an array counts its elements", R"({"objs": ["a", "b", "c"], "first-step": [0, "x"]})",
         {}, {"a", "b"}, {"a", "b", "c"}, {}},
        {"first-step larger than objs offers every object", R"({"objs": ["a", "b"], "first-step": 9})", {},
         {"a", "b"}, {"a", "b"}, {}},
        {"a huge first-step", R"({"objs": ["a"], "first-step": 18446744073709551615})", {}, {"a"}, {"a"}, {}},
        {"a negative or fractional first-step offers nothing", R"({"objs": ["a"], "first-step": -3})", {}, {},
         {"a"}, {}},
        {"first-step of another type", R"({"objs": ["a"], "first-step": "2"})", {}, {}, {"a"}, {}},
        {"default longer than objs", R"({"objs": ["a", "b"], "default": ["a1", "b1", "c1", "d1"]})", {}, {},
         {"a", "b"}, {{"a", "a1"}, {"b", "b1"}}},
        {"default shorter than objs", R"({"objs": ["a", "b"], "default": ["a1"]})", {}, {}, {"a", "b"},
         {{"a", "a1"}}},
        {"elements of other types are left out",
         R"({"owned": ["a", 3, null], "objs": ["a", {}, "b"], "default": [1, "b1"]})", {"a"}, {}, {"a", "b"},
         {{"b", "b1"}}},
        {"keys of other types", R"({"owned": "a", "objs": {"a": 1}, "default": 4})", {}, {}, {}, {}},
        {"every key absent", "{}", {}, {}, {}, {}},
        {"not JSON", "{\"objs\": [", {}, {}, {}, {}},
        {"another root", R"(["a", "b"])", {}, {}, {}, {}},
        {"an empty (missing) file", "", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No progress file exists for this room in the new folder, so the results come from the
        // config text alone.
        RoomConfig config("fresh", c.text);
        EXPECT_EQ(config.roomName, "fresh");
        EXPECT_EQ(config.owned, c.owned);
        EXPECT_EQ(config.activated, c.activated);
        EXPECT_EQ(config.objs, c.objs);
        EXPECT_EQ(config.chosen, c.chosen);
    }
}

// The two sources are read independently: text that fails to parse leaves objs empty but does not
// keep the saved progress from being loaded.
TEST_F(RoomFiles, ABrokenConfigStillReadsTheProgressFile) {
    writeProgress("living", Bytes().i32(1).u64(1).key("rug").data);
    RoomConfig config("living", "not json");
    EXPECT_EQ(config.owned, Set{"rug"});
    EXPECT_TRUE(config.objs.empty());
}

// ---- choosing -------------------------------------------------------------------------------------

TEST_F(RoomFiles, ChoosingVariantsOffersTheNextObjectsInOrder) {
    RoomConfig config("living", kLivingConfig);
    EXPECT_EQ(config.activated, (Set{"rug", "wall"}));
    // The next object is the first in the order of objs that is neither owned nor offered: wall is
    // owned, rug is offered, so it is sofa.
    EXPECT_EQ(config.nextActivedObj(), "sofa");

    // Choosing a variant moves its object from offered to owned, offers the next one in line and
    // records the choice. With sofa now offered, lamp is next.
    ASSERT_TRUE(config.replaceWith(variant("rug", "rug_stripe")));
    EXPECT_EQ(config.owned, (Set{"rug", "wall"}));
    EXPECT_EQ(config.activated, (Set{"sofa", "wall"}));
    EXPECT_EQ(config.chosen["rug"], "rug_stripe");
    EXPECT_EQ(config.nextActivedObj(), "lamp");

    ASSERT_TRUE(config.replaceWith(variant("sofa", "sofa_blue")));
    EXPECT_EQ(config.activated, (Set{"lamp", "wall"}));
    // The last object not yet owned or offered: choosing it offers nothing new.
    ASSERT_TRUE(config.replaceWith(variant("lamp", "lamp_arc")));
    EXPECT_EQ(config.activated, Set{"wall"});
    EXPECT_EQ(config.nextActivedObj(), "");
    // Wall was owned from the start and still offered, so choosing it removes the last offer and
    // adds no new one.
    ASSERT_TRUE(config.replaceWith(variant("wall", "wall_mint")));
    EXPECT_TRUE(config.activated.empty());

    // Each choice was saved: a fresh state from the file alone matches.
    RoomConfig back("living", "");
    EXPECT_EQ(back.owned, (Set{"lamp", "rug", "sofa", "wall"}));
    EXPECT_TRUE(back.activated.empty());
    EXPECT_EQ(back.chosen, (Map{{"wall", "wall_mint"}, {"rug", "rug_stripe"}, {"sofa", "sofa_blue"},
                                {"lamp", "lamp_arc"}}));
}

// ---- the catalogue --------------------------------------------------------------------------------

TEST(RoomCatalogue, ReadsObjectsVariantsAndLayers) {
    RoomNodeManager* catalogue = RoomNodeManager::getInstance();
    // Entries without a name are dropped together with their variants, hence no orphan, and so are
    // elements that are not objects. A variant needs both a name and a "tex". An object without
    // variants, such as lamp, stays as an entry with an empty list.
    catalogue->initWithText(R"([
      {"name": "sofa", "objs": [
        {"name": "sofa_red", "tex": "p.png", "gold": 150, "discount": 0.5, "ad": true, "rooms": ["living", 4, "den"],
         "objs": [{"name": "shadow", "tex": "s.png", "x": 8, "y": -8.5},
                  {"name": "tex", "tex": "t.png"},
                  {"name": "selector"},
                  {"tex": "x.png"},
                  {"name": "selector", "tex": "sel.png", "x": "3"}]},
        {"name": "sofa_blue", "tex": "p.png", "gold": 2.5, "ad": "yes"},
        {"name": "no_tex"},
        {"tex": "no_name.png"},
        7
      ]},
      {"name": "lamp"},
      {"objs": [{"name": "orphan", "tex": "o.png"}]},
      "rug"
    ])");
    EXPECT_EQ(catalogue->entryNames, (std::vector<std::string>{"sofa", "lamp"}));
    ASSERT_EQ(catalogue->variantsOf("sofa").size(), 2u);
    EXPECT_TRUE(catalogue->variantsOf("lamp").empty());

    const RoomNode* red = catalogue->findNode("sofa_red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->object, "sofa");
    EXPECT_EQ(red->tex, "p.png");
    EXPECT_EQ(red->gold, 150);
    EXPECT_FLOAT_EQ(red->discount, 0.5f);
    EXPECT_TRUE(red->adUnlock);
    // The number in "rooms" is left out, and the set returns the two names sorted.
    EXPECT_EQ(red->rooms, (Set{"den", "living"}));
    EXPECT_EQ(red->folder(), "rooms/objs/sofa/sofa_red/");
    // Of the five layers, the one without "tex" and the one without a name are dropped; the other
    // three keep their file order, so a layer's index can differ from its place in the text.
    ASSERT_EQ(red->layers.size(), 3u);
    EXPECT_EQ(red->layers[0].name, "shadow");
    EXPECT_FLOAT_EQ(red->layers[0].x, 8);
    EXPECT_FLOAT_EQ(red->layers[0].y, -8.5f);
    EXPECT_EQ(red->layers[1].name, "tex");
    EXPECT_EQ(red->layers[1].x, 0);
    EXPECT_EQ(red->layers[2].tex, "sel.png");
    EXPECT_EQ(red->layers[2].x, 0);  // "x" was not a number

    const RoomNode* blue = catalogue->findNode("sofa_blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->gold, 0);  // not a 32-bit integer
    EXPECT_FALSE(blue->adUnlock);
    EXPECT_TRUE(blue->rooms.empty());

    EXPECT_EQ(catalogue->findNode("orphan"), nullptr);
    EXPECT_EQ(catalogue->findNode("no_tex"), nullptr);
    // Lookups add nothing.
    EXPECT_EQ(catalogue->findNode("missing"), nullptr);
    EXPECT_TRUE(catalogue->variantsOf("missing").empty());
    // Counted after the failed lookups: two variants and two objects. A lookup that inserted an
    // empty entry for "missing" would show up here.
    EXPECT_EQ(catalogue->nodes.size(), 2u);
    EXPECT_EQ(catalogue->objects.size(), 2u);
}

// A later object of the same name replaces the whole variant list and does not merge with it, so
// rug ends with r2 alone. The r1 node can still be found by its own name, and entryNames keeps
// both occurrences of rug in file order.
TEST(RoomCatalogue, TheLastOfEqualNamesWins) {
    RoomNodeManager* catalogue = RoomNodeManager::getInstance();
    catalogue->initWithText(R"([
      {"name": "rug", "objs": [{"name": "r1", "tex": "a.png"}, {"name": "r1", "tex": "b.png"}]},
      {"name": "mat", "objs": [{"name": "m1", "tex": "m.png"}]},
      {"name": "rug", "objs": [{"name": "r2", "tex": "c.png"}]}
    ])");
    EXPECT_EQ(catalogue->findNode("r1")->tex, "b.png");
    ASSERT_EQ(catalogue->variantsOf("rug").size(), 1u);
    EXPECT_EQ(catalogue->variantsOf("rug")[0].name, "r2");
    EXPECT_EQ(catalogue->entryNames, (std::vector<std::string>{"rug", "mat", "rug"}));
}

TEST(RoomCatalogue, TextThatIsNotAnArrayLeavesItEmpty) {
    RoomNodeManager* catalogue = RoomNodeManager::getInstance();
    for (const char* text : {"", "[", R"({"name": "rug"})", "42"}) {
        // Fills the shared catalogue first, so that the empty result shows that the second call
        // cleared the old contents even though its text gave nothing.
        catalogue->initWithText(R"([{"name": "rug", "objs": [{"name": "r1", "tex": "a.png"}]}])");
        catalogue->initWithText(text);
        EXPECT_TRUE(catalogue->objects.empty()) << text;
        EXPECT_TRUE(catalogue->nodes.empty()) << text;
        EXPECT_TRUE(catalogue->entryNames.empty()) << text;
    }
}

// ---- the scene file -------------------------------------------------------------------------------

namespace {

// A scene is an object count followed by the objects: two floats, three words, a name and a signed
// sub-record count. Each sub-record has five words and two strings, which may be empty. Wall has
// no sub-records and rug has two, so a reader that skips them wrongly does not get through rug.
Bytes twoObjectScene() {
    return Bytes()
        .u32(2)
        .f32(360).f32(640).u32(1).u32(2).u32(3).str("wall").i32(0)
        .f32(-12.5f).f32(250).u32(0).u32(0).u32(0).str("rug").i32(2)
        .u32(1).u32(2).u32(3).u32(4).u32(5).str("anchor").str("")
        .u32(9).u32(9).u32(9).u32(9).u32(9).str("").str("hint");
}

}  // namespace

TEST(RoomSceneFile, ReadsObjectsWithTheirSubRecords) {
    std::vector<uint8_t> bytes = twoObjectScene().f32(1).data;  // trailing bytes are not read
    const std::vector<qel::RoomSceneObject> objects = qel::readRoomScene(bytes);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "wall");
    EXPECT_FLOAT_EQ(objects[0].x, 360);
    EXPECT_FLOAT_EQ(objects[0].y, 640);
    EXPECT_EQ(objects[1].name, "rug");
    EXPECT_FLOAT_EQ(objects[1].x, -12.5f);
    EXPECT_FLOAT_EQ(objects[1].y, 250);

    // A negative sub-record count means none.
    bytes = Bytes().u32(1).f32(1).f32(2).u32(0).u32(0).u32(0).str("lamp").i32(-5).data;
    // The object itself is kept: a count of -5 is treated like 0 and is not taken as damage.
    ASSERT_EQ(qel::readRoomScene(bytes).size(), 1u);
}

TEST(RoomSceneFile, CutAndHostileFilesKeepTheWholeObjectsBeforeTheDamage) {
    const std::vector<uint8_t> bytes = twoObjectScene().data;
    // 36 bytes in all: a cut at 35 loses wall, and one at 36 keeps it although the count still
    // announces two objects. The loop stops before the full length, so rug is never whole and one
    // object is the most a cut can give.
    const size_t firstObjectEnd = 4 + 20 + 8 + 4;  // count, five words, "wall", sub-record count
    for (size_t n = 0; n < bytes.size(); ++n) {
        SCOPED_TRACE(n);
        const auto objects = qel::readRoomScene(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(n)));
        EXPECT_EQ(objects.size(), n >= firstObjectEnd ? 1u : 0u);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        size_t objects;
    };
    // An object is kept only once its sub-records have been read too, so a huge sub-record count
    // or a string cut inside one drops it. The name length 0xFFFFFFF0 starts at offset 28 after
    // its length word; added in 32 bits, the end would wrap to 12 and look as if it lay inside the
    // file.
    const std::vector<Case> cases = {
        {"a huge object count", Bytes().u32(0xFFFFFFFFu).f32(1).f32(2).u32(0).u32(0).u32(0).str("a").i32(0).data, 1},
        {"a huge name length", Bytes().u32(1).f32(1).f32(2).u32(0).u32(0).u32(0).u32(0xFFFFFFF0u).raw("a").data, 0},
        {"a huge sub-record count", Bytes().u32(1).f32(1).f32(2).u32(0).u32(0).u32(0).str("a").i32(0x7FFFFFFF).data,
         0},
        {"a sub-record string past the end",
         Bytes().u32(1).f32(1).f32(2).u32(0).u32(0).u32(0).str("a").i32(1).u32(0).u32(0).u32(0).u32(0).u32(0)
             .u32(100).raw("ab").data,
         0},
        {"nothing at all", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(qel::readRoomScene(c.bytes).size(), c.objects);
    }
}

// The length is right for little-endian bytes when both flags are equal, and for reversed bytes
// when they differ. The last word follows the first flag alone: with both set it is 0x03000000
// while the length used is 3, as if the second flag reversed the word once more, for the length
// only.
TEST(RoomStream, StringLengthsFollowTheOrderFlags) {
    // The length 3 little-endian, then as a byte-reversed word (0x03000000 read little-endian).
    const std::vector<uint8_t> little = Bytes().u32(3).raw("abc").data;
    const std::vector<uint8_t> reversed = Bytes().u32(0x03000000u).raw("abc").data;
    struct Case {
        bool a, b;
        const std::vector<uint8_t>* bytes;
        uint32_t lastWord;
    };
    for (const Case& c : {Case{false, false, &little, 3u}, Case{true, true, &little, 0x03000000u},
                          Case{true, false, &reversed, 3u}, Case{false, true, &reversed, 0x03000000u}}) {
        SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b));
        qel::ifstream in(*c.bytes, c.a, c.b);
        EXPECT_EQ(in.readUTF8(), "abc");
        EXPECT_TRUE(in.ok());
        // Four bytes of length and three of text; there is no terminator or padding to step over.
        EXPECT_EQ(in.offset(), 7u);
        EXPECT_EQ(in.lastWord(), c.lastWord);
    }
    // A length past the end reads nothing and fails for good.
    qel::ifstream cut(Bytes().u32(9).raw("abc").u32(0).data);
    EXPECT_EQ(cut.readUTF8(), "");
    EXPECT_FALSE(cut.ok());
    uint32_t word = 1;
    EXPECT_FALSE(cut.readUInt32(word));
    EXPECT_LE(cut.offset(), cut.size());
}
