/*
 * Draws small scenes through the renderer, reads pixels back and compares them along with the
 * frame's draw call and vertex counts. A typical test begins a frame with a clear colour and a
 * projection, queues quads, buffers, callbacks or groups, ends the frame and only then reads, with
 * pixel (0, 0) at the bottom left. Counts show how commands were batched, while pixels show that
 * the batches landed in the right place and order. The GL context is shared between tests, so a
 * test that releases or resizes it must put it back.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/GLTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace testing_support;

namespace {

const Color4F kBlack(0, 0, 0, 1);

// Gives each test a fresh renderer and one shared state per built-in program. The helpers hand out
// these same states, so quads with equal texture and blending can be batched.
class RendererTest : public ::testing::Test {
protected:
    // Tests keep raw pointers from the create functions and do not release them; the pool is
    // drained once the test body is over. A destructor's body runs before the members are
    // destroyed, so the renderer and both states are still alive at that moment.
    ~RendererTest() override { AutoreleasePool::instance().drain(); }

    DrawState textured(Texture2D* texture, BlendFunc blend = BlendFunc::premultiplied()) {
        return DrawState{texture, texturedState.get(), blend};
    }
    DrawState coloured() { return DrawState{nullptr, colouredState.get(), BlendFunc::premultiplied()}; }

    // Corners are in node space and the transform is applied on top of them. The quad is a local
    // variable, so addQuads must have taken what it needs from the pointer before it returns.
    void quad(const DrawState& state, float x0, float y0, float x1, float y1, Color4B color = Color4B(),
              const Mat4& transform = Mat4(), float globalZ = 0) {
        Quad q = makeQuad(x0, y0, x1, y1, color);
        renderer.addQuads(state, &q, 1, transform, globalZ);
    }

    Texture2D* texture(Color4B color) {
        Texture2D* t = Texture2D::createWithImage(solidImage(2, 2, color));
        t->setAliasTexParameters();
        return t;
    }

    Renderer renderer;
    RefPtr<GLProgramState> texturedState = GLProgramState::createWithProgramName(ProgramName::PositionTextureColor);
    RefPtr<GLProgramState> colouredState = GLProgramState::createWithProgramName(ProgramName::PositionColor);
};

// Valid for x and y of 0 or 1 only, as the index is y * 2 + x. Red and green form the top row,
// blue and white the bottom one.
Color4B quadrants(int x, int y) {
    static const Color4B colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    return colors[y * 2 + x];
}

TEST_F(RendererTest, DrawsTexturedAndColouredQuadsWhereTheProjectionPutsThem) {
    Texture2D* picture = Texture2D::createWithImage(makeImage(2, 2, quadrants));
    picture->setAliasTexParameters();
    Texture2D* halfRed = texture(Color4B(255, 0, 0, 128));
    ASSERT_TRUE(picture && halfRed);
    EXPECT_TRUE(halfRed->hasPremultipliedAlpha());

    renderer.beginFrame(Color4F(0, 0, 1, 1), screenProjection());
    quad(textured(picture), 8, 8, 24, 24);
    // Straight (255, 0, 0, 128) premultiplied is (128, 0, 0, 128); the node space quad is moved.
    quad(coloured(), 0, 0, 16, 16, premultiply(Color4B(255, 0, 0, 128)), Mat4::translation(40, 40));
    // Premultiplied blending adds the source to the destination scaled by one minus the source
    // alpha. Over blue this gives red 128 and blue 255 * (1 - 128 / 255) = 127.
    quad(textured(halfRed), 40, 8, 56, 24);
    renderer.endFrame();

    // The image's top row is at the top of the quad.
    EXPECT_COLOR(readPixel(12, 20), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(20, 20), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(12, 12), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(20, 12), 255, 255, 255, 255);
    // Half-transparent red over the blue clear colour, both ways of making it.
    EXPECT_COLOR(readPixel(48, 48), 128, 0, 127, 255);
    EXPECT_COLOR(readPixel(48, 16), 128, 0, 127, 255);
    // Outside every quad: the clear colour; the moved quad is not at its node-space place.
    EXPECT_COLOR(readPixel(4, 4), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(30, 30), 0, 0, 255, 255);
    // The moved quad starts at x = 40, so this is the first column to its left.
    EXPECT_COLOR(readPixel(39, 48), 0, 0, 255, 255);
    // Neighbouring quads differ in texture or program, so none of the three can be merged.
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3u);
    EXPECT_EQ(renderer.lastFrameStats().vertices, 12u);
}

TEST_F(RendererTest, BatchesConsecutiveCommandsWithTheSameTextureProgramAndBlend) {
    Texture2D* a = texture(Color4B(255, 0, 0, 255));
    Texture2D* b = texture(Color4B(0, 255, 0, 255));
    GLProgram* program = GLProgramCache::getInstance()->getProgram(ProgramName::PositionTextureColor);
    // Makes a new state object on each call, always for the same program. Two calls with equal
    // alpha therefore differ in address but not in content, and such states are expected to batch.
    auto stateWithAlpha = [&](float alpha) {
        GLProgramState* s = GLProgramState::create(program);
        s->setUniformFloat("u_alpha", alpha);
        return s;
    };
    struct Case {
        const char* name;
        // Called once per quad with its index, so a case can vary the state along the sequence or
        // build a separate object each time.
        std::function<DrawState(int)> stateOf;
        uint32_t drawCalls;
    };
    const Case cases[] = {
        {"one texture", [&](int) { return textured(a); }, 1},
        {"two textures alternating", [&](int i) { return textured(i % 2 ? b : a); }, 10},
        {"two textures in runs", [&](int i) { return textured(i < 5 ? a : b); }, 2},
        {"blend function alternating",
         [&](int i) { return textured(a, i % 2 ? BlendFunc::additive() : BlendFunc::premultiplied()); }, 10},
        {"a state per node, no uniforms",
         [&](int) { return DrawState{a, GLProgramState::create(program), BlendFunc::premultiplied()}; }, 1},
        {"a state per node, equal uniforms",
         [&](int) { return DrawState{a, stateWithAlpha(0.5f), BlendFunc::premultiplied()}; }, 1},
        {"a state per node, different uniforms",
         [&](int i) { return DrawState{a, stateWithAlpha(float(i)), BlendFunc::premultiplied()}; }, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.beginFrame(kBlack, screenProjection());
        // Every quad has its own transform: batching does not depend on it.
        for (int i = 0; i < 10; ++i) quad(c.stateOf(i), 0, 0, 4, 4, Color4B(), Mat4::translation(float(i * 6), 30));
        renderer.endFrame();
        EXPECT_EQ(renderer.lastFrameStats().drawCalls, c.drawCalls);
        EXPECT_EQ(renderer.lastFrameStats().vertices, 40u);
        // Quad 9 starts at x = 54 and covers 54 to 58 by 30 to 34, so (56, 32) is its middle. It
        // is red or green depending on the case, hence the check for either channel.
        Color4B last = readPixel(9 * 6 + 2, 32);
        EXPECT_TRUE(last.r == 255 || last.g == 255) << "last quad not drawn";
    }
}

// Many 1 x 1 quads over the whole surface: red ones first, then green ones over the first
// positions, so the pixels show whether every draw of a split batch landed.
std::vector<Quad> manyQuads(size_t count, size_t greenFrom) {
    std::vector<Quad> quads(count);
    for (size_t i = 0; i < count; ++i) {
        // Fills the surface row by row and starts again at the bottom left after kWidth * kHeight
        // quads. On 64 x 64 pixels, quad 4000 lands at (32, 62) and quad 4096 is back at (0, 0).
        float x = float(i % kWidth), y = float((i / kWidth) % kHeight);
        Color4B color = i >= greenFrom ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255);
        quads[i] = makeQuad(x, y, x + 1, y + 1, color);
    }
    return quads;
}

TEST_F(RendererTest, SplitsLargeBatchesOnlyWhenIndicesAre16Bit) {
    // Without 32-bit indices the cases that expect a single draw could not hold.
    ASSERT_TRUE(gl::supportsUintIndices());
    // The second 16-bit draw is left with 3616 quads. They cover rows 0 to 55 and half of row 56,
    // so pixels above that stay red.
    const size_t count = 20000, greenFrom = 16384;  // 16384 quads = 65536 vertices per 16-bit draw
    std::vector<Quad> quads = manyQuads(count, greenFrom);
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads.size() * sizeof(Quad)), quads.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    struct Case {
        bool fromBuffer, shortIndices;
        uint32_t drawCalls;
    };
    for (const Case& c : {Case{false, false, 1}, Case{false, true, 2}, Case{true, false, 1}, Case{true, true, 2}}) {
        SCOPED_TRACE(std::string(c.fromBuffer ? "buffer" : "frame") + (c.shortIndices ? " 16-bit" : " 32-bit"));
        // Set in each round, since the renderer is shared by the four cases and would keep the
        // previous choice.
        renderer.setForceShortIndices(c.shortIndices);
        renderer.beginFrame(kBlack, screenProjection());
        if (c.fromBuffer) {
            BufferQuadsCommand command;
            command.state = coloured();
            // The command carries only the buffer's GL name, so the buffer has to exist until the
            // frame has been drawn; it is deleted after the last round.
            command.vertexBuffer = buffer;
            command.quadCount = uint32_t(count);
            renderer.addBufferQuads(command);
        } else {
            renderer.addQuads(coloured(), quads.data(), quads.size(), Mat4());
        }
        renderer.endFrame();
        EXPECT_EQ(renderer.lastFrameStats().drawCalls, c.drawCalls);
        // Splitting must not change the vertex total: 80000 in each of the four cases.
        EXPECT_EQ(renderer.lastFrameStats().vertices, count * 4);
        EXPECT_COLOR(readPixel(0, 0), 0, 255, 0, 255);    // quad 16384, in the second 16-bit draw
        EXPECT_COLOR(readPixel(32, 62), 255, 0, 0, 255);  // quads 4000, 8096, 12192 only
        EXPECT_COLOR(readPixel(63, 63), 255, 0, 0, 255);  // quad 4095 and its repeats below 16384
    }
    glDeleteBuffers(1, &buffer);
}

// The range starts at the second quad. Moved by (10, 20), green covers x 18 to 26 and blue 26 to
// 34, both at y 20 to 28, while the skipped red quad would have covered x 10 to 18.
TEST_F(RendererTest, BufferQuadsDrawARangeWithTransformAndTint) {
    Quad quads[3] = {makeQuad(0, 0, 8, 8, Color4B(255, 0, 0, 255)), makeQuad(8, 0, 16, 8, Color4B(0, 255, 0, 255)),
                     makeQuad(16, 0, 24, 8, Color4B(0, 0, 255, 255))};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quads), quads, GL_STATIC_DRAW);

    BufferQuadsCommand command;
    command.state = coloured();
    command.vertexBuffer = buffer;
    command.firstQuad = 1;
    command.quadCount = 2;
    command.transform = Mat4::translation(10, 20);
    command.tint = Color4F(1, 1, 0, 1);
    // The clear colour has some blue, which reads back as 64. This tells a blue quad tinted to
    // black apart from one that was not drawn at all.
    renderer.beginFrame(Color4F(0, 0, 0.25f, 1), screenProjection());
    renderer.addBufferQuads(command);
    renderer.endFrame();

    EXPECT_COLOR(readPixel(14, 24), 0, 0, 64, 255);  // quad 0 is outside the range
    EXPECT_COLOR(readPixel(22, 24), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(30, 24), 0, 0, 0, 255);  // blue tinted away
    EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);
    glDeleteBuffers(1, &buffer);
}

// Direct GL drawing the way the game's helpers do it: its own program, a vertex array object set
// up once and reused every frame, other buffers, texture units and blending, all left bound.
class ForeignDrawer {
public:
    ForeignDrawer() {
        // junk is multiplied by zero and does not move the corner. It is there to occupy a second
        // attribute.
        const char* vs =
            "attribute vec2 corner; attribute vec2 junk; uniform vec4 rect;"
            "void main() { gl_Position = vec4(mix(rect.xy, rect.zw, corner) + junk * 0.0, 0.0, 1.0); }";
        const char* fs = "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }";
        GLuint v = glCreateShader(GL_VERTEX_SHADER), f = glCreateShader(GL_FRAGMENT_SHADER);
        glShaderSource(v, 1, &vs, nullptr);
        glShaderSource(f, 1, &fs, nullptr);
        glCompileShader(v);
        glCompileShader(f);
        program_ = glCreateProgram();
        glAttachShader(program_, v);
        glAttachShader(program_, f);
        // Attribute locations take effect at link time, so both are bound before glLinkProgram.
        // The uniform's location, by contrast, can only be asked for afterwards.
        glBindAttribLocation(program_, 5, "corner");
        glBindAttribLocation(program_, 0, "junk");
        glLinkProgram(program_);
        // Attached shaders are only marked for deletion and go away with the program.
        glDeleteShader(v);
        glDeleteShader(f);
        rectLocation_ = glGetUniformLocation(program_, "rect");

        const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
        const GLushort indices[] = {0, 1, 2, 1, 3, 2};
        glGenBuffers(3, buffers_);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
        // Storage without contents that no attribute reads. draw() leaves this buffer bound as the
        // array buffer.
        glBufferData(GL_ARRAY_BUFFER, 64, nullptr, GL_STATIC_DRAW);
        gl::genVertexArrays(1, &vao_);
        // While bound, the object records the enabled attributes, their pointers and the index
        // buffer. Binding 0 afterwards keeps later GL calls from altering that record.
        gl::bindVertexArray(vao_);
        setUpArrays();
        gl::bindVertexArray(0);
        glGenTextures(2, textures_);
    }
    ~ForeignDrawer() {
        gl::deleteVertexArrays(1, &vao_);
        glDeleteBuffers(3, buffers_);
        glDeleteTextures(2, textures_);
        glDeleteProgram(program_);
    }

    // Draws green over the pixel rectangle of the 64 x 64 surface.
    void draw(float x0, float y0, float x1, float y1) {
        glUseProgram(program_);
        // Maps 0 to 64 pixels onto clip space: 0 gives -1, 32 gives 0 and 64 gives 1.
        auto clip = [](float p) { return p / 32.0f - 1.0f; };
        // glUniform4f acts on the program in use, so glUseProgram has to come first.
        glUniform4f(rectLocation_, clip(x0), clip(y0), clip(x1), clip(y1));
        if (vao_ != 0) {
            gl::bindVertexArray(vao_);  // its arrays were set up once, in the constructor
        } else {
            setUpArrays();
        }
        // Unit 1 is bound first so that unit 0 is the active one at the end. The shader samples
        // neither texture; the point is that both units are left with foreign bindings.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, textures_[1]);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_[0]);
        // Blending is off for this draw, so the green replaces what lies under it, and it comes
        // back on only with the blend function set below.
        glDisable(GL_BLEND);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ZERO, GL_ONE);  // would hide anything drawn with it
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[2]);
    }

private:
    void setUpArrays() {
        // glVertexAttribPointer remembers the buffer bound at the time of the call, so the corner
        // buffer must be bound before both pointers are set. The two attributes read the same
        // data.
        glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        glEnableVertexAttribArray(5);
        glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers_[1]);
    }

    GLuint program_ = 0;
    GLint rectLocation_ = -1;
    GLuint buffers_[3] = {};
    // Stays zero if no vertex array object was made; draw() then sets up the arrays on each call.
    unsigned vao_ = 0;
    GLuint textures_[2] = {};
};

TEST_F(RendererTest, CustomCommandsRunInPlaceAndNormalDrawingRecoversAfterThem) {
    Texture2D* red = texture(Color4B(255, 0, 0, 255));
    Texture2D* blue = texture(Color4B(0, 0, 255, 255));
    ForeignDrawer foreign;
    int runs = 0;
    // From the second frame on, the renderer begins with whatever GL state the callback left
    // behind in the one before.
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        renderer.beginFrame(kBlack, screenProjection());
        quad(textured(red), 0, 0, 32, 32);  // partly covered by the custom drawing
        // The callback holds its variables by reference, so they have to outlive endFrame; both
        // are declared outside the loop.
        renderer.addCustom([&] {
            ++runs;
            foreign.draw(16, 16, 48, 48);
        });
        quad(textured(red), 0, 48, 8, 56);
        quad(textured(blue), 40, 40, 56, 56);  // partly over the custom drawing
        renderer.endFrame();

        EXPECT_COLOR(readPixel(8, 8), 255, 0, 0, 255);
        EXPECT_COLOR(readPixel(24, 24), 0, 255, 0, 255);  // custom drew over the first quad
        EXPECT_COLOR(readPixel(44, 44), 0, 0, 255, 255);  // the next quad over the custom drawing
        EXPECT_COLOR(readPixel(44, 20), 0, 255, 0, 255);
        EXPECT_COLOR(readPixel(4, 52), 255, 0, 0, 255);
        // The callback's own draw is not counted. Without it between them the two red quads would
        // merge and the total would be 2.
        EXPECT_EQ(renderer.lastFrameStats().drawCalls, 3u);  // the red quads do not batch across it
    }
    EXPECT_EQ(runs, 3);

    // Direct drawing between frames (outside any command) does not spoil the next frame either.
    foreign.draw(0, 0, 64, 64);
    renderer.beginFrame(kBlack, screenProjection());
    quad(textured(blue), 8, 8, 24, 24);
    renderer.endFrame();
    // The foreign blend function keeps the destination, so if it were still in force this pixel
    // would be black. The pixel checked next was green before the frame and shows that the clear
    // took place.
    EXPECT_COLOR(readPixel(16, 16), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(40, 40), 0, 0, 0, 255);
}

// Commands are added in the reverse of their z order. If insertion order decided, (24, 24) would
// be green and (44, 44) blue.
TEST_F(RendererTest, GlobalZOrdersCommandsWithinAQueue) {
    renderer.beginFrame(kBlack, screenProjection());
    quad(coloured(), 0, 0, 32, 32, Color4B(255, 0, 0, 255), Mat4(), 1);
    quad(coloured(), 16, 16, 48, 48, Color4B(0, 255, 0, 255), Mat4(), 0);
    quad(coloured(), 40, 40, 60, 60, Color4B(0, 0, 255, 255), Mat4(), -1);
    renderer.endFrame();
    EXPECT_COLOR(readPixel(24, 24), 255, 0, 0, 255);  // z 1 over z 0, although added first
    EXPECT_COLOR(readPixel(44, 44), 0, 255, 0, 255);  // z 0 over z -1
    EXPECT_COLOR(readPixel(56, 56), 0, 0, 255, 255);
}

TEST_F(RendererTest, GroupsDrawIntoTheirTargetWithTheirProjection) {
    Texture2D* target = Texture2D::createWithData(nullptr, PixelFormat::RGBA8888, 16, 16);
    target->setAliasTexParameters();
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->name(), 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Queues a group that clears the target and fills its left half, bottom quarter with one
    // colour. Calling it draws nothing yet; that happens at the flush or at the end of the frame.
    auto renderIntoTarget = [&](Color4B color) {
        GroupCommand group;
        group.onBegin = [fbo] {
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            // The viewport is not part of the framebuffer object, so it has to change together
            // with the binding, and onEnd has to restore both for the drawing that follows.
            glViewport(0, 0, 16, 16);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
        };
        group.onEnd = [] {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, kWidth, kHeight);
        };
        group.hasProjection = true;
        // One unit equals one pixel of the 16 x 16 target, whatever the frame around the group
        // uses.
        group.projection = screenProjection(16, 16);
        renderer.pushGroup(group);
        quad(coloured(), 0, 0, 8, 4, color);  // bottom left of the target
        renderer.popGroup();
    };

    // Outside a frame (a scene being built): flush draws it at once.
    renderIntoTarget(Color4B(0, 255, 0, 255));
    renderer.flush();
    renderer.beginFrame(kBlack, screenProjection());
    // The target is doubled in size, so its 8 x 4 patch becomes 16 x 8 pixels. Turned over, it
    // covers x 0 to 16 and y 24 to 32.
    quad(textured(target), 0, 0, 32, 32);
    renderer.endFrame();
    // The target's bottom rows come first in GL, so with v = 0 at the quad's top they show at
    // the top: render textures are upside down.
    EXPECT_COLOR(readPixel(4, 28), 0, 255, 0, 255);
    EXPECT_COLOR(readPixel(4, 4), 0, 0, 0, 255);
    EXPECT_COLOR(readPixel(20, 28), 0, 0, 0, 255);

    // Inside a frame: the group draws at its place, and the projection after it is the frame's.
    renderer.beginFrame(kBlack, screenProjection());
    // Queued before the group, this quad has to reach the screen before the group switches the
    // framebuffer.
    quad(coloured(), 48, 48, 64, 64, Color4B(255, 0, 0, 255));
    renderIntoTarget(Color4B(0, 0, 255, 255));
    quad(textured(target), 0, 0, 32, 32);
    renderer.endFrame();
    // Blue instead of the earlier green proves that the group ran in this frame, and before the
    // quad that samples its texture.
    EXPECT_COLOR(readPixel(4, 28), 0, 0, 255, 255);
    EXPECT_COLOR(readPixel(56, 56), 255, 0, 0, 255);
    EXPECT_COLOR(readPixel(40, 40), 0, 0, 0, 255);
    glDeleteFramebuffers(1, &fbo);
}

// One program fails in its fragment shader, which uses an undeclared name. In the other the
// fragment shader reads a varying that the vertex shader does not provide, which only linking can
// detect. Creation still returns an object in both cases, marked as failed and with its error log
// filled.
TEST_F(RendererTest, ABrokenProgramLogsAndItsNodesDrawNothing) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logText;
    };
    const Case cases[] = {
        {"compile error", shaders::positionTextureColorVert, "void main() { gl_FragColor = no_such_thing; }",
         "does not compile"},
        {"link error", shaders::positionTextureColorVert,
         "varying vec3 v_missing; void main() { gl_FragColor = vec4(v_missing, 1.0); }", "link failed"},
    };
    Texture2D* red = texture(Color4B(255, 0, 0, 255));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before the program is created, because the message is logged during
        // creation.
        LogCapture logs;
        GLProgram* broken = GLProgram::createWithSources(c.vertex, c.fragment);
        ASSERT_NE(broken, nullptr);
        EXPECT_FALSE(broken->isLinked());
        EXPECT_TRUE(broken->hasFailed());
        EXPECT_FALSE(broken->errorLog().empty());
        EXPECT_TRUE(logs.contains(c.logText));
        EXPECT_EQ(broken->uniformLocation("u_MVPMatrix"), -1);

        // A state can still be built on the failed program and given uniforms, so nodes need no
        // special handling.
        GLProgramState* state = GLProgramState::create(broken);
        state->setUniformFloat("u_alpha", 1);
        renderer.beginFrame(kBlack, screenProjection());
        quad(DrawState{red, state, BlendFunc::premultiplied()}, 0, 0, 32, 32);
        quad(textured(red), 40, 40, 56, 56);
        Quad q = makeQuad(0, 40, 8, 48);
        BufferQuadsCommand command;  // a batch with the broken program draws nothing either
        command.state = DrawState{red, state, BlendFunc::premultiplied()};
        command.vertexBuffer = 1;  // never touched: the program fails first
        command.quadCount = 1;
        renderer.addBufferQuads(command);
        renderer.addQuads(DrawState{red, state, BlendFunc::premultiplied()}, &q, 1, Mat4());
        renderer.endFrame();
        EXPECT_COLOR(readPixel(16, 16), 0, 0, 0, 255);
        EXPECT_COLOR(readPixel(4, 44), 0, 0, 0, 255);
        EXPECT_COLOR(readPixel(48, 48), 255, 0, 0, 255);
        // Four commands are queued and only the red quad with the working program counts as a
        // draw.
        EXPECT_EQ(renderer.lastFrameStats().drawCalls, 1u);
    }
}

// Each uniform type feeds one output channel, so a value that does not arrive changes the pixel.
// Red is 0.5 * 1, green 0.25 + 0.25, blue 0.125 * 2 and alpha that of the extra texture, which
// gives 128, 128, 64 and 255.
TEST_F(RendererTest, CustomUniformsReachTheProgramByName) {
    const char* fragment = R"(
        varying lowp vec4 v_color;
        varying mediump vec2 v_texCoord;
        uniform float u_alpha;
        uniform vec2 u_two;
        uniform vec3 u_three;
        uniform vec4 u_four;
        uniform int u_count;
        uniform mat4 u_matrix;
        uniform sampler2D u_extra;
        void main() {
            gl_FragColor = vec4(u_alpha * u_four.r, u_two.y + u_three.z, u_matrix[3][1] * float(u_count),
                                texture2D(u_extra, vec2(0.5)).a);
        })";
    GLProgram* program = GLProgram::createWithSources(shaders::positionTextureColorVert, fragment);
    ASSERT_TRUE(program->isLinked()) << program->errorLog();
    Texture2D* extra = texture(Color4B(255, 255, 255, 255));
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformFloat("u_alpha", 0.5f);
    state->setUniformVec4("u_four", 1, 0, 0, 0);
    state->setUniformVec2("u_two", Vec2(0, 0.25f));
    state->setUniformVec3("u_three", Vec3(0, 0, 0.25f));
    state->setUniformInt("u_count", 2);
    // Matrices are column-major in GLSL: u_matrix[3] is the translation column and [1] its y,
    // 0.125.
    state->setUniformMat4("u_matrix", Mat4::translation(0, 0.125f, 0));
    state->setUniformTexture("u_extra", extra);
    state->setUniformFloat("u_not_in_program", 3);  // ignored

    renderer.beginFrame(kBlack, screenProjection());
    // Blending is disabled so that the shader's output reaches the framebuffer unchanged.
    quad(DrawState{nullptr, state, BlendFunc::disabled()}, 0, 0, 16, 16);
    renderer.endFrame();
    EXPECT_COLOR(readPixel(8, 8), 128, 128, 64, 255);
}

// Runs without the fixture, whose setup would already create program states. With no context a
// program is neither linked nor failed but waiting, and a texture knows its size while its GL name
// is still 0.
TEST(RendererWithoutContext, DrawsNothingAndGLObjectsWaitForAContext) {
    glContext().releaseCurrent();
    ASSERT_FALSE(gl::hasCurrentContext());
    GLProgram* program = GLProgram::createWithSources(shaders::positionColorVert, shaders::positionColorFrag);
    EXPECT_FALSE(program->isLinked());
    EXPECT_FALSE(program->hasFailed());
    Texture2D* texture = Texture2D::createWithImage(solidImage(4, 2, Color4B(1, 2, 3, 255)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->name(), 0u);
    EXPECT_EQ(texture->getContentSize(), Size(4, 2));

    bool customRan = false;
    {
        // The inner scope destroys the renderer while there is still no context, so its destructor
        // has to cope with that too.
        Renderer renderer;
        GLProgramState* state = GLProgramState::create(program);
        renderer.beginFrame(kBlack, screenProjection());
        Quad q = makeQuad(0, 0, 8, 8);
        renderer.addQuads(DrawState{texture, state, BlendFunc::premultiplied()}, &q, 1, Mat4());
        renderer.addCustom([&] { customRan = true; });
        renderer.pushGroup(GroupCommand());
        renderer.popGroup();
        renderer.endFrame();
        renderer.flush();
        EXPECT_FALSE(customRan);
        EXPECT_EQ(renderer.lastFrameStats().drawCalls, 0u);
    }
    // Later tests use the same context, so it must be current again. The waiting program can then
    // be linked, and the pool is drained here by hand because no fixture does it.
    ASSERT_TRUE(glContext().makeCurrent());
    EXPECT_TRUE(program->ensureLinked());
    AutoreleasePool::instance().drain();
}

TEST(EglContextTest, ResizesItsPbuffer) {
    EXPECT_EQ(EglContext::create(0, 10), nullptr);
    EglContext& c = glContext();
    ASSERT_TRUE(c.resize(32, 16));
    EXPECT_EQ(c.pixelSize(), Size(32, 16));
    glClearColor(1, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The top right pixel of 32 x 16, which exists only if the surface really has the new size.
    // glClear ignores the viewport, so none had to be set before it.
    EXPECT_COLOR(readPixel(31, 15), 255, 255, 0, 255);
    // Puts the shared surface back to the size the other tests expect. The viewport is context
    // state that does not follow the surface, so it is set as well.
    ASSERT_TRUE(c.resize(kWidth, kHeight));
    glViewport(0, 0, kWidth, kHeight);
    EXPECT_EQ(c.pixelSize(), Size(kWidth, kHeight));
}

}  // namespace
