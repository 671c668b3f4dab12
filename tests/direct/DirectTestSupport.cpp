/*
 * Puts every test on the same 512-pixel target and supplies the helpers that tests draw with. A
 * listener, registered while static objects are initialised, runs before each test's SetUp, so
 * tests can count on pixel coordinates. The fixture flips a static Canvas switch around each test.
 */
#include "DirectTestSupport.h"

#include <GLES2/gl2.h>

#include "engine/render/EglContext.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/direct/Canvas.h"

namespace directtest {
namespace {

// Runs after the shared environment made the context; tests may leave another viewport set.
class FrameSurface : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        testing_support::useSurfaceSize(kSide, kSide);
        testing_support::glContext().makeCurrent();
        // The viewport is state of the current context, so this has to follow makeCurrent.
        glViewport(0, 0, kSide, kSide);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FrameSurface());
    return true;
}();

}  // namespace

engine::Mat4 frameProjection() {
    // The translation applies first: (512, 512) becomes (256, 256), the top right corner of the
    // orthographic box.
    return engine::Mat4::orthographic(-256, 256, -256, 256, -1, 99) * engine::Mat4::translation(-256, -256, 0);
}

void clearTo(engine::Color4B c) {
    glClearColor(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::string writePng(const testing_support::TempDir& dir, const std::string& name, int w, int h, int topRows,
                     engine::Color4B top, engine::Color4B bottom, bool withAlpha) {
    engine::Image image = testing_support::makeImage(w, h, [&](int, int y) { return y < topRows ? top : bottom; });
    std::string path = dir.file(name);
    // Not fatal: the path is returned even when saving failed.
    EXPECT_TRUE(image.saveToFile(path, withAlpha)) << path;
    return path;
}

void VertexArraysTest::SetUp() {
    if (GetParam() && !engine::gl::supportsVertexArrayObjects()) GTEST_SKIP() << "no GL_OES_vertex_array_object";
    Canvas::setVertexArraysAllowed(GetParam());
}

// googletest calls this after a skipped SetUp too; restoring true keeps the setting from leaking
// into later tests.
void VertexArraysTest::TearDown() { Canvas::setVertexArraysAllowed(true); }

std::string vertexArraysName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithVertexArrayObjects" : "WithoutVertexArrayObjects";
}

}  // namespace directtest
