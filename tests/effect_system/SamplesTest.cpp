// Every parameter set of the sample effects (tools/effectgen/effects) played for eight seconds,
// the nested emitters built as the effect tree builds them, and the editor's view of the
// emission area.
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
    for (int frame = 1; frame <= 480; ++frame) {
        stepFrames(1, kFrame);
        for (auto& entry : systems) {
            most[entry.first] = std::max(most[entry.first], entry.second->getParticleCount());
        }
        if (frame % 60 == 0) {
            for (auto& entry : systems) {
                if (entry.second->getParent()) drawFrame(entry.second.get());
            }
        }
    }
    for (const auto& entry : most) EXPECT_GT(entry.second, 0) << entry.first;
    // The comet's heads carry tails, whose particles carry sparks.
    ParticleSystemQuadExtend* head = systems["comet\\sky\\head"].get();
    const auto& tails = head->nestedEmitters().at("tail");
    EXPECT_EQ(tails.size(), 4u);
    int sparks = 0;
    for (const auto& tail : tails) {
        for (const auto& spark : tail->nestedEmitters().at("sparks")) sparks += spark->getParticleCount();
    }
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
