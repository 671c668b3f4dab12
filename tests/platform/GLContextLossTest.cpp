#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLContextLoss.h"
#include "engine/render/EglContext.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "support/GLTestSupport.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Draws one frame of a scene holding a red sprite of `file` over the whole 64 x 64 view and
// returns the centre pixel.
Color4B drawRedSpriteFrame(const std::string& file) {
    Director* d = Director::getInstance();
    GLView* view = GLView::create("test");
    d->setOpenGLView(view);
    view->setDesignResolutionSize(64, 64, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    Sprite* sprite = Sprite::create(file);
    EXPECT_NE(sprite, nullptr);
    if (sprite) {
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setScale(64.0f / sprite->getContentSize().width);
        scene->addChild(sprite);
    }
    d->runWithScene(scene);
    d->mainLoop(1 / 60.0f);
    return testing_support::readPixel(32, 32);
}

}  // namespace

// A second GL context (the host made a new surface after the old one died) must not draw with
// the names of the first: programs, buffers and cached textures are made again.
TEST(GLContextLoss, ANewContextDrawsWithFreshGLObjects) {
    testing_support::TempDir dir;
    const std::string file = dir.file("red.png");
    ASSERT_TRUE(testing_support::solidImage(4, 4, Color4B(255, 0, 0, 255)).saveToFile(file));

    for (int round = 0; round < 2; ++round) {
        auto context = EglContext::create(64, 64);
        ASSERT_NE(context, nullptr);
        GLView::setCurrentSurface(context.get());
        EXPECT_EQ(drawRedSpriteFrame(file), Color4B(255, 0, 0, 255)) << "round " << round;
        Director::getInstance()->end();
        forgetGLContextObjects();
        GLView::setCurrentSurface(nullptr);
        context.reset();
    }
}
