// The effect data manager: lookups by name path, erasure, the built-in parameter set, erase
// listeners and event handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "EffectTestSupport.h"
#include "GoldenEffect.h"
#include "qelCore/component/editorData/ParticleGroup.h"

using cc::ExtendParticleData;
using cc::ExtendParticleDataManager;
using Parts = std::vector<std::string>;

namespace {

// The golden file's tree: group g1, layer l1, emitters e1 > e2 > e3.
std::unique_ptr<ExtendParticleDataManager> goldenManager() {
    // The bytes die with this function, so the tests hold only if the manager keeps nothing that
    // points into them.
    auto m = std::make_unique<ExtendParticleDataManager>();
    const std::vector<uint8_t> bytes = effecttest::goldenEffect().bytes;
    m->initWithData(bytes.data(), bytes.size());
    return m;
}

}  // namespace

// The lookup shortens the caller's list by each name it matches, so what is left shows where it
// stopped. For g1, l1, e1, x, e2 the first three match, e1 has no child x, and x, e2 remain. A
// list that ends at a group or a layer is used up too, yet answers null.
TEST(EffectManager, FindsOnlyEmitterRecordsByTheNamesOfTheirPath) {
    auto m = goldenManager();
    struct Case {
        Parts parts;
        const char* found;  // name path of the answer, or null
        Parts left;         // what remains of the list
    } cases[] = {
        {{"g1", "l1"}, nullptr, {}},  // a layer is no emitter
        {{"g1"}, nullptr, {}},
        {{}, nullptr, {}},
        {{"g1", "l1", "e1"}, "g1\\l1\\e1", {}},
        {{"g1", "l1", "e1", "e2"}, "g1\\l1\\e1\\e2", {}},
        {{"g1", "l1", "e1", "e2", "e3"}, "g1\\l1\\e1\\e2\\e3", {}},
        {{"g9", "l1", "e1"}, nullptr, {"g9", "l1", "e1"}},
        {{"g1", "l9", "e1"}, nullptr, {"l9", "e1"}},
        {{"g1", "l1", "e1", "x", "e2"}, nullptr, {"x", "e2"}},
        {{"g1", "l1", "e1", "e2", "e3", "e4"}, nullptr, {"e4"}},
    };
    for (Case& c : cases) {
        // Taken before the lookup, which changes the size it reports.
        const std::string what = std::to_string(c.parts.size()) + " parts";
        const cc::ParticleEmitterEditorData* e = m->getParticleEmitterEditorData(c.parts);
        if (c.found) {
            ASSERT_NE(e, nullptr) << c.found;
            EXPECT_EQ(e->namePath, c.found);
        } else {
            EXPECT_EQ(e, nullptr) << what;
        }
        EXPECT_EQ(c.parts, c.left) << what;
    }
}

// The number of parts decides what is erased: one names a group, two a layer, more an emitter. The
// test works from the deepest record upward, so each erasure still has something to find, and
// paths that match only in part must leave the tree as it was.
TEST(EffectManager, ErasesTheRecordABackslashPathNames) {
    auto m = goldenManager();
    m->DeleteParticleEditorDataByPath("g9\\l1");     // no such group
    m->DeleteParticleEditorDataByPath("g1\\\\l1");   // an empty part names nothing
    m->DeleteParticleEditorDataByPath("g1\\l1\\e9\\e2");
    ASSERT_EQ(m->groups.size(), 1u);
    // Stays valid while layers and emitters below it are erased, but not beyond the erasure of g1
    // itself, after which only m may be asked.
    const cc::ParticleGroupEditorData& g1 = m->groups.at("g1");
    EXPECT_EQ(g1.layers.at("l1").emitters.at("e1").children.at("e2").children.count("e3"), 1u);

    m->DeleteParticleEditorDataByPath("g1\\l1\\e1\\e2\\e3");
    EXPECT_TRUE(g1.layers.at("l1").emitters.at("e1").children.at("e2").children.empty());
    m->DeleteParticleEditorDataByPath("g1\\l1");
    EXPECT_EQ(m->groups.count("g1"), 1u);  // the group stays
    EXPECT_TRUE(m->groups.at("g1").layers.empty());
    m->DeleteParticleEditorDataByPath("g1");
    EXPECT_TRUE(m->groups.empty());
    EXPECT_EQ(m->particleData.size(), 1u);  // parameter sets are records of their own

    auto n = goldenManager();
    n->DeleteParticleGroupEditorDataByName("g9");
    // This path names an emitter that has no parameter set of its own, so nothing may go, neither
    // a set nor the emitter's group.
    n->DeleteExtendParticleDataByPath("g1\\l1\\e1");
    EXPECT_EQ(n->groups.size(), 1u);
    EXPECT_EQ(n->particleData.size(), 1u);
    n->DeleteParticleGroupEditorDataByName("g1");
    n->DeleteExtendParticleDataByPath("g1\\l1\\e1\\e2\\e3");
    EXPECT_TRUE(n->groups.empty());
    EXPECT_EQ(n->getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3"), nullptr);
}

TEST(EffectManager, AbsentNamesAnswerNullAndBuildNothing) {
    auto m = goldenManager();
    // e1 exists as an emitter, but the file holds a parameter set only for e3; the two kinds of
    // record are looked up separately.
    EXPECT_EQ(m->getParticleDataByNamePath("g1\\l1\\e1"), nullptr);
    EXPECT_EQ(m->getPathData("nope"), nullptr);
    EXPECT_FALSE(m->isPackedDataExist("nope"));
    EXPECT_EQ(m->getPackedData("nope"), nullptr);
    EXPECT_EQ(m->getParticleDynamicTextrueData("nope"), nullptr);
    EXPECT_EQ(m->createParticleGroupByName("nope"), nullptr);
    EXPECT_EQ(m->createParticleGroupByName("nope", engine::Vec2(1, 2)), nullptr);
    // A lookup that inserted an empty record for the unknown name would make this 2.
    EXPECT_EQ(m->groups.size(), 1u);
}

// Checks the set that initTestData builds in code, first its plain fields, then which time lines
// it has, then values read from them at chosen percentages.
TEST(EffectManager, TheBuiltInParameterSet) {
    ExtendParticleDataManager m;
    m.initTestData();
    const ExtendParticleData* set = m.getParticleDataByNamePath("test1");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->name, "test1");
    EXPECT_EQ(set->totalParticles, 20);
    EXPECT_EQ(set->duration, 1.0f);
    EXPECT_TRUE(set->loopForever);
    EXPECT_TRUE(set->continuousEmission);
    EXPECT_EQ(set->maxLoops, 1);
    EXPECT_EQ(set->blendFunc, (engine::BlendFunc{0, 0}));

    std::vector<int> types;
    for (const auto& [type, line] : set->timeLines) {
        types.push_back(type);
        EXPECT_GE(line.keys.size(), 2u) << type;
        EXPECT_LE(line.keys.size(), 6u) << type;
        EXPECT_EQ(line.keys.front().percent, 0.0f) << type;
        EXPECT_EQ(line.keys.back().percent, 100.0f) << type;
        EXPECT_EQ(line.storedA, 0.0f);
        EXPECT_EQ(line.storedB, type == 0 ? 289.0f : 0.0f) << type;
    }
    std::vector<int> expected;
    for (int t = 0; t <= 58; ++t) {
        // Leaves out 10, 11 and 29 to 38: 10 types from 0 to 9, 17 from 12 to 28 and 20 from 39 to
        // 58 make the 47 expected below.
        if (t <= 9 || (t >= 12 && t <= 28) || t >= 39) expected.push_back(t);
    }
    EXPECT_EQ(types.size(), 47u);
    // Compares the order too, so walking the time lines has to give ascending types, as an ordered
    // map does.
    EXPECT_EQ(types, expected);

    auto value = [&](ExtendParticleData::TimeLineType type, float percent) {
        // A new checker for each reading, so no result can depend on the percentage asked for
        // before it.
        ExtendParticleData::TimeLineChecker checker(set->getTimeLineByType(type));
        return checker.getTimeLineValue(percent, 100);
    };
    EXPECT_EQ(value(ExtendParticleData::MaxParticles, 0), 289);
    EXPECT_EQ(value(ExtendParticleData::MaxParticles, 100), 289);
    EXPECT_EQ(value(ExtendParticleData::Angle, 37), 360);
    EXPECT_EQ(value(ExtendParticleData::AngleVar, 99), 360);
    for (auto rising : {ExtendParticleData::GravityY, ExtendParticleData::Speed}) {
        EXPECT_EQ(value(rising, 0), -1000);
        EXPECT_EQ(value(rising, 50), 0);
        EXPECT_EQ(value(rising, 100), 1000);
    }
    EXPECT_FLOAT_EQ(value(ExtendParticleData::Life, 0), 0.2f);
    // A straight line from 0.2 at 0 to 1.5 at 50 would give about 1.47 here. Expecting 0.2 means
    // the value holds and then jumps within the next percent.
    EXPECT_FLOAT_EQ(value(ExtendParticleData::Life, 49), 0.2f);
    EXPECT_FLOAT_EQ(value(ExtendParticleData::Life, 50), 1.5f);
    EXPECT_FLOAT_EQ(value(ExtendParticleData::Life, 100), 0.5f);
    EXPECT_FLOAT_EQ(value(ExtendParticleData::LifeVar, 0), 0.5f);
    EXPECT_FLOAT_EQ(value(ExtendParticleData::LifeVar, 100), 0.0f);
    EXPECT_EQ(value(ExtendParticleData::StartRed, 50), 100);
    // Only a tenth of a percent after the 100 above, so this drop is a step as well.
    EXPECT_EQ(value(ExtendParticleData::StartRed, 50.1f), 0);
    EXPECT_EQ(value(ExtendParticleData::StartRed, 80), 0);

    // A second call, or a set already under that name path, keeps what is there.
    m.particleData.at("test1").totalParticles = 5;
    m.initTestData();
    EXPECT_EQ(m.getParticleDataByNamePath("test1")->totalParticles, 5);
}

// Listeners are told of a set while it is still stored, which is their last chance to let go of
// pointers into it. The test covers a listener that unbinds, one that removes itself and one that
// erases the set again, first through a single erasure and then through clear().
TEST(EffectManager, EraseListenersHearOfASetBeforeItGoes) {
    auto m = goldenManager();
    m->initTestData();
    const ExtendParticleData* golden = m->getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3");
    // A user of the set, the way a particle system binds one: the set and a time line of it.
    const ExtendParticleData* bound = golden;
    ExtendParticleData::TimeLineChecker angle(golden->getTimeLineByType(ExtendParticleData::Angle));
    std::vector<std::string> heard;
    const int unbinder = m->addParticleDataEraseListener([&](const ExtendParticleData& erased) {
        heard.push_back(erased.namePath);
        EXPECT_NE(m->getParticleDataByNamePath(erased.namePath), nullptr);  // still there while told
        // Compares addresses, since what has to be dropped is a pointer to this very object; after
        // the callback it would dangle.
        if (&erased == bound) {
            bound = nullptr;
            angle.bind(nullptr);
        }
    });
    int once = 0;
    int selfRemoving = 0;
    // The id is known only once the call returns, so the lambda captures the variable by reference
    // and reads it when it runs. Captured by value it would still be 0.
    selfRemoving = m->addParticleDataEraseListener([&](const ExtendParticleData&) {
        ++once;
        m->removeParticleDataEraseListener(selfRemoving);
    });

    m->DeleteExtendParticleDataByPath("absent");
    EXPECT_TRUE(heard.empty());
    m->DeleteExtendParticleDataByPath("g1\\l1\\e1\\e2\\e3");
    EXPECT_EQ(heard, std::vector<std::string>{"g1\\l1\\e1\\e2\\e3"});
    EXPECT_EQ(bound, nullptr);
    // Both keys of this line hold 5, so a 0 shows that the checker no longer reads the erased set.
    EXPECT_EQ(angle.getTimeLineValue(0.5f, 1), 0.0f);
    EXPECT_EQ(m->getParticleDataByNamePath("g1\\l1\\e1\\e2\\e3"), nullptr);

    // A listener that erases the set itself; clear() tells of every set.
    m->removeParticleDataEraseListener(unbinder);
    // Erasing from inside the notification must neither recurse without end nor upset clear()
    // while it goes through the sets.
    m->addParticleDataEraseListener([&](const ExtendParticleData& erased) {
        heard.push_back(erased.namePath);
        m->DeleteExtendParticleDataByPath(erased.namePath);
    });
    m->addPathData(cc::PathData{});
    m->clear();
    // Still 1 after clear() has told of test1, because the listener took itself off during the
    // first erasure.
    EXPECT_EQ(once, 1);
    EXPECT_EQ(heard.back(), "test1");
    EXPECT_TRUE(m->particleData.empty());
    EXPECT_TRUE(m->groups.empty());
    EXPECT_TRUE(m->paths.empty());
    EXPECT_TRUE(m->packedInfos.empty());
    EXPECT_EQ(m->version, 106);  // the load's state stays
    // The test registers no handlers, so these two come with the manager, and clear() keeps them.
    EXPECT_EQ(m->eventHandlers.size(), 2u);
}

TEST(EffectManager, EventsReachTheHandlerOfTheirTypeTruncatedTowardZero) {
    ExtendParticleDataManager m;
    std::vector<int> calls;
    for (int key : {0, 1, 2, INT_MAX, INT_MIN}) {
        // key is captured by value because each handler outlives its turn of the loop; calls is
        // shared, so it records the order across handlers.
        m.eventHandlers[key] = [&calls, key](int type, const std::string& name, int param, float value,
                                             const std::string& text, engine::Node*, engine::Node*, float x, float y) {
            EXPECT_EQ(type, key);
            EXPECT_EQ(name, "n");
            EXPECT_EQ(param, 3);
            EXPECT_EQ(value, 0.5f);
            EXPECT_EQ(text, "t");
            EXPECT_EQ(x, 7.0f);
            EXPECT_EQ(y, 8.0f);
            calls.push_back(key);
        };
    }
    for (float type : {1.9f, -0.7f, 2.0f, 3.0f, 5e9f, -5e9f}) {
        cc::EventData e;
        e.type = type;
        e.name = "n";
        e.param = 3;
        e.value = 0.5f;
        e.text = "t";
        m.fireEvent(e, nullptr, nullptr, 7, 8);
    }
    EXPECT_EQ(calls, (std::vector<int>{1, 0, 2, INT_MAX, INT_MIN}));  // type 3 has no handler

    // A handler that removes itself while it runs.
    m.eventHandlers[4] = [&m, &calls](int, const std::string&, int, float, const std::string&, engine::Node*,
                                      engine::Node*, float, float) {
        // Erasing destroys the stored handler while its body runs, and the next line still uses a
        // capture. fireEvent therefore has to call something that outlives the map entry, such as
        // a copy.
        m.eventHandlers.erase(4);
        calls.push_back(4);
    };
    cc::EventData four;
    four.type = 4;
    m.fireEvent(four, nullptr, nullptr, 0, 0);
    // Finds no handler any more, so the count below stays at 1.
    m.fireEvent(four, nullptr, nullptr, 0, 0);
    EXPECT_EQ(calls.back(), 4);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 4), 1);
}

class EffectSpawnHandler : public effecttest::SceneTest {};

// The spawned group becomes a sibling of the root, so the event needs a known group, a root and a
// parent of that root. Each is withheld in turn, and the child count must not move until all three
// are there.
TEST_F(EffectSpawnHandler, SpawnsTheGroupBesideTheRootAndNothingWithoutAGroupARootOrAParent) {
    auto m = goldenManager();
    cc::ParticleNode* root = cc::ParticleNode::create();
    scene->addChild(root, 4);
    cc::EventData spawn;
    spawn.type = ExtendParticleDataManager::kSpawnGroupEvent;
    spawn.param = 1;
    // Taken after the root was added, so any growth comes from spawned groups.
    const size_t children = scene->getChildrenCount();
    // With g1 the absent root or parent is the only reason to spawn nothing; with the other name
    // the group is absent as well.
    for (const char* group : {"g1", "missing"}) {
        spawn.name = group;
        m->fireEvent(spawn, root, nullptr, 10, 20);   // no root
        cc::ParticleNode* orphan = cc::ParticleNode::create();
        m->fireEvent(spawn, orphan, orphan, 10, 20);  // a root without a parent
    }
    spawn.name = "missing";
    m->fireEvent(spawn, root, root, 10, 20);
    EXPECT_EQ(scene->getChildrenCount(), children);

    spawn.name = "g1";
    m->fireEvent(spawn, root, root, 10, 20);
    ASSERT_EQ(scene->getChildrenCount(), children + 1);
    auto* group = dynamic_cast<cc::ParticleGroup*>(scene->getChildren().back());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getName(), "g1");
    EXPECT_EQ(group->getTag(), ExtendParticleDataManager::kEventGroupTag);
    EXPECT_EQ(group->getPosition(), engine::Vec2(10, 20));
    // The root's z of 4 plus the event's param of 1.
    EXPECT_EQ(group->getLocalZOrder(), 5);
    EXPECT_EQ(group->spawnGeneration, 1);

    // The root's z plus the parameter saturates.
    root->setLocalZOrder(INT_MAX);
    m->fireEvent(spawn, root, root, 0, 0);
    spawn.param = INT_MIN;
    // -5 + INT_MIN does not fit an int, just as INT_MAX + 1 did not in the event before, so both
    // sums must stop at the limit instead of wrapping round.
    root->setLocalZOrder(-5);
    m->fireEvent(spawn, root, root, 0, 0);
    std::vector<int> zs;
    for (engine::Node* child : scene->getChildren()) {
        if (child->getTag() == ExtendParticleDataManager::kEventGroupTag) zs.push_back(child->getLocalZOrder());
    }
    // Sorting makes the check independent of the order in which the scene keeps its children; the
    // 5 belongs to the first group spawned.
    std::sort(zs.begin(), zs.end());
    EXPECT_EQ(zs, (std::vector<int>{INT_MIN, 5, INT_MAX}));
}
