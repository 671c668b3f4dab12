// The framework's data managers over the fixture files, and over missing and damaged ones.
#include <gtest/gtest.h>

#include <filesystem>

#include "FrameworkFixture.h"
#include "engine/actions/Action.h"
#include "qelCore/data/EditorDataManager.h"
#include "qelCore/data/LumenActionCreater.h"
#include "qelCore/data/LumenActionDataManager.h"
#include "qelCore/data/MultiLanguageManager.h"
#include "qelCore/data/SceneCommonDataManager.h"
#include "qelCore/sound/SoundManager.h"
#include "support/TempDir.h"

using namespace cc;

namespace {

// Points the asset root at the fixture folder before and after each test. The managers are
// process-wide singletons, so a test that switches to a temporary folder would otherwise leave
// that root for the next one. Only the root is restored. Data already loaded stays in the
// managers, so each test loads the files it reads.
struct DataFiles : ::testing::Test {
    void SetUp() override { fwtest::useAssets(fwtest::fixtureAssets()); }
    void TearDown() override { fwtest::useAssets(fwtest::fixtureAssets()); }
};

// An instant action that records the key it was built for.
class MarkAction : public engine::ActionInstant {
public:
    // The new action goes to the autorelease pool, so the caller gets a pointer it does not own.
    // It lasts until the pool drains unless someone retains it.
    static MarkAction* create(int key, int children) {
        auto* a = new MarkAction();
        a->key = key;
        a->children = children;
        a->autorelease();
        return a;
    }
    MarkAction* clone() const override { return create(key, children); }
    int key = 0;
    // How many built child actions the factory was handed, which lets a test check the tree
    // without real composite actions.
    int children = 0;
};

}  // namespace

TEST_F(DataFiles, EditorDataByTypeElementAndField) {
    auto* data = EditorDataManager::getInstance();
    ASSERT_TRUE(data->initGameDataWithFile("gamedata.bin"));
    // The three indices are type, element and field, all counted from zero.
    EXPECT_EQ(data->getVector<int>(0, 0, 0), (std::vector<int>{0, 5}));
    EXPECT_EQ(data->getVector<int>(0, 0, 2)[1], 7);
    EXPECT_EQ(data->getVector<int>(0, 0, 3), (std::vector<int>{42}));  // a scalar is a list of one
    EXPECT_EQ(data->getString(0, 0, 4), "text");
    EXPECT_EQ(data->getString(1, 1, 0), "guide_tap");
    EXPECT_FLOAT_EQ(data->getFloat(1, 2, 0), 3.5f);
    EXPECT_EQ(data->getVector<std::string>(0, 0, 1), (std::vector<std::string>{"0", "6"}));
    // Outside the table: empty answers.
    EXPECT_TRUE(data->getVector<int>(0, 0, 99).empty());
    EXPECT_TRUE(data->getVector<int>(5, 0, 0).empty());
    EXPECT_TRUE(data->getVector<int>(0, -1, 0).empty());
    EXPECT_EQ(data->getString(1, 9, 0), "");
    // The fourth argument is the answer for a missing field. Using -3 shows that the caller's
    // default comes back and not a plain zero.
    EXPECT_EQ(data->getInt(0, 0, 99, -3), -3);
    ASSERT_NE(data->getSpineAnimationDataBy("hero"), nullptr);
    EXPECT_EQ(data->getSpineAnimationDataBy("hero")->atlasFile, "ANIMATION/hero.atlas");
    EXPECT_EQ(data->getSpineAnimationDataBy("nobody"), nullptr);
    EXPECT_EQ(data->getSystemVariateValue(1), 3);
    // The sound list is read from SoundManager although only the game data file was loaded here,
    // so that load also feeds another singleton.
    EXPECT_EQ(SoundManager::getInstance()->editorSounds, (std::vector<std::string>{"sfx/tap.ogg", "sfx/done.ogg"}));
}

TEST_F(DataFiles, TextsByLanguageWithTheKeyAsFallback) {
    auto* texts = MultiLanguageManager::getInstance();
    ASSERT_TRUE(texts->initWithFile("i18n/i18n.bin"));
    texts->changeLanguageByTag("en");
    EXPECT_EQ(texts->getString("hello"), "Hello");
    EXPECT_EQ(texts->getString("variants", 1), "two");
    EXPECT_EQ(texts->getString("variants", 7), "one");  // out of range: the first variant
    EXPECT_EQ(texts->getString("missing"), "missing");
    texts->changeLanguageByTag("hk");
    EXPECT_EQ(texts->getString("hello"), "你好");
    // Without the third argument a text missing in the current language gives the key, even though
    // the default language has one.
    EXPECT_EQ(texts->getString("bye"), "bye");
    EXPECT_EQ(texts->getString("bye", 0, true), "Bye");  // asked to fall back to the default language
    // An unknown tag is not ignored: the previous language stops answering, and "hello" comes back
    // as its own key.
    texts->changeLanguageByTag("xx");
    EXPECT_EQ(texts->getString("hello"), "hello");
    // The current language lives in the singleton, so it is set back to one that has texts.
    texts->changeLanguageByTag("en");
}

TEST_F(DataFiles, SceneAnimationsByNameAndNumber) {
    auto* scene = SceneCommonDataManager::getInstance();
    ASSERT_TRUE(scene->initWithFile("Scene/scene.config"));
    AnimationDataPtr wand = scene->getAnimationByName("wand");
    ASSERT_NE(wand, nullptr);
    // Compares pointers: lookup by name and by number must reach the same animation object, not
    // two equal copies.
    EXPECT_EQ(scene->getAnimationById(1), wand);
    ASSERT_NE(wand->findAction(1), nullptr);
    EXPECT_FALSE(wand->findAction(1)->loop);
    // Asserted and not just expected, because the next line indexes the first sequence.
    ASSERT_EQ(wand->findAction(1)->sequences.size(), 1u);
    EXPECT_EQ(wand->findAction(1)->sequences[0].frames[2].image, "anim/wand_4.png");
    EXPECT_EQ(wand->findAction(0)->sequences[0].frames[1].offset, engine::Vec2(0, 5));
    EXPECT_EQ(scene->getAnimationByName("nope"), nullptr);
}

TEST_F(DataFiles, GameActionsBuildChildrenFirstThroughTheFactories) {
    auto* store = LumenActionDataManager::getInstance();
    ASSERT_TRUE(store->initWithFile("gameaction.bin"));
    EXPECT_EQ(store->getActionIdByName("popIn"), 1);
    const ActionData* move = store->getActionData(3);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(store->getFloatParam(*move, 0), 1.0f);
    EXPECT_EQ(store->getVec2Param(*move, 1), engine::Vec2(10, 20));
    EXPECT_FALSE(store->hasVec3Param(*move, 1));  // the index belongs to the 2-vector pool
    // As index 1 is no 3-vector, the default {1, 2, 3} passed in comes back, hence z is 3.
    EXPECT_EQ(store->getVec3Param(*move, 1, {1, 2, 3}).z, 3.0f);
    EXPECT_FALSE(store->hasIntParam(*move, 5));

    // The factories below capture these locals by reference, so they must be unregistered before
    // the test returns.
    std::vector<int> order;
    std::vector<float> delays;
    // Registering under a key replaces the factory held for it. The ones set here stand in for the
    // real factories until init() at the end.
    store->registActionCreaterFunc(22, [&](const ActionData& d, const std::vector<engine::FiniteTimeAction*>& c) {
        order.push_back(22);
        delays.push_back(LumenActionDataManager::getInstance()->getFloatParam(d, 0));
        return MarkAction::create(22, static_cast<int>(c.size()));
    });
    store->registActionCreaterFunc(46, [&](const ActionData& d, const std::vector<engine::FiniteTimeAction*>&) {
        order.push_back(46);
        EXPECT_EQ(LumenActionDataManager::getInstance()->getStringParam(d, 0), "main2");
        return MarkAction::create(46, 0);
    });
    engine::FiniteTimeAction* keptChild = nullptr;
    store->registActionCreaterFunc(0, [&](const ActionData&, const std::vector<engine::FiniteTimeAction*>& c) {
        order.push_back(0);
        EXPECT_EQ(c.size(), 2u);
        keptChild = c.empty() ? nullptr : c[0];
        if (keptChild) keptChild->retain();  // a child lives on only where the factory keeps it
        return MarkAction::create(0, static_cast<int>(c.size()));
    });
    // Action 1 has key 0 and two children with keys 22 and 46. Each child's factory runs first,
    // then the factory for key 0 receives both results, giving the order 22, 46, 0 and a child
    // count of 2.
    engine::FiniteTimeAction* built = store->createAction(1);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(order, (std::vector<int>{22, 46, 0}));
    EXPECT_EQ(delays, (std::vector<float>{0.25f}));
    // The cast is valid because the factory registered for key 0 returns a MarkAction.
    EXPECT_EQ(static_cast<MarkAction*>(built)->children, 2);
    ASSERT_NE(keptChild, nullptr);
    EXPECT_EQ(keptChild->referenceCount(), 2u);  // its own deferred drop plus the factory's
    // Balances the retain in the factory. The remaining reference belongs to the pool and goes
    // with the drain below.
    keptChild->release();

    // No factory for a key: no action; an unknown id or a null node: nothing runs.
    store->registActionCreaterFunc(4, nullptr);  // the key of action 3, whose factory a scene start registers
    EXPECT_EQ(store->createAction(3), nullptr);
    EXPECT_EQ(store->createAction(99), nullptr);
    EXPECT_EQ(store->runActionByNode(nullptr, 1), nullptr);
    engine::Node* node = engine::Node::create();
    engine::Action* running = store->runActionByNode(node, 2, 77);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->getTag(), 77);
    // Removes the lambdas while the locals they refer to still exist. A later createAction through
    // them would write to dead stack variables.
    for (int key : {0, 22, 46}) store->registActionCreaterFunc(key, nullptr);
    // Drops the deferred references now, so that pooled objects from this test do not linger into
    // the next.
    engine::AutoreleasePool::instance().drain();
    LumenActionCreater::getInstance()->init();  // the factories back for the tests that follow
}

// A file that is missing, not JSON, JSON of another kind or of the wrong shape leaves its
// manager empty, and each lookup answers its "nothing" value.
TEST_F(DataFiles, MissingAndDamagedFilesLeaveManagersEmpty) {
    testing_support::TempDir dir;
    const char* damaged[] = {
        "{\"format\":\"qel.gamedata\",\"tables\":[{\"type\":0,\"elements\":[[1",  // cut short
        "not json at all",
        "[1,2,3]",
        "{\"format\":\"qel.other\",\"tables\":[]}",
        "{\"format\":\"qel.uiform\",\"forms\":{\"a\":1}}",
        "",
    };
    // Each text is written under all six names, so every manager meets every kind of damage,
    // including a well-formed file meant for another manager.
    for (const char* text : damaged) {
        for (const char* name : {"gamedata.bin", "i18n/i18n.bin", "Scene/scene.config", "gameaction.bin",
                                 "UI/uiform.bin", "UI/uicontrol.bin"}) {
            const std::string path = dir.file(name);
            // Names such as "UI/uiform.bin" need their folder before the file can be written.
            // Cutting at the last slash leaves the folder, and creating one that exists already is
            // harmless on later rounds.
            std::filesystem::create_directories(path.substr(0, path.rfind('/')));
            testing_support::writeFile(path, text);
        }
        // First load good data, then the damaged files: nothing of the good data stays.
        fwtest::useAssets(fwtest::fixtureAssets());
        ASSERT_TRUE(EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin"));
        ASSERT_TRUE(UIManager::getInstance()->initUIControlDataWithFile("UI/uicontrol.bin"));
        // The same relative names now resolve to the damaged copies.
        fwtest::useAssets(dir.path());
        EXPECT_FALSE(EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin")) << text;
        EXPECT_TRUE(EditorDataManager::getInstance()->getVector<int>(0, 0, 0).empty());
        EXPECT_EQ(EditorDataManager::getInstance()->getString(1, 0, 0), "");
        MultiLanguageManager::getInstance()->initWithFile("i18n/i18n.bin");
        // With no texts loaded the lookup falls back to the key, which differs from the fixture's
        // "Hello" in its capital letter.
        EXPECT_EQ(MultiLanguageManager::getInstance()->getString("hello"), "hello");
        SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config");
        EXPECT_EQ(SceneCommonDataManager::getInstance()->getAnimationByName("wand"), nullptr);
        LumenActionDataManager::getInstance()->initWithFile("gameaction.bin");
        EXPECT_EQ(LumenActionDataManager::getInstance()->getActionData(1), nullptr);
        EXPECT_FALSE(UIManager::getInstance()->initUIDataWithFile("UI/uiform.bin")) << text;
        EXPECT_FALSE(UIManager::getInstance()->initUIControlDataWithFile("UI/uicontrol.bin")) << text;
        EXPECT_EQ(UIManager::getInstance()->getLayoutData("main1"), nullptr);
        EXPECT_EQ(UIManager::getInstance()->createUIControlByName("main1", "tb1"), nullptr);
    }
    // This folder is never created, so the loads below meet absent files where the loop met
    // damaged ones.
    fwtest::useAssets(dir.path() + "nowhere/");
    EXPECT_FALSE(EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin"));
    EXPECT_FALSE(MultiLanguageManager::getInstance()->initWithFile("i18n/i18n.bin"));
    EXPECT_EQ(MultiLanguageManager::getInstance()->getString("hello"), "hello");
}

TEST_F(DataFiles, OddValuesInsideGoodFilesFallBackToDefaults) {
    testing_support::TempDir dir;
    // Type 0 has two elements. The first is a list of three fields: a huge number, a text and a
    // mixed list. The second is the bare number 7.
    testing_support::writeFile(dir.file("gamedata.bin"),
                               R"({"format":"qel.gamedata","tables":[{"type":0,"elements":[[1e300,"x",[true,null,{}]],7]},)"
                               R"({"type":-4,"elements":[]}],"variables":[{"id":2,"value":99999}],"sounds":[3]})");
    fwtest::useAssets(dir.path());
    auto* data = EditorDataManager::getInstance();
    // Odd values, even a negative type, do not fail the load. They are dealt with one by one.
    ASSERT_TRUE(data->initGameDataWithFile("gamedata.bin"));
    // 1e300 is clamped to the largest 32-bit int.
    EXPECT_EQ(data->getInt(0, 0, 0), 2147483647);
    EXPECT_EQ(data->getInt(0, 0, 1), 0);  // text without a number
    // From [true, null, {}] only true converts, to 1. The other two entries are dropped and not
    // turned into zeros.
    EXPECT_EQ(data->getVector<int>(0, 0, 2), (std::vector<int>{1}));
    EXPECT_EQ(data->getFieldCount(0, 1), 0);  // an element that is not a list has no fields
    // System variables are 16-bit, so 99999 is clamped to 32767.
    EXPECT_EQ(data->getSystemVariateValue(2), 32767);
    // A sound entry that is not text becomes an empty string and keeps its place in the list.
    EXPECT_EQ(data->getSounds(), (std::vector<std::string>{""}));
}

TEST_F(DataFiles, AssetNamesCannotLeaveTheAssetFolders) {
    // Refused are the empty name, absolute paths, drive letters and any ".." path part, with
    // either kind of slash.
    for (const char* bad : {"", "/etc/passwd", "../secret", "a/../../b", "a\\..\\b", "C:/x"})
        EXPECT_FALSE(isSafeAssetName(bad)) << bad;
    // Two dots count only as a whole path part, so "a..b" passes, as does a leading single dot.
    for (const char* good : {"UI/uiform.bin", "gamedata.bin", "a..b/c", ".cache/x"})
        EXPECT_TRUE(isSafeAssetName(good)) << good;
    EXPECT_FALSE(readAssetFile("../framework/gamedata.bin").has_value());
    EXPECT_TRUE(readAssetFile("gamedata.bin").has_value());
}

TEST_F(DataFiles, SystemVariableListenersRunAtOnceOrAtTheNextTick) {
    fwtest::startScene();
    auto* data = EditorDataManager::getInstance();
    std::vector<std::pair<int, int>> calls;
    // The last argument picks the timing: false calls the listener inside the set call, true holds
    // the call until the next tick. The listener gets the old value, then the new one.
    data->setSystemVariateListener(5, [&](int16_t o, int16_t n) { calls.push_back({o, n}); }, false);
    data->setSystemVariateValue(5, 10);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 10}}));
    // Replaces the first listener. Were both kept, the changes below would add calls at once and
    // the count of 1 would not hold.
    data->setSystemVariateListener(5, [&](int16_t o, int16_t n) { calls.push_back({o, n}); }, true);
    data->setSystemVariateValue(5, 11);
    data->setSystemVariateValue(5, 12);
    // Only the notification waits; the value itself changes immediately.
    EXPECT_EQ(data->getSystemVariateValue(5), 12);
    EXPECT_EQ(calls.size(), 1u);
    fwtest::step();
    // Held changes are not merged: 10 to 11 and 11 to 12 arrive as two calls, in order.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 10}, {10, 11}, {11, 12}}));
    // The listener refers to the local list, so it is removed before that list goes away.
    data->setSystemVariateListener(5, nullptr, true);
    engine::Director::getInstance()->end();
}
