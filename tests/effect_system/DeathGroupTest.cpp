// Death groups: one spawned group per dying particle, where the particle is drawn; an owner that
// removes itself lets its death groups play out first; the editor's clean-up of finished ones;
// the group-spawning event of a particle's end in the same update.
#include <functional>

#include "SystemTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "engine/storage/FileUtils.h"

using namespace systemtest;

namespace {

std::vector<cc::ParticleGroup*> deathGroups(engine::Node* system) {
    std::vector<cc::ParticleGroup*> out;
    for (engine::Node* child : system->getChildren()) {
        auto* group = dynamic_cast<cc::ParticleGroup*>(child);
        if (group && group->getTag() == ParticleSystemExtend::kDeathGroupTag) out.push_back(group);
    }
    return out;
}

// The group "d": one emitter that emits nothing and removes itself after `duration` (and the
// silent loop after it).
void addFinishingGroup(const std::string& name, float duration) {
    addEmitter(addLayer(addGroup(name), "a"), "e");
    finishAfter(makeSet(name + "\\a\\e"), duration);
}

// Four particles of a quarter of a second, born together at the emitter, dying into "d".
Data& makeDyingSet(const std::string& path, int count = 4) {
    Data& set = makeSet(path, count, 0.25f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, static_cast<float>(count));
    set.deathGroupName = "d";
    return set;
}

}  // namespace

TEST_F(SystemTest, EachDyingParticleSpawnsOneDeathGroupWhereItIsDrawn) {
    addFinishingGroup("d", 1.0f);
    for (int type : {ParticleSystemExtend::kPositionFree, ParticleSystemExtend::kPositionRelative,
                     ParticleSystemExtend::kPositionGrouped}) {
        SCOPED_TRACE(type);
        makeDyingSet("g\\l\\p").positionType = type;
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\p");
        system->setPosition(10, 10);
        scene->addChild(system);
        stepFrames(1);
        ASSERT_EQ(system->getParticleCount(), 4);
        system->pauseEmissions();
        // Free and relative particles stay where they were emitted while the emitter moves on;
        // grouped ones move with it.
        system->setPosition(30, 10);
        const float drawnX = type == ParticleSystemExtend::kPositionGrouped ? 0.0f : -20.0f;
        stepFrames(1);
        const engine::Quad& quad = system->getQuads()[0];
        EXPECT_FLOAT_EQ((quad.tl.position.x + quad.br.position.x) / 2, drawnX);
        stepFrames(14);  // the sixteenth update of their life
        EXPECT_EQ(system->getParticleCount(), 0);
        const std::vector<cc::ParticleGroup*> groups = deathGroups(system);
        ASSERT_EQ(groups.size(), 4u);  // one each, the last live one's too
        for (cc::ParticleGroup* group : groups) {
            EXPECT_EQ(group->getName(), "d");
            EXPECT_FLOAT_EQ(group->getPositionX(), drawnX);
            EXPECT_FLOAT_EQ(group->getPositionY(), 0.0f);
            EXPECT_EQ(group->spawnGeneration, 1);
            EXPECT_TRUE(group->isRunning());
        }
        scene->removeChild(system);
    }
    // A name the manager does not know spawns nothing.
    makeDyingSet("g\\l\\q").deathGroupName = "unknown";
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\q");
    scene->addChild(system);
    stepFrames(17);
    EXPECT_TRUE(system->getChildren().empty());
}

TEST_F(SystemTest, AnOwnerThatRemovesItselfWaitsUntilItsDeathGroupsAreDone) {
    addFinishingGroup("d", 0.5f);  // about 66 updates
    finishAfter(makeDyingSet("g\\l\\p", 2), 0.25f);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\p");
    const engine::RefPtr<ParticleSystemQuadExtend> keep(system);
    int stops = 0;
    system->setStopCallback([&stops] { ++stops; });
    scene->addChild(system);
    stepFrames(40);  // two bursts (updates 1 and 17) dead at 32, the loops over at 34
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);
    EXPECT_EQ(deathGroups(system).size(), 4u);
    EXPECT_EQ(stops, 0);
    int frames = 0;
    while (system->getParent() && frames < 400) {
        stepFrames(1);
        ++frames;
        if (system->getParent()) {
            EXPECT_EQ(stops, 0);
        }
    }
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(stops, 1);
    EXPECT_GT(frames, 16);  // the groups' systems ran their two loops first
    EXPECT_TRUE(deathGroups(system).empty());

    // A death group with nothing to play (an empty layer, a system without a set) holds no one up.
    cc::ParticleGroupEditorData& idle = addGroup("d");
    addLayer(idle, "empty");
    addEmitter(addLayer(idle, "unbound"), "e");
    ParticleSystemQuadExtend* other = makeSystem("g\\l\\p");
    const engine::RefPtr<ParticleSystemQuadExtend> keepOther(other);
    scene->addChild(other);
    stepFrames(40);
    EXPECT_EQ(other->getParent(), nullptr);
    EXPECT_EQ(deathGroups(other).size(), 4u);
}

TEST_F(SystemTest, InEditorModeASpawnRemovesOnlyTheHiddenDeathGroups) {
    addFinishingGroup("d", 1.0f);
    makeDyingSet("g\\l\\p", 1);
    effects()->editorMode = true;
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\p");
    scene->addChild(system);
    cc::ParticleGroup* finished = effects()->createSpawnedGroup("d", nullptr);
    finished->setVisible(false);
    system->addChild(finished);
    engine::Node* hiddenShape = engine::Node::create();  // tagged like a group, but no group
    hiddenShape->setTag(ParticleSystemExtend::kDeathGroupTag);
    hiddenShape->setVisible(false);
    system->addChild(hiddenShape);
    engine::Node* hiddenOther = engine::Node::create();
    hiddenOther->setVisible(false);
    system->addChild(hiddenOther);
    cc::ParticleGroup* playing = effects()->createSpawnedGroup("d", nullptr);
    system->addChild(playing);
    const engine::RefPtr<cc::ParticleGroup> keepPlaying(playing);
    stepFrames(16);  // the particle dies
    const std::vector<cc::ParticleGroup*> groups = deathGroups(system);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], playing);
    EXPECT_EQ(hiddenShape->getParent(), system);
    EXPECT_EQ(hiddenOther->getParent(), system);
}

TEST_F(SystemTest, AParticlesEndSpawnsItsEventGroupBesideTheRootAndItsDeathGroupInOneUpdate) {
    engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
    effects()->initWithFile(std::string(TEST_BUILD_ASSETS_DIR) + "effects/samples.effect");  // the built-in handlers
    effects()->clear();
    addFinishingGroup("d", 1.0f);
    cc::ParticleGroupEditorData& g = addGroup("g");
    g.position = {100, 200};
    g.zOrder = 4;
    addEmitter(addLayer(g, "l"), "p");
    Data& set = makeDyingSet("g\\l\\p", 1);
    cc::EventData end;
    end.type = cc::ExtendParticleDataManager::kSpawnGroupEvent;
    end.time = 100;
    end.name = "d";
    end.param = 2;
    set.particleEvents = {end};
    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    scene->addChild(group, 4);
    ParticleSystemExtend* system = topSystems(group).front();
    auto spawnedBesideRoot = [this] {
        int n = 0;
        for (engine::Node* child : scene->getChildren()) n += child->getTag() == cc::ParticleGroup::kSpawnedGroupTag;
        return n;
    };
    stepFrames(15);
    EXPECT_EQ(spawnedBesideRoot(), 0);
    EXPECT_TRUE(deathGroups(system).empty());
    stepFrames(1);  // the particle reaches 100 % of its life and dies
    ASSERT_EQ(spawnedBesideRoot(), 1);
    EXPECT_EQ(deathGroups(system).size(), 1u);
    engine::Node* spawned = scene->getChildren().back();
    EXPECT_EQ(spawned->getLocalZOrder(), 6);
    EXPECT_EQ(spawned->getPosition(), engine::Vec2(100, 200));  // the particle, in the scene's space
}
