#include "ParticleGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/render/EglContext.h"
#include "support/GLTestSupport.h"

namespace particletest {
namespace {

std::unique_ptr<engine::Renderer>& rendererHolder() {
    static std::unique_ptr<engine::Renderer> holder;
    return holder;
}

class ParticleEnvironment : public ::testing::Environment {
public:
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        rendererHolder().reset();
    }
};

class DrainAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::instance().drain(); }
};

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
    engine::EglContext& context = testing_support::glContext();
    if (context.pixelSize() != engine::Size(kWidth, kHeight)) context.resize(kWidth, kHeight);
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
