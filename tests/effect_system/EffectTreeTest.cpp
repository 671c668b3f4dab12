// The node tree of an effect: a group record built into a group over layers over systems with
// their nested emitters; the counters and callbacks that report a finished effect; hiding and
// leaving the scene, in and out of editor mode; spawned groups and their limits.
#include <algorithm>
#include <functional>

#include "SystemTestSupport.h"
#include "engine/core/Scheduler.h"
#include "engine/nodes/DrawNode.h"

using namespace systemtest;

namespace {

// Steps frames until `done` holds, at most `limit`; the frames it took.
int stepUntil(const std::function<bool()>& done, int limit = 2000) {
    int frames = 0;
    // The condition is tested before the first frame, so one that already holds costs 0 frames.
    // One that does not come true returns `limit`, which a caller can compare against to tell the
    // two apart.
    while (!done() && frames < limit) {
        stepFrames(1);
        ++frames;
    }
    return frames;
}

// The three counters part ways as an effect ends: `alive` drops when a layer's systems have
// finished, `running` already when they have stopped, while `built` keeps the number the group was
// made with.
void expectCounts(const cc::ParticleGroup* group, int alive, int built, int running) {
    EXPECT_EQ(group->aliveLayerCount, alive);
    EXPECT_EQ(group->layerCount, built);
    EXPECT_EQ(group->runningLayerCount, running);
}

// Every group in the subtree, the node included.
void collectGroups(engine::Node* node, std::vector<cc::ParticleGroup*>& out) {
    // Parents come before their children. The walk goes through nodes of other kinds too, because
    // groups hang below layers and systems as well as directly below the scene.
    if (auto* group = dynamic_cast<cc::ParticleGroup*>(node)) out.push_back(group);
    for (engine::Node* child : node->getChildren()) collectGroups(child, out);
}

}  // namespace

// Builds one record tree twice, with and without an explicit position, and compares what the two
// groups keep and count. The tree has a layer with two emitters, one of them carrying a chain of
// nested ones, and a layer with none.
TEST_F(SystemTest, AGroupRecordBuildsItsLayersSystemsAndNestedEmitters) {
    cc::ParticleGroupEditorData& g = addGroup("g");
    g.position = {100, 50};
    g.zOrder = 3;
    cc::ParticleLayerEditorData& a = addLayer(g, "a");
    a.position = {5, 6};
    a.zOrder = 2;
    cc::ParticleEmitterEditorData& e1 = addEmitter(a, "e1");
    e1.position = {1, 2};
    e1.zOrder = 7;
    // addEmitter returns the new record, so the inner call puts e2 under e1 and the outer one puts
    // e3 under e2.
    addEmitter(addEmitter(e1, "e2"), "e3");
    addEmitter(a, "e0");  // no parameter set of its name path
    addLayer(g, "b");
    // The different counts 2, 3 and 1 let the checks below tell whose particles decide how many
    // nested systems are built.
    makeSet("g\\a\\e1", 2);
    makeSet("g\\a\\e1\\e2", 3);
    makeSet("g\\a\\e1\\e2\\e3", 1);

    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getName(), "g");
    EXPECT_EQ(group->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(group->getLocalZOrder(), 3);
    EXPECT_EQ(group->rootNode, group);
    EXPECT_EQ(group->origin.x, 100);
    EXPECT_EQ(group->origin.y, 50);
    // The empty layer "b" counts as alive, built and running like "a", which is why all three
    // numbers are 2.
    expectCounts(group, 2, 2, 2);
    ASSERT_EQ(group->layers.size(), 2u);
    cc::ParticleLayer* layer = group->layers.at("a");
    EXPECT_EQ(layer->getParent(), group);
    EXPECT_EQ(layer->namePath, "g\\a");
    EXPECT_EQ(layer->getLocalZOrder(), 2);
    EXPECT_EQ(layer->getPosition(), engine::Vec2(5, 6));
    EXPECT_EQ(layer->rootNode, group);
    // Two stands for e1 and e0; the nested e2 and e3 are left out of the layer's counts.
    EXPECT_EQ(layer->emitterCount, 2);
    EXPECT_EQ(layer->aliveEmitterCount, 2);
    EXPECT_EQ(layer->runningEmitterCount, 2);
    EXPECT_EQ(group->layers.at("b")->emitterCount, 0);
    ASSERT_EQ(layer->emitters.size(), 2u);
    ParticleSystemExtend* system = layer->emitters.at("e1");
    EXPECT_EQ(system->getParent(), layer);
    EXPECT_EQ(system->rootNode, group);
    EXPECT_EQ(system->getName(), "e1");
    EXPECT_EQ(system->getEmitterNamePath(), "g\\a\\e1");
    EXPECT_EQ(system->getLocalZOrder(), 7);
    EXPECT_EQ(system->getPosition(), engine::Vec2(1, 2));
    EXPECT_EQ(system->origin.x, 1);
    EXPECT_NE(system->getExtendParticleData(), nullptr);
    EXPECT_EQ(layer->emitters.at("e0")->getExtendParticleData(), nullptr);  // built and counted all the same
    // Only the first level belongs to the layer: e2 and e3 ride on e1's particles.
    ASSERT_EQ(system->nestedEmitters().size(), 1u);
    const auto& e2s = system->nestedEmitters().at("e2");
    // One e2 for each of e1's 2 particles, and below, one e3 for each of e2's 3, which makes 2 * 3
    // = 6 systems of e3. The count of 1 in e3's own set plays no part.
    ASSERT_EQ(e2s.size(), 2u);
    for (const auto& nested : e2s) {
        EXPECT_EQ(nested->getEmitterNamePath(), "g\\a\\e1\\e2");
        EXPECT_EQ(nested->nestedEmitters().at("e3").size(), 3u);
    }
    // The engine's running flag says "in the running scene"; the effect's own is separate.
    EXPECT_FALSE(group->isRunning());
    EXPECT_TRUE(group->isEffectRunning());
    scene->addChild(group);
    EXPECT_TRUE(group->isRunning());

    // At an explicit position the group counts only its alive layers.
    cc::ParticleGroup* placed = effects()->createParticleGroupByName("g", engine::Vec2(7, 8));
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), engine::Vec2(7, 8));
    // The origin still comes from the record, (100, 50), although the node itself stands at (7,
    // 8).
    EXPECT_EQ(placed->origin.x, 100);
    EXPECT_TRUE(placed->layers.empty());
    expectCounts(placed, 2, 0, 0);
    EXPECT_FALSE(placed->isEffectRunning());
    // The systems are in the tree although the group's `layers` map is empty, so they have to be
    // found by walking the nodes.
    EXPECT_EQ(topSystems(placed).size(), 2u);

    // No record, no group; a record without layers counts nothing and never reports finished.
    EXPECT_EQ(effects()->createParticleGroupByName("none"), nullptr);
    EXPECT_EQ(effects()->createParticleGroupByName("none", engine::Vec2()), nullptr);
    addGroup("empty");
    cc::ParticleGroup* empty = effects()->createParticleGroupByName("empty");
    int reports = 0;
    // Both callbacks share one counter, so a report of either kind would show up in the check
    // below.
    empty->finishCallback = empty->stopCallback = [&reports](cc::ParticleGroup*) { ++reports; };
    scene->addChild(empty);
    stepFrames(100);
    expectCounts(empty, 0, 0, 0);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->getParent(), scene);
}

TEST_F(SystemTest, GroupsAndLayersShowTheirDebugSquaresWhileTheOpacityIsSet) {
    addLayer(addGroup("g"), "a");
    // The side of the node's debug square and its alpha byte; 0 without one.
    auto square = [](engine::Node* node) {
        for (engine::Node* child : node->getChildren()) {
            auto* shape = dynamic_cast<engine::DrawNode*>(child);
            // A shape without vertices has no extent, and front() on its empty list would be
            // undefined.
            if (!shape || shape->getVertices().empty()) continue;
            // Starting values beyond the coordinates expected here, so the first vertex replaces
            // both.
            float low = 1e9f, high = -1e9f;
            for (const auto& v : shape->getVertices()) {
                low = std::min(low, v.position.x);
                high = std::max(high, v.position.x);
            }
            return std::make_pair(high - low, int(shape->getVertices().front().color.a));
        }
        return std::make_pair(0.0f, 0);
    };
    ParticleSystemExtend::ParticleDebugShowOpacity = 50;
    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    // The group's square is 100 units wide and the layer's 60, so the two can be told apart; the
    // alpha byte is the opacity as set.
    EXPECT_EQ(square(group), std::make_pair(100.0f, 50));
    EXPECT_EQ(square(group->layers.at("a")), std::make_pair(60.0f, 50));
    ParticleSystemExtend::ParticleDebugShowOpacity = 0;
    cc::ParticleGroup* plain = effects()->createParticleGroupByName("g");
    EXPECT_EQ(square(plain).first, 0.0f);
    // The record gives this layer no emitters, so with the square gone it has no children left.
    EXPECT_EQ(plain->layers.at("a")->getChildrenCount(), 0u);
}

// Follows a group of two layers through its whole end: one layer finishes while the other plays
// on, then the second finishes and the group reports, hides and is removed.
TEST_F(SystemTest, WhenItsLastSystemFinishesAGroupStopsAndFinishesOnceHidesAndLeavesAtTheNextTick) {
    cc::ParticleGroupEditorData& g = addGroup("g");
    addEmitter(addLayer(g, "a"), "e");
    addEmitter(addLayer(g, "b"), "e");
    // The unequal durations make layer "a" finish well before "b", which opens the window in which
    // the half-finished state is checked.
    finishAfter(makeSet("g\\a\\e"), 0.25f);
    finishAfter(makeSet("g\\b\\e"), 0.5f);
    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    // The group leaves the scene during the test; this reference keeps it readable for the checks
    // that follow.
    const engine::RefPtr<cc::ParticleGroup> keep(group);
    std::vector<std::string> calls;
    group->stopCallback = [&calls, group](cc::ParticleGroup* g) { calls.push_back(g == group ? "stop" : "?"); };
    group->finishCallback = [&calls, group](cc::ParticleGroup* g) { calls.push_back(g == group ? "finish" : "?"); };
    scene->addChild(group);
    cc::ParticleLayer* a = group->layers.at("a");
    // Taken while the system is still in the layer's map: it is gone from there once it finishes,
    // and without this reference it could be destroyed before the checks.
    const engine::RefPtr<ParticleSystemExtend> first(a->emitters.at("e"));

    stepUntil([&] { return first->isFinished(); });
    EXPECT_EQ(first->getParent(), nullptr);  // it removed itself
    EXPECT_TRUE(a->emitters.empty());
    EXPECT_EQ(a->aliveEmitterCount, 0);
    EXPECT_EQ(a->runningEmitterCount, 0);
    // The built count stays at 1 while the alive and running counts fall to 0, the same split the
    // group shows with 1, 2, 1.
    EXPECT_EQ(a->emitterCount, 1);
    expectCounts(group, 1, 2, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(group->isVisible());

    stepUntil([&] { return !group->isVisible(); });
    // The order matters as well as the number: stop is reported before finish.
    EXPECT_EQ(calls, (std::vector<std::string>{"stop", "finish"}));
    expectCounts(group, 0, 2, 0);
    EXPECT_FALSE(group->isEffectRunning());
    EXPECT_EQ(group->getParent(), scene);  // hidden at once ...
    stepFrames(1);
    EXPECT_EQ(group->getParent(), nullptr);  // ... gone at the next tick
    // Further frames after the removal must not bring a second report.
    stepFrames(10);
    EXPECT_EQ(calls.size(), 2u);
}

// Runs the same effect as a group built for a caller and as a spawned one. Both hide when done,
// but their tags differ and so does what happens to them at the following ticks.
TEST_F(SystemTest, InEditorModeAFinishedGroupHidesAndOnlyASpawnedOneLeavesAndShowingItRestartsIt) {
    addEmitter(addLayer(addGroup("g"), "a"), "e");
    finishAfter(makeSet("g\\a\\e"), 0.25f);
    effects()->editorMode = true;
    engine::RefPtr<cc::ParticleGroup> kept;
    int stopped = 0;
    for (bool spawned : {false, true}) {
        SCOPED_TRACE(spawned ? "spawned" : "built");
        cc::ParticleGroup* group = spawned ? effects()->createSpawnedGroup("g", nullptr)
                                           : effects()->createParticleGroupByName("g");
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->getTag(), spawned ? cc::ParticleGroup::kSpawnedGroupTag : engine::Node::kInvalidTag);
        const engine::RefPtr<cc::ParticleGroup> keep(group);
        int finished = 0;
        stopped = 0;
        group->finishCallback = [&finished](cc::ParticleGroup*) { ++finished; };
        group->stopCallback = [&stopped](cc::ParticleGroup*) { ++stopped; };
        scene->addChild(group);
        ParticleSystemExtend* system = topSystems(group).front();
        stepUntil([&] { return !group->isVisible(); });
        // In editor mode the end is reported through the stop callback alone; outside it, the same
        // effect reports both.
        EXPECT_EQ(finished, 0);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(system->getParent(), group->layers.at("a"));  // the system only hid
        EXPECT_FALSE(system->isVisible());
        stepFrames(2);
        // The spawned group is out of the scene within two frames, while the built one stays
        // hidden in it, where it can be shown again.
        EXPECT_EQ(group->getParent(), spawned ? nullptr : scene);
        if (!spawned) kept = group;
    }
    EXPECT_EQ(kept->getTag(), engine::Node::kInvalidTag);
}

TEST_F(SystemTest, AHiddenGroupShownAgainRestartsItsLayersAndSystems) {
    addEmitter(addLayer(addGroup("g"), "a"), "e");
    // Without the automatic removal the system stays in its layer after stopping, so there is
    // something left to restart.
    finishAfter(makeSet("g\\a\\e"), 0.25f).autoRemoveOnFinish = false;  // stops, stays in its layer
    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    int stopped = 0;
    group->stopCallback = [&stopped](cc::ParticleGroup*) { ++stopped; };
    scene->addChild(group);
    ParticleSystemExtend* system = topSystems(group).front();
    stepUntil([&] { return system->isFinished(); });
    EXPECT_EQ(stopped, 1);
    // The layer still counts as alive because its system was not removed; only the running count
    // went from 1 to 0.
    expectCounts(group, 1, 1, 0);
    group->setVisible(true);  // already shown: nothing restarts
    EXPECT_TRUE(system->isFinished());
    // The restart hangs on the change from hidden to shown, so the group has to be hidden first.
    // The running counts then return to 1.
    group->setVisible(false);
    group->setVisible(true);
    expectCounts(group, 1, 1, 1);
    EXPECT_EQ(group->layers.at("a")->runningEmitterCount, 1);
    EXPECT_FALSE(system->isFinished());
    stepUntil([&] { return system->isFinished(); });
    // The restarted run ends with a report of its own, so the count goes from 1 to 2.
    EXPECT_EQ(stopped, 2);
}

TEST_F(SystemTest, ARemovalQueuedForAGroupDestroyedBeforeTheNextTickDoesNothing) {
    addGroup("empty");
    cc::ParticleGroup* group = effects()->createParticleGroupByName("empty");
    int finished = 0;
    group->finishCallback = [&finished](cc::ParticleGroup*) { ++finished; };
    scene->addChild(group);
    // Other work may already be queued, so the check compares with this number instead of
    // expecting exactly one entry.
    const size_t queued = engine::pendingEngineThreadFunctions();
    group->doCheckAliveParticleLayerLogic();  // no layer alive: finish, hide, queue the removal
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(group->isVisible());
    EXPECT_EQ(group->getParent(), scene);
    EXPECT_EQ(engine::pendingEngineThreadFunctions(), queued + 1);
    // No RefPtr is held in this test on purpose: leaving the scene and draining the pool must
    // really destroy the group. From the drain on, `group` dangles and must not be used.
    scene->removeChild(group);
    engine::AutoreleasePool::instance().drain();  // nothing holds it any more
    // Runs the queued removal after its group is gone; it has to notice that without touching the
    // group. The empty queue shows that the entry was taken out.
    stepFrames(1);
    EXPECT_EQ(engine::pendingEngineThreadFunctions(), 0u);
}

TEST_F(SystemTest, ASpawnedGroupWhoseSystemsNeverFinishLeavesOnceTheyAllStopped) {
    addEmitter(addLayer(addGroup("s"), "a"), "e");
    finishAfter(makeSet("s\\a\\e"), 0.25f).autoRemoveOnFinish = false;  // stops, never finishes
    // The reference keeps the built group in hand for the checks after the run; the spawned one is
    // left without, so that it can be destroyed.
    const engine::RefPtr<cc::ParticleGroup> built(effects()->createParticleGroupByName("s"));
    cc::ParticleGroup* spawned = effects()->createSpawnedGroup("s", nullptr);
    int finished = 0;
    built->finishCallback = spawned->finishCallback = [&finished](cc::ParticleGroup*) { ++finished; };
    scene->addChild(built.get());
    scene->addChild(spawned);
    // Two groups are in the scene but only the spawned one is counted.
    EXPECT_EQ(cc::ParticleGroup::liveSpawnedGroups(), 1);
    // stepUntil returns its limit of 2000 when the condition fails to come true, so a smaller
    // result proves that a group left.
    EXPECT_LT(stepUntil([&] { return scene->getChildrenCount() == 1; }), 2000);
    EXPECT_EQ(scene->getChildren().front(), built.get());  // a group built for a caller stays
    EXPECT_FALSE(built->isEffectRunning());
    EXPECT_TRUE(built->isVisible());
    // Neither group reports a finish, the spawned one included: it left because its systems had
    // stopped.
    EXPECT_EQ(finished, 0);
    engine::AutoreleasePool::instance().drain();
    // The count falls when a group is destroyed, not when it leaves the scene, hence the drain
    // before this check.
    EXPECT_EQ(cc::ParticleGroup::liveSpawnedGroups(), 0);
}

TEST_F(SystemTest, SpawningStopsAtTheGenerationAndLiveGroupLimits) {
    addGroup("x");
    cc::ParticleNode* source = cc::ParticleNode::create();
    // A spawned group gets its source's generation plus one, so a source one below the limit
    // yields a group exactly at it, which is still allowed. From a source at the limit the result
    // is null.
    source->spawnGeneration = cc::ParticleGroup::kMaxSpawnGeneration - 1;
    cc::ParticleGroup* last = effects()->createSpawnedGroup("x", source);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->spawnGeneration, cc::ParticleGroup::kMaxSpawnGeneration);
    source->spawnGeneration = cc::ParticleGroup::kMaxSpawnGeneration;
    EXPECT_EQ(effects()->createSpawnedGroup("x", source), nullptr);
    EXPECT_EQ(effects()->createSpawnedGroup("none", nullptr), nullptr);
    // Holding the groups keeps them counted as live, so the loop below ends when the limit is
    // reached and createSpawnedGroup returns null.
    std::vector<engine::RefPtr<cc::ParticleGroup>> live;
    while (cc::ParticleGroup* group = effects()->createSpawnedGroup("x", nullptr)) live.emplace_back(group);
    EXPECT_EQ(cc::ParticleGroup::liveSpawnedGroups(), cc::ParticleGroup::kMaxLiveSpawnedGroups);
    EXPECT_NE(effects()->createParticleGroupByName("x"), nullptr);  // callers' groups are not limited
    // Both steps are needed: clear() gives up the references held here and the drain those of the
    // pool. The effect below then starts with no live spawned groups.
    live.clear();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(cc::ParticleGroup::liveSpawnedGroups(), 0);

    // An effect whose particles die into the same effect: every group spawns again and again,
    // yet the spawning ends at the limits and each frame stays bounded.
    addEmitter(addLayer(addGroup("loop"), "a"), "e");
    // One particle living 0.05 s dies within a few frames, so 200 frames are enough to reach both
    // limits.
    Data& set = makeSet("loop\\a\\e", 1, 0.05f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 1);
    set.deathGroupName = "loop";
    scene->addChild(effects()->createParticleGroupByName("loop"));
    int most = 0;
    for (int frame = 0; frame < 200; ++frame) {
        stepFrames(1);
        most = std::max(most, cc::ParticleGroup::liveSpawnedGroups());
    }
    // Equality checks two things at once: the limit was really reached, and no frame ended above
    // it.
    EXPECT_EQ(most, cc::ParticleGroup::kMaxLiveSpawnedGroups);
    std::vector<cc::ParticleGroup*> groups;
    // Death groups are children of the systems whose particles died, so a chain of them nests
    // deeper with each generation and needs the recursive walk.
    collectGroups(scene, groups);
    int deepest = 0;
    for (cc::ParticleGroup* group : groups) deepest = std::max(deepest, group->spawnGeneration);
    EXPECT_EQ(deepest, cc::ParticleGroup::kMaxSpawnGeneration);
}
