#include "ParticleGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/TextureCache.h"

namespace particletest {
namespace {

std::unique_ptr<engine::EglContext>& context() {
    static std::unique_ptr<engine::EglContext> holder;
    return holder;
}

std::unique_ptr<engine::Renderer>& rendererHolder() {
    static std::unique_ptr<engine::Renderer> holder;
    return holder;
}

class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        context() = engine::EglContext::create(kWidth, kHeight);
        ASSERT_TRUE(context()) << "no headless EGL context";
        rendererHolder() = std::make_unique<engine::Renderer>();
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        engine::TextureCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        rendererHolder().reset();
        context().reset();
    }
};

class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::instance().drain(); }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new GLEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new DrainAfterEachTest());
    return true;
}();

}  // namespace

engine::Renderer& renderer() { return *rendererHolder(); }

void drawFrame(engine::Node* node) {
    engine::Renderer& r = renderer();
    r.setViewport(0, 0, kWidth, kHeight);
    r.beginFrame(engine::Color4F(0, 0, 0, 1), engine::Mat4::orthographic(0, float(kWidth), 0, float(kHeight), -1024, 1024));
    if (node) node->visit(&r, engine::Mat4(), 0);
    r.endFrame();
}

std::vector<engine::Color4B> readFrame() {
    std::vector<engine::Color4B> pixels(size_t(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace particletest
