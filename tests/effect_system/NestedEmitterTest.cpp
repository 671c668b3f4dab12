// Nested emitters: one system per particle slot, paused until a particle is born in the slot,
// following it, paused when it dies, taking over its direction, speed and colour; growing with
// the capacity; reached by reset and stop.
#include <cmath>

#include "SystemTestSupport.h"

using namespace systemtest;

namespace {

// The second path is the first plus one component, because a system bound to kParent looks up
// {"trail"} below its own path. Nested systems therefore bind to the set registered under kChild.
// The tests make both sets first, then call addParticleSystem, and read the result through listOf.
constexpr const char* kParent = "g\\l\\p";
constexpr const char* kChild = "g\\l\\p\\trail";

// Returns a reference into the system's own table, so a caller reads the live list and not a
// snapshot. An unknown name gives the shared empty list, so a size check fails plainly instead of
// at() throwing.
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
    // The count follows the capacity of 20, not MaxParticles of 1: a system waits in every slot a
    // particle might take.
    ASSERT_EQ(trail.size(), 20u);
    EXPECT_EQ(system->nestedEmitters().size(), 1u);
    for (const auto& nested : trail) {
        EXPECT_TRUE(nested->isPaused());
        EXPECT_EQ(nested->getParent(), system);
        // Still -1 although the repeated call asked for 3, so an existing list keeps its order.
        EXPECT_EQ(nested->getLocalZOrder(), -1);
        EXPECT_EQ(nested->getName(), "trail");
        EXPECT_EQ(nested->getEmitterNamePath(), kChild);
        // Compared by address: the nested systems share the manager's set and hold no copy of it.
        EXPECT_EQ(nested->getExtendParticleData(), &child);
    }

    stepFrames(1);  // one particle in slot 0
    EXPECT_FALSE(trail[0]->isPaused());
    EXPECT_TRUE(trail[1]->isPaused());
    stepFrames(4);
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_EQ(trail[0]->getPosition(), engine::Vec2(p.positionX[0], p.positionY[0]));
    EXPECT_GT(trail[0]->getParticleCount(), 0);
    // 1 + 4 + 12 = 17 updates have now run, one more than the 0.25 s * 64 = 16 that the first
    // particle lives.
    stepFrames(12);  // the first particle (16 updates of life) dies; the later ones stay
    EXPECT_FALSE(trail[0]->isPaused());  // slot 0 took the last live particle's system ...
    int paused = 0, running = 0;
    // The conditional picks one of the two counters and the increment goes to that one.
    for (const auto& nested : trail) (nested->isPaused() ? paused : running) += 1;
    EXPECT_EQ(running, system->getParticleCount());  // ... one running system per live particle
    EXPECT_EQ(paused, 20 - system->getParticleCount());

    // A reset has to empty and pause the running systems too, or old trails would stay on slots
    // that no longer hold a particle.
    system->resetSystem();
    for (const auto& nested : trail) {
        EXPECT_TRUE(nested->isPaused());
        EXPECT_EQ(nested->getParticleCount(), 0);
    }
    // Three more updates wake some nested systems again, so the stop has to reach running and
    // paused ones alike.
    stepFrames(3);
    system->stopSystem();
    for (const auto& nested : trail) EXPECT_FALSE(nested->isActive());
}

// Capacities 3, 2 and 1 differ so that a list's size tells whose slots it was built for: 3 trail
// systems with 2 sparks systems each.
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
    // The components are walked down from the top emitter. The check samples the last trail, whose
    // first sparks system goes from 1 to 5.
    system->refreshBaseOptionsFromExtendParticleData({"trail", "sparks"});
    EXPECT_EQ(listOf(trail[2].get(), "sparks")[0]->getTotalParticles(), 5);
    // Several components make the missing lists first, bound or not.
    system->addParticleSystem({"ghost", "sparks"}, 0);
    EXPECT_EQ(listOf(system, "ghost").size(), 3u);
    // The single component "missing" in the first test made no list. Here the level in between
    // gets unbound systems, because the deeper ones need parents to hang on.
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
    // Slot 0 had its system before the growth; the loop checks the 19 new ones, which must be
    // bound, parented and paused like any other.
    for (size_t i = 1; i < trail.size(); ++i) {
        EXPECT_TRUE(trail[i]->isPaused());
        EXPECT_EQ(trail[i]->getEmitterNamePath(), kChild);
        EXPECT_NE(trail[i]->getExtendParticleData(), nullptr);
        EXPECT_EQ(trail[i]->getParent(), system);
    }
    EXPECT_EQ(system->getAllocatedParticles(), 20);
    // Lowering moves only the limit, from 20 to 10; storage, quads and nested systems keep their
    // size.
    system->setTotalParticles(10);
    EXPECT_EQ(system->getTotalParticles(), 10);
    EXPECT_EQ(system->getAllocatedParticles(), 20);
    EXPECT_EQ(system->getQuads().size(), 20u);
    EXPECT_EQ(trail.size(), 20u);
}

// Lives of 10 s keep both particles alive through the three updates, so index 0 means the same
// pair throughout.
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
    // Far from the parent's 50, so the speed check below passes only if the child's own value is
    // overridden.
    setValue(child, Data::Speed, 999);
    ParticleSystemQuadExtend* system = makeSystem(kParent);
    scene->addChild(system);
    system->addParticleSystem({"trail"}, 0);
    stepFrames(3);
    ParticleSystemExtend* trail = listOf(system, "trail")[0].get();
    ASSERT_GT(trail->getParticleCount(), 0);
    const ParticleDataExtend& c = trail->getParticleData();
    // 30 degrees is about 0.5236 rad; atan2 recovers it from the velocity whatever the speed.
    EXPECT_NEAR(std::atan2(c.velocityY[0], c.velocityX[0]), 30 * 0.017453292f, 1e-5);
    EXPECT_NEAR(std::hypot(c.velocityX[0], c.velocityY[0]), 50, 1e-3);
    // The parent particle's colour at its birth and its change, over the three updates since.
    const ParticleDataExtend& p = system->getParticleData();
    EXPECT_EQ(c.redStep[0], p.redStep[0]);
    // 200 / 255 is about 0.784 at birth. The step is a rate per second, so three updates add 3/64
    // of it.
    EXPECT_NEAR(c.red[0], 200.0f / 255.0f + 3 * kStep * p.redStep[0], 1e-6);
    EXPECT_EQ(c.green[0], 0.0f);
}
