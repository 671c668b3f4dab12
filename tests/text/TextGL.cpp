#include "TextGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Ref.h"
#include "engine/nodes/FontAtlas.h"
#include "engine/render/EglContext.h"
#include "engine/storage/FileUtils.h"
#include "support/GLTestSupport.h"

namespace texttest {
namespace {

std::unique_ptr<engine::Renderer>& rendererHolder() {
    static std::unique_ptr<engine::Renderer> holder;
    return holder;
}

// The shared test context, resized to this program's surface on first use.
void ensureSurface() {
    engine::EglContext& context = testing_support::glContext();
    if (context.pixelSize() != engine::Size(kWidth, kHeight)) context.resize(kWidth, kHeight);
}

class TextEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::FileUtils::getInstance()->addSearchPath(TEST_BUILD_ASSETS_DIR);
        engine::FileUtils::getInstance()->addSearchPath(TEST_ASSETS_DIR);
    }
    void TearDown() override {
        engine::AutoreleasePool::instance().drain();
        engine::FontAtlasCache::purge();
        rendererHolder().reset();
    }
};

const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new TextEnvironment());
    return true;
}();

bool inside(int x, int y, float x0, float y0, float x1, float y1) {
    return x + 0.5f >= x0 && x + 0.5f < x1 && y + 0.5f >= y0 && y + 0.5f < y1;
}

bool lit(engine::Color4B c, int threshold) { return c.r > threshold || c.g > threshold || c.b > threshold; }

}  // namespace

engine::Renderer& renderer() {
    if (!rendererHolder()) rendererHolder() = std::make_unique<engine::Renderer>();
    return *rendererHolder();
}

void drawFrame(engine::Node* node, const engine::Color4F& clear) {
    ensureSurface();
    engine::Renderer& r = renderer();
    r.setViewport(0, 0, kWidth, kHeight);
    r.beginFrame(clear, engine::Mat4::orthographic(0, float(kWidth), 0, float(kHeight), -1024, 1024));
    if (node) node->visit(&r, engine::Mat4(), 0);
    r.endFrame();
}

Frame readFrame() {
    Frame frame;
    frame.pixels.resize(size_t(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

Box litBox(const Frame& frame, int threshold) {
    Box box;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!lit(frame.at(x, y), threshold)) continue;
            box.x0 = std::min(box.x0, x);
            box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x);
            box.y1 = std::max(box.y1, y);
            ++box.count;
        }
    }
    return box;
}

int litInside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (inside(x, y, x0, y0, x1, y1) && lit(frame.at(x, y), threshold)) ++n;
    return n;
}

int litOutside(const Frame& frame, float x0, float y0, float x1, float y1, int threshold) {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!inside(x, y, x0, y0, x1, y1) && lit(frame.at(x, y), threshold)) ++n;
    return n;
}

}  // namespace texttest
