/*
 * Gives the particle tests one shared renderer, a way to draw a node as a full frame and a way to
 * read that frame back. Hooks registered before main() empty the autorelease pool after each test
 * and destroy the renderer when the run ends.
 */
#include "ParticleGL.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "support/GLTestSupport.h"

namespace particletest {
namespace {

std::unique_ptr<engine::Renderer>& rendererHolder() {
    static std::unique_ptr<engine::Renderer> holder;
    return holder;
}

class ParticleEnvironment : public ::testing::Environment {
public:
    // Pooled objects go first, while the renderer still exists. Resetting it here avoids leaving
    // that to static destruction.
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        rendererHolder().reset();
    }
};

class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::instance().drain(); }
};

// The initialiser runs for its side effects; googletest takes ownership of both objects.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new ParticleEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest());
    return true;
}();

}  // namespace

engine::Renderer& renderer() {
    if (!rendererHolder()) rendererHolder() = std::make_unique<engine::Renderer>();
    return *rendererHolder();
}

void drawFrame(engine::Node* node) {
    // The shared test context, resized to this program's surface on first use.
    testing_support::useSurfaceSize(kWidth, kHeight);
    testing_support::drawNodeFrame(renderer(), node, kWidth, kHeight, engine::Color4F(0, 0, 0, 1));
}

std::vector<engine::Color4B> readFrame() { return testing_support::readPixels(kWidth, kHeight); }

}  // namespace particletest
