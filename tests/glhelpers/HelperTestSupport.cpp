/*
 * Hooks one shared GL context into the googletest run and supplies the drawing and image helpers
 * declared in the header. Static initialisation registers an environment that creates the context
 * before the first test and drops it after the last, and a listener that makes it current as each
 * test starts. The pixel helpers act on whichever context and frame buffer are current, so they
 * belong inside a running test.
 */
#include "HelperTestSupport.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "engine/render/EglContext.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace helpertest {
namespace {

std::unique_ptr<engine::EglContext>& contextHolder() {
    static std::unique_ptr<engine::EglContext> holder;
    return holder;
}

class GLEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        contextHolder() = engine::EglContext::create(kSide, kSide);
        ASSERT_TRUE(contextHolder()) << "no headless EGL context";
    }
    void TearDown() override {
        // The caches go while the context still exists, because the GL objects behind them belong
        // to it.
        engine::TextureCache::destroyInstance();
        engine::GLProgramCache::destroyInstance();
        contextHolder().reset();
    }
};

// Runs before the test's fixture is constructed, so a test that switched contexts or changed the
// viewport does not affect the next.
class MakeCurrent : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (contextHolder()) {
            contextHolder()->makeCurrent();
            glViewport(0, 0, kSide, kSide);
        }
    }
};

// Initialised before main, hence ahead of RUN_ALL_TESTS; googletest takes ownership of both
// objects.
const bool registered = [] {
    ::testing::AddGlobalTestEnvironment(new GLEnvironment());
    ::testing::UnitTest::GetInstance()->listeners().Append(new MakeCurrent());
    return true;
}();

}  // namespace

engine::Mat4 frameProjection() {
    // The translation applies first: (256, 256) moves to (0, 0), the middle of the view.
    return engine::Mat4::orthographic(-256, 256, -256, 256, -1, 99) * engine::Mat4::translation(-256, -256, 0);
}

void clearTo(engine::Color4B c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

engine::Color4B readPixel(int x, int y) {
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // If the read fails, p keeps its zeros and the result is transparent black.
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return engine::Color4B(p[0], p[1], p[2], p[3]);
}

std::string writePng(const testing_support::TempDir& dir, const std::string& name, int w, int h, int topRows,
                     engine::Color4B top, engine::Color4B bottom, bool withAlpha) {
    std::vector<uint8_t> bytes(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = y < topRows ? top : bottom;
            // Four bytes per pixel, row by row from the top: with w = 4, x = 1 and y = 2 the
            // offset is (2 * 4 + 1) * 4 = 36.
            uint8_t* p = &bytes[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    engine::Image image;
    image.initWithRawData(bytes.data(), bytes.size(), w, h, engine::Image::Format::RGBA8);
    std::string path = dir.file(name);
    // A failed save marks the test failed but does not stop it; the path is returned either way.
    EXPECT_TRUE(image.saveToFile(path, withAlpha)) << path;
    return path;
}

}  // namespace helpertest
