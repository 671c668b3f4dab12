#include "SystemTestSupport.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace systemtest {

engine::Texture2D* cacheTexture(const std::string& name, int w, int h, engine::Color4B colour) {
    return engine::TextureCache::getInstance()->addImage(testing_support::solidImage(w, h, colour), name);
}

std::vector<ParticleSystemExtend*> topSystems(cc::ParticleGroup* group) {
    std::vector<ParticleSystemExtend*> out;
    std::vector<cc::ParticleLayer*> layers;
    for (engine::Node* child : group->getChildren()) {
        if (auto* layer = dynamic_cast<cc::ParticleLayer*>(child)) layers.push_back(layer);
    }
    std::sort(layers.begin(), layers.end(), [](auto* a, auto* b) { return a->getName() < b->getName(); });
    for (cc::ParticleLayer* layer : layers) {
        std::vector<ParticleSystemExtend*> systems;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* system = dynamic_cast<ParticleSystemExtend*>(child)) systems.push_back(system);
        }
        std::sort(systems.begin(), systems.end(), [](auto* a, auto* b) { return a->getName() < b->getName(); });
        out.insert(out.end(), systems.begin(), systems.end());
    }
    return out;
}

void SystemTest::SetUp() {
    cc::ExtendParticleDataManager* m = effects();
    m->clear();
    m->eventHandlers.clear();
    m->editorMode = false;
    m->zoneShowNamePath.clear();
    m->zoneShowIndex = -1;
    m->zoneShowPercent = 0;
    ParticleSystemExtend::setTotalParticleCountFactor(1.0f);
    ParticleSystemExtend::allPause_ = false;
    ParticleSystemExtend::pauseStepTime_ = 0;
    ParticleSystemExtend::ParticleDebugShowOpacity = 0;
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
    std::srand(7);
    engine::seedRandom(7);
    cacheTexture("test/white.png", 8, 8, engine::Color4B(255, 255, 255, 255));
    scene = testing_support::runningScene();
}

void SystemTest::TearDown() {
    scene->removeAllChildren();
    engine::Director::getInstance()->mainLoop(0);
    engine::AutoreleasePool::instance().drain();
    effects()->clear();
    effects()->eventHandlers.clear();
}

Frame drawFrame(engine::Node* node, int width, int height, bool shortIndices) {
    static engine::Renderer renderer;
    renderer.setForceShortIndices(shortIndices);
    testing_support::useSurfaceSize(width, height);
    testing_support::drawNodeFrame(renderer, node, width, height, engine::Color4F(0, 0, 0, 1));
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.pixels = testing_support::readPixels(width, height);
    frame.drawCalls = renderer.lastFrameStats().drawCalls;
    renderer.setForceShortIndices(false);
    return frame;
}

}  // namespace systemtest
