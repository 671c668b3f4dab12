// Nested emitters: one system per particle slot, paused until a particle is born in the slot,
// following it, paused when it dies, taking over its direction, speed and colour; growing with
// the capacity; reached by reset and stop.
#include <cmath>

#include "SystemTestSupport.h"

using namespace systemtest;

namespace {

constexpr const char* kParent = "g\\l\\p";
constexpr const char* kChild = "g\\l\\p\\trail";

const std::vector<engine::RefPtr<ParticleSystemExtend>>& listOf(ParticleSystemExtend* system, const std::string& name) {
    static const std::vector<engine::RefPtr<ParticleSystemExtend>> none;
    auto it = system->nestedEmitters().find(name);
    return it == system->nestedEmitters().end() ? none : it->second;
}

}  // namespace

TEST_F(SystemTest, EachSlotHasItsNestedSystemsPausedUntilAParticleIsBornThere) {
    Data& parent = makeSet(kParent, 20, 0.25f);
    parent.continuousEmission = false;
    setValue(parent, Data::MaxParticles, 1);
    setValue(parent, Data::Speed, 64);
    Data& child = makeSet(kChild, 4, 1.0f);
    setValue(child, Data::MaxParticles, 4);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    scene->addChild(system);
    system->addParticleSystem({"trail"}, -1);
    system->addParticleSystem({"missing"}, 0);  // no set of that path: no list
    system->addParticleSystem({"trail"}, 3);    // there already: unchanged
    const auto& trail = listOf(system, "trail");
    ASSERT_EQ(trail.size(), 20u);
    EXPECT_EQ(system->nestedEmitters().size(), 1u);
    for (const auto& nested : trail) {
        EXPECT_TRUE(nested->isPaused());
        EXPECT_EQ(nested->getParent(), system);
        EXPECT_EQ(nested->getLocalZOrder(), -1);
        EXPECT_EQ(nested->getName(), "trail");
        EXPECT_EQ(nested->getEmitterNamePath(), kChild);
        EXPECT_EQ(nested->getExtendParticleData(), &child);
    }

    stepFrames(1);  // one particle in slot 0
    EXPECT_FALSE(trail[0]->isPaused());
    EXPECT_TRUE(trail[1]->isPaused());
    stepFrames(4);
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_EQ(trail[0]->getPosition(), engine::Vec2(p.positionX[0], p.positionY[0]));
    EXPECT_GT(trail[0]->getParticleCount(), 0);
    stepFrames(12);  // the first particle (16 updates of life) dies; the later ones stay
    EXPECT_FALSE(trail[0]->isPaused());  // slot 0 took the last live particle's system ...
    int paused = 0, running = 0;
    for (const auto& nested : trail) (nested->isPaused() ? paused : running) += 1;
    EXPECT_EQ(running, system->getParticleCount());  // ... one running system per live particle
    EXPECT_EQ(paused, 20 - system->getParticleCount());

    system->resetSystem();
    for (const auto& nested : trail) {
        EXPECT_TRUE(nested->isPaused());
        EXPECT_EQ(nested->getParticleCount(), 0);
    }
    stepFrames(3);
    system->stopSystem();
    for (const auto& nested : trail) EXPECT_FALSE(nested->isActive());
}

TEST_F(SystemTest, NestedEmittersTwoLevelsDeepGiveEverySystemItsOwnLists) {
    makeSet(kParent, 3);
    makeSet(kChild, 2);
    makeSet("g\\l\\p\\trail\\sparks", 1);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    system->addParticleSystem({"trail", "sparks"}, 0);
    const auto& trail = listOf(system, "trail");
    ASSERT_EQ(trail.size(), 3u);
    for (const auto& nested : trail) {
        const auto& sparks = listOf(nested.get(), "sparks");
        ASSERT_EQ(sparks.size(), 2u);
        EXPECT_EQ(sparks[1]->getEmitterNamePath(), "g\\l\\p\\trail\\sparks");
        EXPECT_EQ(sparks[1]->getParent(), nested.get());
    }
    // A refresh along the components reaches the deepest systems.
    effects()->particleData["g\\l\\p\\trail\\sparks"].totalParticles = 5;
    system->refreshBaseOptionsFromExtendParticleData({"trail", "sparks"});
    EXPECT_EQ(listOf(trail[2].get(), "sparks")[0]->getTotalParticles(), 5);
    // Several components make the missing lists first, bound or not.
    system->addParticleSystem({"ghost", "sparks"}, 0);
    EXPECT_EQ(listOf(system, "ghost").size(), 3u);
    EXPECT_EQ(listOf(system, "ghost")[0]->getExtendParticleData(), nullptr);
}

TEST_F(SystemTest, RaisingTheCapacityGrowsTheNestedListsAndLoweringItOnlyTheTotal) {
    Data& parent = makeSet(kParent, 1);
    makeSet(kChild, 2);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    system->addParticleSystem({"trail"}, 0);
    ASSERT_EQ(listOf(system, "trail").size(), 1u);
    parent.totalParticles = 20;
    system->refreshBaseOptionsFromExtendParticleData();
    const auto& trail = listOf(system, "trail");
    ASSERT_EQ(trail.size(), 20u);
    for (size_t i = 1; i < trail.size(); ++i) {
        EXPECT_TRUE(trail[i]->isPaused());
        EXPECT_EQ(trail[i]->getEmitterNamePath(), kChild);
        EXPECT_NE(trail[i]->getExtendParticleData(), nullptr);
        EXPECT_EQ(trail[i]->getParent(), system);
    }
    EXPECT_EQ(system->getAllocatedParticles(), 20);
    system->setTotalParticles(10);
    EXPECT_EQ(system->getTotalParticles(), 10);
    EXPECT_EQ(system->getAllocatedParticles(), 20);
    EXPECT_EQ(system->getQuads().size(), 20u);
    EXPECT_EQ(trail.size(), 20u);
}

TEST_F(SystemTest, NestedSystemsTakeTheirParticlesDirectionSpeedAndColourWhenTheirSetsAskForIt) {
    Data& parent = makeSet(kParent, 1, 10.0f);
    parent.continuousEmission = false;
    setValue(parent, Data::MaxParticles, 1);
    setValue(parent, Data::Angle, 30);
    setValue(parent, Data::Speed, 50);
    setValue(parent, Data::StartRed, 200);
    setValue(parent, Data::StartAlpha, 255);
    Data& child = makeSet(kChild, 4, 10.0f);
    child.inheritParentAngle = child.inheritParentSpeed = child.inheritParentColor = true;
    child.continuousEmission = false;
    setValue(child, Data::MaxParticles, 1);
    setValue(child, Data::Speed, 999);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    scene->addChild(system);
    system->addParticleSystem({"trail"}, 0);
    stepFrames(3);
    ParticleSystemExtend* trail = listOf(system, "trail")[0].get();
    ASSERT_GT(trail->getParticleCount(), 0);
    const ParticleDataExtend& c = trail->getParticleData();
    EXPECT_NEAR(std::atan2(c.velocityY[0], c.velocityX[0]), 30 * 0.017453292f, 1e-5);
    EXPECT_NEAR(std::hypot(c.velocityX[0], c.velocityY[0]), 50, 1e-3);
    // The parent particle's colour at its birth and its change, over the three updates since.
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_EQ(c.redStep[0], p.redStep[0]);
    EXPECT_NEAR(c.red[0], 200.0f / 255.0f + 3 * kStep * p.redStep[0], 1e-6);
    EXPECT_EQ(c.green[0], 0.0f);
}

TEST_F(SystemTest, TheTreeGivesEverySlotItsPausedNestedSystemsTwoLevelsDeepAndTheyFollowTheDrawnParticle) {
    cc::ParticleGroupEditorData& g = addGroup("g");
    addEmitter(addEmitter(addEmitter(addLayer(g, "l"), "p"), "t"), "s");
    Data& parent = makeSet("g\\l\\p", 20, 10.0f);
    parent.continuousEmission = false;
    setValue(parent, Data::MaxParticles, 1);
    setValue(parent, Data::Speed, 64);
    makeSet("g\\l\\p\\t", 20, 10.0f);
    makeSet("g\\l\\p\\t\\s", 1);
    cc::ParticleGroup* group = effects()->createParticleGroupByName("g");
    ParticleSystemExtend* system = topSystems(group).front();
    const auto& tails = listOf(system, "t");
    ASSERT_EQ(tails.size(), 20u);
    size_t second = 0;
    for (const auto& tail : tails) {
        EXPECT_TRUE(tail->isPaused());
        EXPECT_EQ(tail->getNestDepth(), 1);
        for (const auto& spark : listOf(tail.get(), "s")) {
            EXPECT_TRUE(spark->isPaused());
            EXPECT_EQ(spark->getParent(), tail.get());
            ++second;
        }
    }
    EXPECT_EQ(second, 400u);
    EXPECT_EQ(ParticleSystemExtend::liveNestedSystems(), 420);

    // A free particle stays where it was emitted when the effect moves; its nested systems stay
    // with it, where it is drawn.
    scene->addChild(group);
    stepFrames(1);
    ASSERT_EQ(system->getParticleCount(), 1);
    EXPECT_FALSE(tails[0]->isPaused());
    EXPECT_TRUE(tails[1]->isPaused());
    group->setPosition(50, 0);
    stepFrames(3);
    const engine::Quad& quad = static_cast<ParticleSystemQuadExtend*>(system)->getQuads()[0];
    const engine::Vec2 drawn((quad.tl.position.x + quad.br.position.x) / 2, (quad.tl.position.y + quad.br.position.y) / 2);
    EXPECT_NEAR(tails[0]->getPositionX(), drawn.x, 1e-4);
    EXPECT_NEAR(tails[0]->getPositionY(), drawn.y, 1e-4);
    EXPECT_LT(drawn.x, -40.0f);  // 50 back, less the four updates of flight
}

TEST_F(SystemTest, NestedSystemsNeverRemoveThemselvesAndTheirOwnerWaitsForTheirParticles) {
    Data& parent = finishAfter(makeSet(kParent, 1, 0.25f), 0.25f);
    parent.continuousEmission = false;
    setValue(parent, Data::MaxParticles, 1);
    Data& child = finishAfter(makeSet(kChild, 4, 0.75f), 0.1f);
    setValue(child, Data::MaxParticles, 4);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    const engine::RefPtr<ParticleSystemQuadExtend> keep(system);
    scene->addChild(system);
    system->addParticleSystem({"trail"}, 0);
    const engine::RefPtr<ParticleSystemExtend> trail = listOf(system, "trail")[0];
    stepFrames(40);  // the parent's particles are gone, its loops over; the trail's particles live on
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_GT(trail->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), scene);
    int frames = 0;
    while (system->getParent() && frames < 200) {
        stepFrames(1);
        ++frames;
    }
    EXPECT_EQ(system->getParent(), nullptr);
    EXPECT_EQ(trail->getParticleCount(), 0);
    EXPECT_TRUE(trail->isFinished());
    EXPECT_EQ(trail->getParent(), system);  // finished with autoRemoveOnFinish, yet kept
    EXPECT_TRUE(trail->isVisible());
}

TEST_F(SystemTest, NestingStopsAtItsDepthAndAtTheLiveSystemAndSlotLimits) {
    // Twelve levels asked for, eight made.
    std::string path = "g\\l\\e";
    std::vector<std::string> components;
    makeSet(path, 1);
    for (int level = 1; level <= 12; ++level) {
        components.push_back("c" + std::to_string(level));
        path += "\\" + components.back();
        makeSet(path, 1);
    }
    ParticleSystemQuadExtend* deep = makeSystem("g\\l\\e");
    deep->addParticleSystem(components, 0);
    int depth = 0;
    for (ParticleSystemExtend* s = deep; !s->nestedEmitters().empty(); ++depth) {
        s = s->nestedEmitters().begin()->second.front().get();
    }
    EXPECT_EQ(depth, ParticleSystemExtend::kMaxNestDepth);
    scene->addChild(deep);

    // A capacity of 9000 asks for 9000 nested systems; the live limit stops the list short, and
    // the updates walk it all the same.
    Data& wide = makeSet("w\\l\\e", 9000, 10.0f);
    wide.continuousEmission = false;
    setValue(wide, Data::MaxParticles, 9000);
    makeSet("w\\l\\e\\n", 1);
    ParticleSystemQuadExtend* system = makeSystem("w\\l\\e");
    system->addParticleSystem({"n"}, 0);
    EXPECT_EQ(ParticleSystemExtend::liveNestedSystems(), ParticleSystemExtend::kMaxNestedSystems);
    EXPECT_EQ(listOf(system, "n").size(), size_t(ParticleSystemExtend::kMaxNestedSystems - depth));
    scene->addChild(system);
    stepFrames(10);
    EXPECT_EQ(system->getParticleCount(), 9000);
    scene->removeAllChildren();
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(ParticleSystemExtend::liveNestedSystems(), 0);
    EXPECT_EQ(ParticleSystemExtend::liveNestedSlots(), 0);

    // Nested systems of the largest capacity grow only while the slots last.
    makeSet("b\\l\\e", 20);
    makeSet("b\\l\\e\\n", ParticleSystemExtend::kMaxTotalParticles);
    ParticleSystemQuadExtend* big = makeSystem("b\\l\\e");
    big->addParticleSystem({"n"}, 0);
    const auto& list = listOf(big, "n");
    ASSERT_EQ(list.size(), 20u);
    // Four of 65,536 fill the 262,144 slots; the later ones keep the one slot they were made with.
    EXPECT_EQ(list[3]->getAllocatedParticles(), ParticleSystemExtend::kMaxTotalParticles);
    EXPECT_EQ(list[4]->getAllocatedParticles(), 1);
    EXPECT_EQ(ParticleSystemExtend::liveNestedSlots(), ParticleSystemExtend::kMaxNestedSlots + 16);
    long long slots = 0;
    for (const auto& nested : list) slots += nested->getAllocatedParticles();
    EXPECT_EQ(slots, ParticleSystemExtend::liveNestedSlots());
}
