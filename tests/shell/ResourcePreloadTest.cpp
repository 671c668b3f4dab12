/*
 * Tests the path from a preload list file to the loading of its entries. ResourceManager sorts the
 * names of a JSON file into one list per kind, LoadResourceProcessor walks these lists one entry
 * per scheduler update, and FrameLoader passes each entry to the preloader registered for its
 * kind. The fixture swaps in preloaders that record kind and name, so most tests need no real
 * resources. The manager's lists and the preloaders are shared by the whole program, so they are
 * reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "qelCore/data/ParticleDataManager.h"
#include "shell/ResourcePreload.h"

using testing_support::writeFile;

namespace {

using Loaded = std::vector<std::pair<int, std::string>>;

class PreloadTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        manager->lists.clear();
        FrameLoader::resetPreloaders();
        // Record what each kind is asked to preload.
        for (int type = 0; type < kFrameLoaderTypeCount; ++type) {
            // The lambda captures this and the loop's type by value. The registration outlives the
            // fixture object, so TearDown has to reset the preloaders before the object is
            // destroyed.
            FrameLoader::setPreloader(static_cast<kFrameLoaderType>(type),
                                      [this, type](const std::string& name) { loaded.push_back({type, name}); });
        }
    }
    void TearDown() override {
        FrameLoader::resetPreloaders();
        manager->lists.clear();
        ShellTest::TearDown();
    }
    void writeList(const std::string& json) { writeFile(writable.file("preload.json"), json); }
    bool loadList() { return manager->loadResourceConfig(writable.file("preload.json")); }
    // Advances the global scheduler by one update without drawing, so a test decides exactly how
    // many entries a run has loaded.
    static void frame() { engine::Director::getInstance()->getScheduler()->update(1.0f / 60.0f); }

    ResourceManager* manager = ResourceManager::getInstance();
    Loaded loaded;
};

}  // namespace

TEST_F(PreloadTest, ListFileFillsTheListsOfEachKind) {
    writeList(R"({"music": ["bg.mp3"], "skeleton": ["cat", "dog"], "plist": ["stars"],
                 "jpg": ["a.jpg"], "png": ["b.png", 7, "c.png"], "other": ["x"]})");
    ASSERT_TRUE(loadList());
    // All 11 lists exist after a load, although the file fills only five of them; an unknown key
    // such as "other" adds no list.
    ASSERT_EQ(manager->lists.size(), 11u);
    EXPECT_EQ(manager->lists[4], (std::vector<std::string>{"bg.mp3"}));
    EXPECT_EQ(manager->lists[10], (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(manager->lists[1], (std::vector<std::string>{"stars"}));
    EXPECT_EQ(manager->lists[8], (std::vector<std::string>{"a.jpg"}));
    EXPECT_EQ(manager->lists[7], (std::vector<std::string>{"b.png", "c.png"}));  // the number adds nothing
    for (int i : {0, 2, 3, 5, 6, 9}) EXPECT_TRUE(manager->lists[i].empty()) << i;

    // A second file appends.
    writeList(R"({"music": ["win.mp3"]})");
    ASSERT_TRUE(loadList());
    EXPECT_EQ(manager->lists[4], (std::vector<std::string>{"bg.mp3", "win.mp3"}));
}

TEST_F(PreloadTest, BadListFilesAddNothing) {
    const std::string files[] = {
        R"({"jpg": "a.jpg", "png": {"x": 1}, "music": null})",  // values that are not arrays
        R"({"music": ["a.mp3")",                                // broken
        R"(["music"])",                                         // not an object
        std::string(1000000, '['),                              // nested a million deep
        "",                                                     // empty
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text.substr(0, 40));
        writeList(text);
        // The return value is left unchecked here, because the rule under test is only that no
        // name is added and that the 11 lists exist.
        loadList();
        ASSERT_EQ(manager->lists.size(), 11u);
        for (const auto& list : manager->lists) EXPECT_TRUE(list.empty());
    }
    EXPECT_FALSE(manager->loadResourceConfig(writable.file("missing.json")));

    // Longer lists keep what the first 11 hold and lose the rest.
    manager->lists.assign(13, {"keep"});
    writeList(R"({"png": ["p.png"]})");
    // Loading cuts the 13 lists to 11 and appends to what they hold, so list 7 becomes "keep",
    // "p.png".
    ASSERT_TRUE(loadList());
    ASSERT_EQ(manager->lists.size(), 11u);
    EXPECT_EQ(manager->lists[7], (std::vector<std::string>{"keep", "p.png"}));
    EXPECT_EQ(manager->lists[0], (std::vector<std::string>{"keep"}));
}

TEST_F(PreloadTest, ARunLoadsOneEntryPerFrameInListOrder) {
    writeList(R"({"music": ["bg.mp3"], "skeleton": ["cat"], "plist": ["stars"], "png": ["b.png"]})");
    ASSERT_TRUE(loadList());
    // List 5 is filled by hand, which brings the run to five entries.
    manager->lists[5].push_back("tap.wav");

    std::vector<float> progress;
    int completed = 0;
    LoadResourceProcessor::start([&] { ++completed; }, [&](float p) { progress.push_back(p); });
    EXPECT_TRUE(progress.empty());  // nothing before the first frame

    // Four of the five entries are loaded here, so completion must still be pending; the fifth
    // update loads the last entry and completes in the same frame.
    for (int f = 0; f < 4; ++f) frame();
    EXPECT_EQ(completed, 0);
    frame();
    EXPECT_EQ(completed, 1);
    // Progress is a percentage reported after each entry: 1 of 5 gives 20, 5 of 5 gives 100.
    EXPECT_EQ(progress, (std::vector<float>{20, 40, 60, 80, 100}));
    // List 1 first, then 4, 5, 7, 10.
    EXPECT_EQ(loaded, (Loaded{{1, "stars"}, {4, "bg.mp3"}, {5, "tap.wav"}, {7, "b.png"}, {10, "cat"}}));

    // The run is over and unscheduled.
    for (int f = 0; f < 3; ++f) frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress.size(), 5u);
}

TEST_F(PreloadTest, OneEntryLoadsOnTheFirstFrameAndEmptyListsCompleteAtOnce) {
    int completed = 0;
    std::vector<float> progress;
    // The lists are still cleared from SetUp, so start() calls the completion callback before it
    // returns and reports no progress.
    LoadResourceProcessor::start([&] { ++completed; }, [&](float p) { progress.push_back(p); });
    EXPECT_EQ(completed, 1);  // nothing to load
    EXPECT_TRUE(progress.empty());

    manager->lists.assign(11, {});
    manager->lists[8].push_back("only.jpg");
    LoadResourceProcessor::start([&] { ++completed; }, [&](float p) { progress.push_back(p); });
    frame();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(progress, (std::vector<float>{100}));
    EXPECT_EQ(loaded, (Loaded{{8, "only.jpg"}}));

    // Callbacks may be empty; a kind without a preloader is passed over but counted.
    FrameLoader::setPreloader(kFrameLoaderTypeJpg, nullptr);
    // List 8 still holds "only.jpg" from the run above. With its preloader removed the run must
    // pass over it, so loaded stays at one entry.
    LoadResourceProcessor::start(nullptr, nullptr);
    frame();
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(PreloadTest, ALoaderStartedTwiceRunsOnce) {
    auto* loader = new FrameLoader();
    loader->add("a.png", kFrameLoaderTypePng);
    loader->add("b.png", kFrameLoaderTypePng);
    int completed = 0;
    loader->onComplete = [&] { ++completed; };
    loader->load();
    // If the second call queued the entries or scheduled the loader again, names would be recorded
    // twice or completion would count more than once.
    loader->load();  // already loading
    frame();
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(loaded, (Loaded{{7, "a.png"}, {7, "b.png"}}));
}

TEST_F(PreloadTest, ParticleListsWarmTheFrameworksParticleData) {
    // Drops the recording preloaders, so that this run goes through the default ones and reaches
    // the real particle data.
    FrameLoader::resetPreloaders();
    writeFile(writable.file("stars.plist"),
              R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
              R"(<key>maxParticles</key><integer>12</integer></dict></plist>)");
    files->setSearchPaths({writable.path()});
    cc::ParticleDataManager* particles = cc::ParticleDataManager::getInstance();
    particles->clear();
    manager->lists.assign(kFrameLoaderTypeCount, {});
    // Names are given without the .plist extension and are found through the search path set
    // above. Two entries need two frames, even though one has no file.
    manager->lists[kFrameLoaderTypePlist] = {"stars", "missing"};
    int completed = 0;
    LoadResourceProcessor::start([&] { ++completed; }, nullptr);
    frame();
    frame();
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(particles->isLoaded("stars"));
    EXPECT_FALSE(particles->isLoaded("missing"));  // passed over
    EXPECT_EQ(particles->getParticleValueMapBy("stars").at("maxParticles").asInt(), 12);
    // The particle data and the search paths are shared state that the fixture's TearDown does not
    // clear.
    particles->clear();
    files->setSearchPaths({});
}
