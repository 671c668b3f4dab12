// Emitter and particle events reaching the manager's handlers: when, how often, in which order,
// where, and handlers that pull the system away under its own update.
#include "SystemTestSupport.h"

using namespace systemtest;

namespace {

struct Fired {
    int type;
    std::string name;
    int update;
    float x, y;
    engine::Node* source;
    engine::Node* root;
};

cc::EventData event(float type, float time, const std::string& name = "") {
    cc::EventData e;
    e.type = type;
    e.time = time;
    e.name = name;
    return e;
}

// Records every event of the types into `log`, with the update counter `now`.
void recordTypes(std::initializer_list<int> types, std::vector<Fired>& log, const int& now) {
    for (int type : types) {
        effects()->eventHandlers[type] = [&log, &now](int t, const std::string& name, int, float, const std::string&,
                                                      engine::Node* source, engine::Node* root, float x, float y) {
            log.push_back({t, name, now, x, y, source, root});
        };
    }
}

std::vector<std::pair<std::string, int>> namesAndUpdates(const std::vector<Fired>& log) {
    std::vector<std::pair<std::string, int>> out;
    for (const Fired& f : log) out.emplace_back(f.name, f.update);
    return out;
}

}  // namespace

TEST_F(SystemTest, EmitterEventsFireOnceWhereAnUpdateReachesTheirTimeEveryLoop) {
    Data& set = makeSet("g\\l\\e", 4, 10.0f);
    set.duration = 1.0f;  // 64 updates
    set.emitterEvents = {event(5, 0, "start"), event(5, 50, "half"), event(6, 100, "end"), event(9, 75, "none")};
    std::vector<Fired> log;
    int now = 0;
    recordTypes({5, 6}, log, now);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    for (now = 1; now <= 130; ++now) system->update(kStep);
    // The 0 % of the second loop comes in update 66: update 65 passed the end and wrapped to 0.
    const std::vector<std::pair<std::string, int>> expected = {{"start", 1}, {"half", 32}, {"end", 64},
                                                               {"start", 66}, {"half", 97}, {"end", 129}};
    EXPECT_EQ(namesAndUpdates(log), expected);
    for (const Fired& f : log) EXPECT_EQ(f.source, system);

    // Several in one update fire in list order; a step of no time fires nothing.
    log.clear();
    set.emitterEvents = {event(5, 10, "a"), event(5, 20, "b"), event(5, 20, "c")};
    system->resetSystem();
    now = 1;
    system->updateWithNoTime();
    EXPECT_TRUE(log.empty());
    system->update(0.5f);
    EXPECT_EQ(namesAndUpdates(log), (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

TEST_F(SystemTest, ParticleEventsFireAtTheStartAndTheEndOfEveryLife) {
    Data& set = makeSet("g\\l\\e", 2, 0.25f);  // 16 updates
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 2);
    set.particleEvents = {event(5, 0, "born"), event(5, 50, "half"), event(5, 100, "gone")};
    std::vector<Fired> log;
    int now = 0;
    recordTypes({5}, log, now);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    for (now = 1; now <= 17; ++now) system->update(kStep);
    const std::vector<std::pair<std::string, int>> expected = {{"born", 1}, {"born", 1}, {"half", 8}, {"half", 8},
                                                               {"gone", 16}, {"gone", 16}, {"born", 17}, {"born", 17}};
    EXPECT_EQ(namesAndUpdates(log), expected);

    // A life of 0 passes whole in its first update.
    log.clear();
    setValue(set, Data::Life, 0);
    system->refreshBaseOptionsFromExtendParticleData();
    now = 1;
    system->update(kStep);
    EXPECT_EQ(log.size(), 6u);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST_F(SystemTest, EventPositionsAreTakenIntoTheSpaceOfTheRootsParent) {
    cc::ParticleNode* root = cc::ParticleNode::create();
    root->rootNode = root;
    root->setPosition(100, 50);
    scene->addChild(root);
    Data& set = makeSet("g\\l\\e", 1, 10.0f);
    set.continuousEmission = false;
    set.positionType = ParticleSystemExtend::kPositionGrouped;
    setValue(set, Data::MaxParticles, 1);
    setValue(set, Data::Speed, 64);
    set.emitterEvents = {event(5, 0), event(0, 0)};
    set.particleEvents = {event(5, 0), event(0, 0)};
    std::vector<Fired> log;
    int now = 1;
    recordTypes({0, 5}, log, now);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    system->rootNode = root;
    system->setPosition(10, 20);
    root->addChild(system);
    system->update(kStep);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].type, 5);  // the emitter's origin
    EXPECT_FLOAT_EQ(log[0].x, 110);
    EXPECT_FLOAT_EQ(log[0].y, 70);
    EXPECT_EQ(log[0].root, root);
    EXPECT_EQ(log[1].type, 0);  // type 0 (sound) has no position
    EXPECT_EQ(log[1].x, 0.0f);
    EXPECT_FLOAT_EQ(log[2].x, 110);  // the particle, at the update's start of its life
    EXPECT_EQ(log[3].x, 0.0f);

    // Without a root node every event is at (0, 0).
    log.clear();
    system->rootNode = nullptr;
    system->resetSystem();
    system->update(kStep);
    ASSERT_EQ(log.size(), 4u);
    for (const Fired& f : log) {
        EXPECT_EQ(f.x, 0.0f);
        EXPECT_EQ(f.y, 0.0f);
        EXPECT_EQ(f.root, nullptr);
    }
}

TEST_F(SystemTest, AHandlerMayRemoveTheSystemOrEraseItsSetInsideItsUpdate) {
    Data& set = makeSet("g\\l\\e", 8, 0.25f);
    set.continuousEmission = false;
    setValue(set, Data::MaxParticles, 8);
    set.emitterEvents = {event(5, 50)};
    set.particleEvents = {event(6, 50), event(6, 60)};
    int particleEvents = 0;
    effects()->eventHandlers[5] = [](int, const std::string&, int, float, const std::string&, engine::Node* source,
                                     engine::Node*, float, float) { source->removeFromParent(); };
    effects()->eventHandlers[6] = [&](int, const std::string&, int, float, const std::string&, engine::Node* source,
                                      engine::Node*, float, float) {
        ++particleEvents;
        static_cast<ParticleSystemExtend*>(source)->resetSystem();  // every particle gone at once
        effects()->DeleteExtendParticleDataByPath("g\\l\\e");
    };
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    scene->addChild(system);
    engine::AutoreleasePool::instance().drain();  // only the scene holds it now
    stepFrames(8);
    // The particle event of 50 % (update 8) reset the system and erased its set: one call, and
    // the update ended there.
    EXPECT_EQ(particleEvents, 1);
    EXPECT_EQ(system->getExtendParticleData(), nullptr);
    EXPECT_EQ(system->getParticleCount(), 0);
    stepFrames(40);
    EXPECT_EQ(particleEvents, 1);

    // The emitter event removes the system from the scene inside its update: it lives to its end.
    Data& again = makeSet("g\\l\\f", 8, 2.0f);
    again.emitterEvents = {event(5, 25)};
    setValue(again, Data::MaxParticles, 8);
    ParticleSystemQuadExtend* removed = makeSystem("g\\l\\f");
    scene->addChild(removed);
    engine::AutoreleasePool::instance().drain();
    const size_t children = scene->getChildrenCount();
    stepFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), children - 1);
}
