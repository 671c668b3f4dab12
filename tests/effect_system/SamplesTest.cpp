// Every parameter set of the sample effects (tools/effectgen/effects) played for eight seconds,
// with the nested emitters of its records; every sample group played as the effect tree builds
// it, the groups that end leaving the scene; and the editor's view of the emission area.
#include <map>

#include "SystemTestSupport.h"
#include "engine/nodes/DrawNode.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/base/Tools.h"

using namespace systemtest;

TEST_F(SystemTest, EverySampleEmitterPlaysAndDraws) {
    engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
    effects()->initWithFile(std::string(TEST_BUILD_ASSETS_DIR) + "effects/samples.effect");
    ASSERT_GE(effects()->particleData.size(), 18u);
    EXPECT_FALSE(effects()->editorMode);
    std::map<std::string, engine::RefPtr<ParticleSystemQuadExtend>> systems;
    std::map<std::string, int> most;
    for (const auto& entry : effects()->particleData) {
        const std::vector<std::string> parts = cc::Tools::split(entry.first, '\\');
        if (parts.size() != 3) continue;  // nested emitters are built inside their top emitter
        ParticleSystemQuadExtend* system = makeSystem(entry.first);
        ASSERT_NE(system->getTexture(), nullptr) << entry.first;
        for (const auto& nested : effects()->particleData) {
            const std::string prefix = entry.first + "\\";
            if (nested.first.compare(0, prefix.size(), prefix) != 0) continue;
            system->addParticleSystem(cc::Tools::split(nested.first.substr(prefix.size()), '\\'), 0);
        }
        system->setPosition(32, 32);
        scene->addChild(system);
        systems[entry.first] = system;
    }
    ASSERT_EQ(systems.size(), 17u);
    ParticleSystemQuadExtend* head = systems["comet\\sky\\head"].get();
    int sparks = 0;
    for (int frame = 1; frame <= 480; ++frame) {
        stepFrames(1, kFrame);
        for (auto& entry : systems) {
            most[entry.first] = std::max(most[entry.first], entry.second->getParticleCount());
        }
        // The comet's heads carry tails, whose particles carry sparks.
        for (const auto& tail : head->nestedEmitters().at("tail")) {
            for (const auto& spark : tail->nestedEmitters().at("sparks")) sparks = std::max(sparks, spark->getParticleCount());
        }
        if (frame % 60 == 0) {
            for (auto& entry : systems) {
                if (entry.second->getParent()) drawFrame(entry.second.get());
            }
        }
    }
    for (const auto& entry : most) EXPECT_GT(entry.second, 0) << entry.first;
    EXPECT_EQ(head->nestedEmitters().at("tail").size(), 4u);
    EXPECT_GT(sparks, 0);
    // The three bursts of stars finished and left (auto-remove); the fountain loops on.
    EXPECT_TRUE(systems["burst\\pop\\stars"]->isFinished());
    EXPECT_EQ(systems["burst\\pop\\stars"]->getParent(), nullptr);
    EXPECT_FALSE(systems["fountain\\main\\water"]->isFinished());
    EXPECT_GT(systems["fountain\\main\\water"]->getParticleCount(), 100);
}

TEST_F(SystemTest, TheEditorViewShowsTheEmissionAreaAtThePreviewedAndTheCurrentTime) {
    Data& set = makeSet("g\\l\\e", 4, 1.0f);
    set.duration = 2;
    setLine(set, Data::AreaWidth, {{0, 100}, {100, 300}});
    setValue(set, Data::AreaHeight, 0);
    ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
    cc::ExtendParticleDataManager* m = effects();
    m->editorMode = true;
    m->zoneShowNamePath = "g\\l\\e";
    m->zoneShowPercent = 50;
    m->zoneShowIndex = ParticleSystemExtend::kEditorRebuildCode;
    update(system, 1);
    std::vector<engine::DrawNode*> shapes;
    for (engine::Node* child : system->getChildren()) {
        if (child->getTag() == ParticleSystemExtend::kEditorShapeTag) {
            shapes.push_back(static_cast<engine::DrawNode*>(child));
        }
    }
    ASSERT_EQ(shapes.size(), 2u);  // gravity mode: the previewed and the current area
    EXPECT_EQ(shapes[0]->getLocalZOrder(), 100);
    EXPECT_EQ(shapes[1]->getLocalZOrder(), 101);
    EXPECT_FLOAT_EQ(shapes[0]->getScaleX(), 2.0f);   // 200 at 50 % of the duration
    EXPECT_FLOAT_EQ(shapes[1]->getScaleX(), 1.0f);   // 100 at the emitter time of that update, 0
    EXPECT_FLOAT_EQ(shapes[0]->getScaleY(), 0.03f);  // an area of no height
    EXPECT_TRUE(shapes[0]->isVisible());
    EXPECT_FALSE(shapes[0]->getVertices().empty());
    m->zoneShowIndex = 0;
    update(system, 1);
    EXPECT_FALSE(shapes[0]->isVisible());
    EXPECT_EQ(system->getChildrenCount(), 2u);
    m->zoneShowIndex = 1;  // rescale and show, no rebuild
    update(system, 1);
    EXPECT_TRUE(shapes[1]->isVisible());
    m->zoneShowNamePath = "other";
    m->zoneShowIndex = 0;
    update(system, 1);
    EXPECT_TRUE(shapes[1]->isVisible());  // another emitter is previewed: this one is left alone
}

TEST_F(SystemTest, TheEditorViewShowsBothRadiiInRadiusModeAndNoShapeForACustomZone) {
    Data& set = makeSet("g\\l\\e", 4, 1.0f);
    set.duration = 2;
    set.emitterMode = ParticleSystemExtend::kRadiusMode;
    setLine(set, Data::StartRadius, {{0, 50}, {100, 150}});
    setValue(set, Data::EndRadius, 0);
    cc::ExtendParticleDataManager* m = effects();
    m->editorMode = true;
    m->zoneShowNamePath = "g\\l\\e";
    m->zoneShowPercent = 50;
    m->zoneShowIndex = ParticleSystemExtend::kEditorRebuildCode;
    auto shapesOf = [](engine::Node* system) {
        std::vector<engine::DrawNode*> shapes;
        for (engine::Node* child : system->getChildren()) {
            if (child->getTag() == ParticleSystemExtend::kEditorShapeTag) shapes.push_back(static_cast<engine::DrawNode*>(child));
        }
        return shapes;
    };
    ParticleSystemQuadExtend* radius = makeSystem("g\\l\\e");
    update(radius, 1);
    const std::vector<engine::DrawNode*> rings = shapesOf(radius);
    ASSERT_EQ(rings.size(), 4u);
    const int zs[] = {100, 101, 100, 101};
    const float scales[] = {1.0f, 0.5f, 0.03f, 0.03f};  // start radius previewed and now, end radius 0
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(rings[n]->getLocalZOrder(), zs[n]) << n;
        EXPECT_FLOAT_EQ(rings[n]->getScaleX(), scales[n]) << n;
        EXPECT_FLOAT_EQ(rings[n]->getScaleY(), scales[n]) << n;
        EXPECT_GT(rings[n]->getVertices().size(), 6u) << n;  // a disc
        EXPECT_TRUE(rings[n]->isVisible());
    }

    // Gravity mode: an ellipse draws discs, a custom create zone nothing.
    set.emitterMode = ParticleSystemExtend::kGravityMode;
    for (int shape : {1, 2}) {
        set.emitShape = shape;
        ParticleSystemQuadExtend* system = makeSystem("g\\l\\e");
        update(system, 1);
        const std::vector<engine::DrawNode*> shapes = shapesOf(system);
        ASSERT_EQ(shapes.size(), 2u);
        for (engine::DrawNode* node : shapes) EXPECT_EQ(node->getVertices().size() > 6, shape == 1) << shape;
    }
}

TEST_F(SystemTest, EveryGroupOfTheSampleFilePlaysAndTheGroupsThatEndLeaveTheScene) {
    engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
    effects()->initWithFile(std::string(TEST_BUILD_ASSETS_DIR) + "effects/samples.effect");
    std::map<std::string, engine::RefPtr<cc::ParticleGroup>> groups;
    for (const auto& entry : effects()->groups) {
        cc::ParticleGroup* group = effects()->createParticleGroupByName(entry.first);
        ASSERT_NE(group, nullptr) << entry.first;
        scene->addChild(group);
        groups[entry.first] = group;
    }
    ASSERT_EQ(groups.size(), 10u);
    int spawned = 0;
    for (int frame = 1; frame <= 15 * 60; ++frame) {
        stepFrames(1, kFrame);
        spawned = std::max(spawned, cc::ParticleGroup::liveSpawnedGroups());
        if (frame % 120 == 0) {
            for (auto& entry : groups) {
                if (entry.second->getParent()) drawFrame(entry.second.get());
            }
        }
    }
    // The burst, the comet and the events end, and leave; the others loop on.
    for (const auto& entry : groups) {
        const bool ends = entry.first == "burst" || entry.first == "comet" || entry.first == "events";
        EXPECT_EQ(entry.second->getParent() == nullptr, ends) << entry.first;
        EXPECT_EQ(entry.second->isEffectRunning(), !ends) << entry.first;
    }
    EXPECT_GT(spawned, 4);  // the events' spawned and death groups, all gone again
    EXPECT_EQ(cc::ParticleGroup::liveSpawnedGroups(), 0);
    scene->removeAllChildren();
    groups.clear();
    stepFrames(1);
    engine::AutoreleasePool::instance().drain();
    EXPECT_EQ(ParticleSystemExtend::liveNestedSystems(), 0);
    EXPECT_TRUE(ParticleSystemExtend::getAllParticleSystems().empty());
}

TEST_F(SystemTest, TheSampleAtEveryOlderVersionPlaysAndGoesWithoutATrace) {
    engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
    for (int version = 100; version <= 105; ++version) {
        SCOPED_TRACE(version);
        effects()->clear();
        effects()->initWithFile(std::string(TEST_BUILD_ASSETS_DIR) + "effects/fountain_v" + std::to_string(version) +
                                ".effect");
        ASSERT_EQ(effects()->groups.count("fountain"), 1u);
        engine::RefPtr<cc::ParticleGroup> group = effects()->createParticleGroupByName("fountain");
        ASSERT_NE(group, nullptr);
        scene->addChild(group.get());
        int most = 0;
        for (int frame = 0; frame < 120; ++frame) {
            stepFrames(1, kFrame);
            for (ParticleSystemExtend* system : topSystems(group.get())) most = std::max(most, system->getParticleCount());
        }
        EXPECT_GT(most, 0);
        EXPECT_TRUE(group->isEffectRunning());  // the fountain loops on
        scene->removeAllChildren();
        group = nullptr;
        stepFrames(1);
        engine::AutoreleasePool::instance().drain();
        EXPECT_TRUE(ParticleSystemExtend::getAllParticleSystems().empty());
        EXPECT_EQ(ParticleSystemExtend::liveNestedSystems(), 0);
    }
}
