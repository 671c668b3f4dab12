/*
 * Draws small scenes through ClippingNode and reads single pixels back to see where the stencil
 * let the content through. clipper() puts a green block behind a given stencil, so green means
 * shown and the background colour means clipped. The cases cover inversion, the alpha threshold,
 * nesting, a null stencil and a render texture with its own stencil buffer.
 */
#include <gtest/gtest.h>

#include "support/GLTestSupport.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace engine;
using namespace testing_support;

namespace {

class ClippingNodeTest : public ::testing::Test {
protected:
    // Drops the autoreleased nodes and textures while `renderer` still exists, as members are
    // destroyed after this body.
    ~ClippingNodeTest() override { AutoreleasePool::instance().drain(); }

    Sprite* sprite(const Image& image, float x, float y, float w, float h) {
        Texture2D* texture = Texture2D::createWithImage(image);
        // Turns off smoothing, so enlarged texels keep hard edges and a pixel read back has one
        // exact colour.
        texture->setAliasTexParameters();
        Sprite* s = Sprite::createWithTexture(texture);
        // With the anchor at the corner, x and y give the lower left of the drawn area.
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(Vec2(x, y));
        // Scales the image to w by h: 4 texels drawn 32 wide get a scale of 8.
        s->setScale(w / float(image.width()), h / float(image.height()));
        return s;
    }
    Sprite* block(Color4B color, float x, float y, float w, float h) {
        return sprite(solidImage(1, 1, color), x, y, w, h);
    }

    // Green content over the whole surface, clipped by the stencil.
    ClippingNode* clipper(Node* stencil, bool inverted, float threshold = 1) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(inverted);
        clip->setAlphaThreshold(threshold);
        clip->addChild(block(Color4B(0, 255, 0, 255), 0, 0, 64, 64));
        return clip;
    }

    void drawFrame(Node* node) {
        drawNodeFrame(renderer, node, kWidth, kHeight, Color4F(0, 0, 0, 1));
    }

    Renderer renderer;
};

// Left half opaque, right half transparent.
Color4B leftHalf(int x, int) { return x < 2 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 0); }

TEST_F(ClippingNodeTest, ShowsChildrenOnlyWhereTheStencilDrawsOrElsewhereWhenInverted) {
    struct Case {
        const char* name;
        bool inverted;
        float threshold;
        bool useAlpha;  // stencil: the left-half texture over (16, 16)-(48, 48), else a solid block
        Color4B inStencil, inTransparentPart, outside;
    };
    const Color4B green(0, 255, 0, 255), black(0, 0, 0, 255);
    const Case cases[] = {
        {"solid stencil", false, 1, false, green, green, black},
        {"solid stencil, inverted", true, 1, false, black, black, green},
        {"transparent texels count without alpha test", false, 1, true, green, green, black},
        {"alpha test leaves transparent texels out", false, 0, true, green, black, black},
        {"alpha test, inverted", true, 0, true, black, green, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* stencil = c.useAlpha ? static_cast<Node*>(sprite(makeImage(4, 4, leftHalf), 16, 16, 32, 32))
                                   : block(Color4B(255, 0, 0, 255), 16, 16, 32, 32);
        drawFrame(clipper(stencil, c.inverted, c.threshold));
        // The stencil begins at 16 with 8 pixels per texel. x = 20 falls in texel 0, which is
        // opaque, x = 44 in texel 3, which is transparent, and (8, 8) lies outside.
        Color4B in = readPixel(20, 32), transparent = readPixel(44, 32), out = readPixel(8, 8);
        EXPECT_COLOR(in, c.inStencil.r, c.inStencil.g, c.inStencil.b, 255);
        EXPECT_COLOR(transparent, c.inTransparentPart.r, c.inTransparentPart.g, c.inTransparentPart.b, 255);
        EXPECT_COLOR(out, c.outside.r, c.outside.g, c.outside.b, 255);
        EXPECT_COLOR(readPixel(56, 56), c.outside.r, c.outside.g, c.outside.b, 255);
    }
}

TEST_F(ClippingNodeTest, NestedClippingIntersectsAndLaterDrawingIsUnclipped) {
    Node* root = Node::create();
    ClippingNode* outer = ClippingNode::create(block(Color4B(), 0, 0, 32, 64));  // left half
    ClippingNode* inner = clipper(block(Color4B(), 0, 0, 64, 32), false);     // bottom half
    outer->addChild(inner);
    root->addChild(outer);
    // Lies outside both stencils, so it would vanish if clipping stayed on after the outer node.
    root->addChild(block(Color4B(0, 0, 255, 255), 56, 56, 8, 8));  // after the clipping node
    drawFrame(root);
    EXPECT_COLOR(readPixel(8, 8), 0, 255, 0, 255);    // in both
    EXPECT_COLOR(readPixel(8, 48), 0, 0, 0, 255);     // outer only
    EXPECT_COLOR(readPixel(48, 8), 0, 0, 0, 255);     // inner only
    EXPECT_COLOR(readPixel(60, 60), 0, 0, 255, 255);  // stencil test is off again

    // Without a stencil: nothing, or everything when inverted.
    drawFrame(clipper(nullptr, false));
    EXPECT_COLOR(readPixel(8, 8), 0, 0, 0, 255);
    drawFrame(clipper(nullptr, true));
    EXPECT_COLOR(readPixel(8, 8), 0, 255, 0, 255);
}

TEST_F(ClippingNodeTest, ClipsInsideARenderTextureWithAStencilBuffer) {
    RenderTexture* target = RenderTexture::create(16, 16, PixelFormat::RGBA8888,
                                                  RenderTexture::DepthStencil::Depth24Stencil8);
    ASSERT_NE(target, nullptr);
    // Cleared to white, so that clipped pixels differ from both the green content and black.
    target->beginWithClear(1, 1, 1, 1, &renderer);
    target->visitNode(clipper(block(Color4B(), 0, 0, 8, 16), true));  // all but the left half
    target->end();
    Image image;
    // newImage flushes the director's renderer; this one drew already at end().
    ASSERT_TRUE(target->newImage(&image));
    // The stencil covers x from 0 to 8 and is inverted, so x = 2 keeps the white and x = 12 shows
    // green.
    EXPECT_EQ(image.pixelAt(2, 8), Color4B(255, 255, 255, 255));
    EXPECT_EQ(image.pixelAt(12, 8), Color4B(0, 255, 0, 255));
}

}  // namespace
