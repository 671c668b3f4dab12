/*
 * Draws image files through ImageQuad into the test frame and compares pixels read back with blend
 * results worked out by hand. The tests write their images to a temporary directory, load them,
 * set the quad's corners, opacity and offset, and then draw. Files that cannot be decoded must
 * leave a quad that draws nothing. The last tests build a Program from ImageQuad's own shader
 * sources, then from broken ones, and check what each leaves behind.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>

#include "DirectTestSupport.h"
#include "engine/direct/Program.h"
#include "engine/direct/ImageQuad.h"

using engine::Color4B;
using engine::Mat4;
using namespace directtest;

namespace {

// Two triangles of x, y pairs that share the diagonal from (0, 0) to (w, h). The corners are
// relative to the quad's own x and y, which move it.
void fillQuad(ImageQuad& t, float w, float h) { t.vertices = {0, 0, w, 0, w, h, 0, 0, w, h, 0, h}; }

// Draws the texture fully opaque on a side x side quad at the origin over a frame cleared to `clear`.
void drawOpaqueSquare(ImageQuad& t, float side, Color4B clear) {
    fillQuad(t, side, side);
    // A new quad has alpha 0, so without this the frame would just keep its clear colour.
    t.alpha = 1;
    clearTo(clear);
    t.draw(frameProjection());
}

TEST(TextureQuad, DrawsTheImageUprightWithItsOpacityAtItsTranslation) {
    testing_support::TempDir dir;
    // Top rows opaque red, bottom rows blue at a third (straight alpha in the file).
    ImageQuad texture(writePng(dir, "logo.png", 4, 4, 2, Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 85)));
    ASSERT_NE(texture.textureId, 0u);
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    EXPECT_EQ(texture.alpha, 0.0f);
    fillQuad(texture, 64, 64);
    texture.x = 100;
    texture.y = 200;

    clearTo(Color4B(0, 0, 0, 255));
    const Mat4 projection = frameProjection();
    texture.draw(projection);  // alpha 0 from construction: invisible
    EXPECT_COLOR(readPixel(130, 250), 0, 0, 0, 255);

    texture.alpha = 0.6f;
    texture.draw(projection);
    // Drawing applies the quad's offset without changing the caller's matrix.
    EXPECT_EQ(projection, frameProjection());
    // Opaque red x 0.6 over black.
    EXPECT_COLOR(readPixel(104, 260), 153, 0, 0, 255);
    // The quad covers x 100 to 163 and y 200 to 263, so this is its last pixel at the top right.
    EXPECT_COLOR(readPixel(163, 263), 153, 0, 0, 255);
    // Premultiplied (0, 0, 85, 85) x 0.6 over black; straight alpha would give 153.
    EXPECT_COLOR(readPixel(104, 204), 0, 0, 51, 255);
    EXPECT_COLOR(readPixel(163, 200), 0, 0, 51, 255);
    // Outside the translated quad.
    for (auto p : {std::pair<int, int>{99, 230}, {164, 230}, {130, 199}, {130, 264}, {30, 30}}) {
        // The first four points lie one pixel beyond each edge; (30, 30) would be covered if the
        // offset were ignored.
        EXPECT_COLOR(readPixel(p.first, p.second), 0, 0, 0, 255);
    }

    // Over white the same quad blends with ONE, ONE_MINUS_SRC_ALPHA.
    clearTo(Color4B(255, 255, 255, 255));
    texture.draw(projection);
    // Red adds 153 to 255 x 0.4 = 102, giving 255; green and blue keep only the 102.
    EXPECT_COLOR(readPixel(104, 260), 255, 102, 102, 255);
    // The source alpha is 85 x 0.6 = 51, a fifth, so white keeps 204 and blue gains 51.
    EXPECT_COLOR(readPixel(104, 204), 204, 204, 255, 255);
}

TEST(TextureQuad, AnImageWithoutAlphaUploadsRowsOfAnyWidth) {
    testing_support::TempDir dir;
    // Three RGB pixels take 9 bytes, while GL's default unpack alignment of 4 steps tightly packed
    // rows by 12, which would skew every row after the first.
    ImageQuad texture(writePng(dir, "rgb.png", 3, 3, 3, Color4B(10, 200, 30, 255), Color4B(), false));
    ASSERT_NE(texture.textureId, 0u);
    // The frame starts with alpha 0, so the 255 read back must come from the quad.
    drawOpaqueSquare(texture, 30, Color4B(0, 0, 0, 0));
    EXPECT_COLOR(readPixel(15, 15), 10, 200, 30, 255);
    EXPECT_COLOR(readPixel(28, 2), 10, 200, 30, 255);
}

TEST(TextureQuad, AnImageThatCannotBeReadGivesAnEmptyTextureThatDrawsNothing) {
    testing_support::TempDir dir;
    std::string valid = writePng(dir, "valid.png", 8, 8, 8, Color4B(255, 0, 0, 255), Color4B());
    std::string png = testing_support::readFile(valid);
    testing_support::writeFile(dir.file("garbage.png"), "not an image at all");
    // Half the bytes keep a valid PNG header, so decoding fails later than it does for the garbage
    // file.
    testing_support::writeFile(dir.file("truncated.png"), png.substr(0, png.size() / 2));
    testing_support::writeFile(dir.file("empty.png"), "");
    for (const char* name : {"missing.png", "garbage.png", "truncated.png", "empty.png"}) {
        SCOPED_TRACE(name);
        ImageQuad texture(dir.file(name));
        EXPECT_EQ(texture.width, 0);
        EXPECT_EQ(texture.height, 0);
        EXPECT_EQ(texture.textureId, 0u);
        // The quad spans the whole frame at full opacity, so anything drawn would replace the
        // clear colour at the centre.
        drawOpaqueSquare(texture, 512, Color4B(1, 2, 3, 4));
        EXPECT_COLOR(readPixel(256, 256), 1, 2, 3, 4);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST(HelperShader, LinksAndFindsItsAttributesAndUniforms) {
    Program shader;
    EXPECT_EQ(shader.program, 0u);
    ASSERT_TRUE(shader.init(ImageQuad::kVertexSource, ImageQuad::kFragmentSource));
    EXPECT_NE(shader.program, 0u);
    EXPECT_EQ(shader.vertexShader, 0u);
    EXPECT_EQ(shader.fragmentShader, 0u);
    ASSERT_EQ(shader.attributes.count("a_position"), 1u);
    // GL may choose any locations when linking; 0 and 2 hold here although a_color is absent from
    // the program.
    EXPECT_EQ(shader.attributes["a_position"].location, 0);
    // The shader takes four components; GL fills in z 0 and w 1 where an array supplies only x and
    // y.
    EXPECT_EQ(shader.attributes["a_position"].type, unsigned(GL_FLOAT_VEC4));
    ASSERT_EQ(shader.attributes.count("a_texCoord"), 1u);
    EXPECT_EQ(shader.attributes["a_texCoord"].location, 2);
    EXPECT_EQ(shader.attributes["a_texCoord"].size, 1);
    EXPECT_EQ(shader.attributes.count("a_color"), 0u);  // not used by this program
    EXPECT_LE(shader.attributes.max_load_factor(), 1.0f);
    EXPECT_NE(shader.uniformLocations[Program::kMVPMatrix], -1);
    EXPECT_NE(shader.uniformLocations[Program::kSampler0], -1);
    EXPECT_NE(shader.uniformLocations[Program::kAlpha], -1);
    // GL reports -1 for a uniform the linked program does not use.
    EXPECT_EQ(shader.uniformLocations[Program::kAmbientColor], -1);
}

TEST(HelperShader, ASourceThatDoesNotBuildLeavesProgramZero) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
    };
    // The first two fail in one compiler stage each; a vertex shader without main may compile and
    // fail only at linking.
    const Case cases[] = {
        {"vertex does not compile", "void main() { gl_Position = nothing; }\n", ImageQuad::kFragmentSource},
        {"fragment does not compile", ImageQuad::kVertexSource, "void main() { gl_FragColor = vec3(1.0); }\n"},
        {"no main", "attribute vec4 a_position;\n", ImageQuad::kFragmentSource},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program shader;
        EXPECT_FALSE(shader.init(c.vertex, c.fragment));
        EXPECT_EQ(shader.program, 0u);
        EXPECT_TRUE(shader.attributes.empty());
        // The shader objects stay until the destructor.
        EXPECT_NE(shader.vertexShader, 0u);
        // Holds in the first case too, so a failed vertex shader does not stop the fragment shader
        // object from being created.
        EXPECT_NE(shader.fragmentShader, 0u);
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

}  // namespace
