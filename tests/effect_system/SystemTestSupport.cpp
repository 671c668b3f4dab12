/*
 * Puts the process-wide state a particle test can touch back to a known start, and turns a node
 * into pixels and a draw count to compare. SetUp resets that state before each test body; TearDown
 * empties the scene and drains deferred releases before it clears the manager, so nodes go while
 * the data they use is still there.
 */
#include "SystemTestSupport.h"

#include "engine/render/Image.h"

namespace systemtest {

engine::Texture2D* cacheTexture(const std::string& name, int w, int h, engine::Color4B colour) {
    return engine::TextureCache::getInstance()->addImage(testing_support::solidImage(w, h, colour), name);
}

void SystemTest::SetUp() {
    cc::ExtendParticleDataManager* m = effects();
    m->clear();
    // clear() leaves the handlers standing, so they need a line of their own.
    m->eventHandlers.clear();
    m->editorMode = false;
    m->zoneShowNamePath.clear();
    m->zoneShowIndex = -1;
    m->zoneShowPercent = 0;
    ParticleSystemExtend::setTotalParticleCountFactor(1.0f);
    ParticleSystemExtend::allPause_ = false;
    ParticleSystemExtend::pauseStepTime_ = 0;
    engine::Director::getInstance()->setContentScaleFactor(1.0f);
    std::srand(7);
    engine::seedRandom(7);
    cacheTexture("test/white.png", 8, 8, engine::Color4B(255, 255, 255, 255));
    scene = testing_support::runningScene();
}

void SystemTest::TearDown() {
    scene->removeAllChildren();
    // A step of zero seconds lets queued work run without moving time on.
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
