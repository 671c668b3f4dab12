// The helpers draw with direct GL between engine frames; the engine's cached GL state must still
// be right afterwards, both for the next frame and for engine calls outside a frame (texture
// uploads bind through the cache).
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <memory>

#include "DirectTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/direct/Canvas.h"
#include "engine/direct/ImageQuad.h"

using namespace engine;
using namespace directtest;

namespace {

RefPtr<Texture2D> solidTexture(Color4B c) {
    const Color4B pixels[4] = {c, c, c, c};
    return RefPtr<Texture2D>(Texture2D::createWithData(pixels, PixelFormat::RGBA8888, 2, 2));
}

class EngineAfterHelpers : public VertexArraysTest {
protected:
    void TearDown() override {
        VertexArraysTest::TearDown();
        AutoreleasePool::instance().drain();
    }

    void engineFrame(Texture2D* texture) {
        renderer.beginFrame(Color4F(0, 0, 1, 1), testing_support::screenProjection(kSide, kSide));
        Quad b = testing_support::makeQuad(100, 100, 150, 150, premultiply(Color4B(255, 255, 0, 128)));
        renderer.addQuads(DrawState{nullptr, coloured.get(), BlendFunc::premultiplied()}, &b, 1, Mat4());
        // Last, so that the cache ends the frame knowing this texture bound on unit 0.
        Quad a = testing_support::makeQuad(10, 10, 50, 50, Color4B(255, 255, 255, 255));
        renderer.addQuads(DrawState{texture, textured.get(), BlendFunc::premultiplied()}, &a, 1, Mat4());
        renderer.endFrame();
    }

    // The helpers of a timelapse: they live across frames, as the video's canvas and logo do.
    void makeHelpers() {
        pattern = std::make_unique<ImageQuad>(
            writePng(dir, "paper.png", 4, 4, 4, Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255)));
        canvas = Canvas::create(2);
        ASSERT_TRUE(canvas);
        canvas->texture = pattern.get();
        canvas->drawSolidRect(Vec2(0, 0), Vec2(256, 256), Color4F(1, 0, 1, 1));
        canvas->drawLine(Vec2(0, 400.5f), Vec2(512, 400.5f), Color4F(0, 1, 0, 1));
        canvas->drawPoint(Vec2(450.5f, 450.5f), 3, Color4F(0, 1, 0, 1));
        logo = std::make_unique<ImageQuad>(
            writePng(dir, "logo.png", 2, 2, 2, Color4B(0, 255, 255, 255), Color4B()));
        logo->vertices = {0, 0, 64, 0, 64, 64, 0, 0, 64, 64, 0, 64};
        logo->alpha = 1;
        logo->x = 300;
        logo->y = 300;
    }

    // What a timelapse frame does: clear, draw the patterned canvas, then the logo.
    void helperFrame() {
        clearTo(Color4B(255, 255, 255, 255));
        Mat4 m = frameProjection();
        canvas->draw(m, 0);
        logo->draw(m);
        EXPECT_COLOR(readPixel(128, 128), 255, 0, 255, 255);
        EXPECT_COLOR(readPixel(320, 320), 0, 255, 255, 255);
        EXPECT_COLOR(readPixel(20, 400), 0, 255, 0, 255);
        EXPECT_COLOR(readPixel(450, 450), 0, 255, 0, 255);
    }

    std::unique_ptr<ImageQuad> pattern, logo;
    std::unique_ptr<Canvas> canvas;
    Renderer renderer;
    RefPtr<GLProgramState> textured = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    RefPtr<GLProgramState> coloured = GLProgramState::createWithProgramName(ProgramName::PositionColor);
    testing_support::TempDir dir;
};

TEST_P(EngineAfterHelpers, HelpersLeaveTheStateTheirHeadersPromise) {
    RefPtr<Texture2D> red = solidTexture(Color4B(255, 0, 0, 255));
    engineFrame(red.get());
    makeHelpers();
    helperFrame();
    GLint value = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &value);
    EXPECT_EQ(value, 0);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &value);
    EXPECT_EQ(value, 0);
    if (gl::supportsVertexArrayObjects()) {
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &value);
        EXPECT_EQ(value, 0);
    }
    for (GLuint i = 0; i < 3; ++i) {
        glGetVertexAttribiv(i, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
        EXPECT_EQ(value, GL_FALSE) << "attribute " << i;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_P(EngineAfterHelpers, TheEnginesNextUploadsAndFrameDrawCorrectly) {
    RefPtr<Texture2D> picture = solidTexture(Color4B(255, 0, 0, 255));
    engineFrame(picture.get());
    EXPECT_COLOR(readPixel(30, 30), 255, 0, 0, 255);

    makeHelpers();
    helperFrame();

    // Outside a frame the engine binds through its cache: a stale cache would upload the new
    // pixels into whatever texture the helpers left bound.
    const Color4B green[4] = {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}};
    ASSERT_TRUE(picture->initWithData(green, PixelFormat::RGBA8888, 2, 2));
    engineFrame(picture.get());
    EXPECT_COLOR(readPixel(30, 30), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(125, 125), 128, 128, 127, 255);  // half yellow over blue
    EXPECT_COLOR(readPixel(5, 5), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(320, 320), 0, 0, 255, 255);      // nothing of the helpers' frame
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 2u);

    // And the helpers draw right again after the engine's frame, and go away cleanly.
    helperFrame();
    canvas.reset();
    logo.reset();
    pattern.reset();
    engineFrame(picture.get());
    EXPECT_COLOR(readPixel(30, 30), 0, 255, 0, 255);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(VertexArrays, EngineAfterHelpers, ::testing::Values(true, false), vertexArraysName);

}  // namespace
