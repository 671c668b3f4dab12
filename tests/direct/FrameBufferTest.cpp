// Frame buffers of our own and the picture texture canvases are drawn into: what a binding
// changes and puts back, what reads give, and that a CanvasTexture keeps what was added to it.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <vector>

#include "DirectTestSupport.h"
#include "engine/direct/CanvasTexture.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/render/Image.h"

using engine::Color4B;
using engine::Color4F;
using engine::Vec2;
using engine::direct::CanvasTexture;
using engine::direct::FrameBuffer;
using engine::direct::FrameBufferBinding;
using namespace directtest;

namespace {

std::vector<GLint> currentViewport() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    return std::vector<GLint>(v, v + 4);
}

GLint currentFramebuffer() {
    GLint binding = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &binding);
    return binding;
}

TEST(FrameBuffer, ABindingDrawsIntoItAndPutsTheCallersTargetBack) {
    FrameBuffer frame(64, 32);
    ASSERT_TRUE(frame.valid());
    clearTo(Color4B(0, 0, 255, 255));
    glViewport(3, 4, 50, 60);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    const GLint before = currentFramebuffer();
    {
        FrameBufferBinding bound(frame);
        EXPECT_EQ(GLuint(currentFramebuffer()), frame.framebuffer());
        EXPECT_EQ(currentViewport(), (std::vector<GLint>{0, 0, 64, 32}));
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        engine::direct::clearFrame(Color4F(1, 0, 0, 1));
        // The lower half green: rows are counted from the bottom.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 64, 16);
        engine::direct::clearFrame(Color4F(0, 1, 0, 1));
        glDisable(GL_SCISSOR_TEST);
    }
    EXPECT_EQ(currentFramebuffer(), before);
    EXPECT_EQ(currentViewport(), (std::vector<GLint>{3, 4, 50, 60}));
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, kSide, kSide);
    EXPECT_COLOR(readPixel(10, 10), 0, 0, 255, 255);  // the caller's frame buffer is untouched

    EXPECT_COLOR(frame.pixel(5, 5), 0, 255, 0, 255);
    EXPECT_COLOR(frame.pixel(5, 30), 255, 0, 0, 255);
    EXPECT_COLOR(frame.pixel(64, 0), 0, 0, 0, 0);  // outside
    engine::Image image;
    ASSERT_TRUE(frame.readImage(&image));
    ASSERT_EQ(image.width(), 64);
    ASSERT_EQ(image.height(), 32);
    const uint8_t* top = image.data();                            // upright: row 0 is the top
    const uint8_t* bottom = image.data() + size_t(31) * 64 * 4;
    EXPECT_EQ(top[0], 255);
    EXPECT_EQ(bottom[1], 255);

    // bind / unbind across calls behave as the scoped binding does, and unbinding twice is harmless.
    frame.bind();
    EXPECT_TRUE(frame.isBound());
    EXPECT_EQ(GLuint(currentFramebuffer()), frame.framebuffer());
    frame.unbind();
    frame.unbind();
    EXPECT_EQ(currentFramebuffer(), before);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(FrameBuffer, SizesGLCannotHoldGiveAnInvalidFrameBufferThatDoesNothing) {
    for (int side : {0, -5, 1 << 20}) {
        SCOPED_TRACE(side);
        FrameBuffer frame(side, 16);
        EXPECT_FALSE(frame.valid());
        frame.bind();
        EXPECT_FALSE(frame.isBound());
        EXPECT_COLOR(frame.pixel(0, 0), 0, 0, 0, 0);
        engine::Image image;
        EXPECT_FALSE(frame.readImage(&image));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(CanvasTexture, KeepsWhatWasAddedAndShowsItAsOneQuad) {
    CanvasTexture picture(kSide);
    ASSERT_TRUE(picture.valid());
    auto canvas = Canvas::create(2);
    ASSERT_TRUE(canvas);
    const engine::Mat4 projection = engine::direct::frameProjection(float(kSide));
    canvas->drawSolidRect(Vec2(0, 0), Vec2(256, 512), Color4F(1, 0, 0, 1));
    picture.add(*canvas, projection);
    EXPECT_EQ(canvas->triangleCount, 0);  // emptied once drawn into the picture
    canvas->drawSolidRect(Vec2(256, 0), Vec2(512, 256), Color4F(0, 0, 1, 1));
    picture.add(*canvas, projection);

    clearTo(Color4B(255, 255, 255, 255));
    picture.draw(projection, 1);
    EXPECT_COLOR(readPixel(100, 400), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(400, 100), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(400, 400), 255, 255, 255, 255);  // nothing there: transparent
    // Half opacity over white.
    clearTo(Color4B(255, 255, 255, 255));
    picture.draw(projection, 0.5f);
    const Color4B half = readPixel(100, 400);
    EXPECT_NEAR(half.r, 255, 1);
    EXPECT_NEAR(half.g, 128, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
