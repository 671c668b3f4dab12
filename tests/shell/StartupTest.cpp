// Application start-up: the launch on phone frames, the design resolution rule, the framework's
// global configuration, background and foreground, and the application holder. Driven through
// the engine's host glue on a real headless GL context, as a host drives it.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/HostGlue.h"
#include "engine/render/EglContext.h"
#include "qelCore/base/FileEncryptManager.h"
#include "qelCore/base/GlobleConfig.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/AppDelegate.h"
#include "shell/StartupConfig.h"
#include "support/GLTestSupport.h"

namespace {

using engine::Director;
using engine::GLView;
using engine::HostGlue;
using engine::ResolutionPolicy;
using engine::Size;

// A scene that counts its pause and resume calls, as the picture scenes save in theirs.
class CountingScene : public engine::Scene {
public:
    // The scene is autoreleased, so a test that keeps using it must hand it to the director, which
    // then holds it as the running scene.
    static CountingScene* create() {
        auto* s = new CountingScene();
        s->init();
        s->autorelease();
        return s;
    }
    // The base call comes first so that the scene really pauses; the counter only records that the
    // director went through this override. resume() follows the same pattern.
    void pause() override {
        Scene::pause();
        ++pauses;
    }
    void resume() override {
        Scene::resume();
        ++resumes;
    }
    int pauses = 0;
    int resumes = 0;
};

// Each test starts from an ended director and a newly installed application, so no view, scene or
// setting of an earlier launch carries over. Nothing is launched until a test calls launch() or
// drives the application itself.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->end();
        installApplication();
    }
    // The program's one GL context (the renderer keeps GL objects across tests) is resized per
    // launch, and given back at its own size and viewport for the later tests of this program.
    void TearDown() override {
        Director::getInstance()->end();
        GLView::setCurrentSurface(nullptr);
        testing_support::useSurfaceSize(testing_support::kWidth, testing_support::kHeight);
        testing_support::glContext().makeCurrent();
        glViewport(0, 0, testing_support::kWidth, testing_support::kHeight);
    }
    // The host's part of a launch: a surface of w x h, then surfaceCreated.
    bool launch(int w, int h) {
        // The surface is resized and made current before surfaceCreated, because the view is built
        // on the current surface. A failed resize returns false before the host glue is touched,
        // so callers wrap launch() in ASSERT_TRUE.
        engine::EglContext& context = testing_support::glContext();
        if (!context.resize(w, h)) return false;
        GLView::setCurrentSurface(&context);
        return HostGlue::surfaceCreated(w, h);
    }
};

// The policy turns on width divided by height with a limit of 0.6. 720 / 1200 is exactly 0.6 and
// still keeps the width, while 721 / 1200 is about 0.6008 and keeps the height. A 0 x 0 frame has
// no ratio and must give FixedWidth.
TEST(StartupConfigTest, PolicyFollowsTheFrameAspect) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
    } cases[] = {
        {{1080, 1920}, ResolutionPolicy::FixedWidth},   // 0.5625
        {{1440, 2160}, ResolutionPolicy::FixedHeight},  // 0.6667
        {{1536, 2048}, ResolutionPolicy::FixedHeight},  // 0.75
        {{720, 1200}, ResolutionPolicy::FixedWidth},    // exactly 0.6
        {{721, 1200}, ResolutionPolicy::FixedHeight},
        {{1920, 1080}, ResolutionPolicy::FixedHeight},  // landscape
        {{0, 0}, ResolutionPolicy::FixedWidth},         // no frame yet
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.policy, StartupConfig::policyForFrame(c.frame)) << c.frame.width << " x " << c.frame.height;
}

TEST(StartupConfigTest, InitWithoutAViewDoesNothing) {
    Director::getInstance()->end();
    // With the director ended there is no view to configure; init() must return without creating
    // one.
    cc::SingletonT<StartupConfig>::getInstance()->init(Size(720, 1280));
    EXPECT_EQ(nullptr, Director::getInstance()->getOpenGLView());
}

TEST_F(StartupTest, ContextAttributesAreRgba8Depth24Stencil8) {
    // Starts from values that differ from the expected ones, so the checks pass only if
    // contextAttributes() has the application set its own.
    GLView::setGLContextAttrs(engine::GLContextAttrs{1, 1, 1, 1, 1, 1});
    const engine::GLContextAttrs a = HostGlue::contextAttributes();
    EXPECT_EQ(8, a.red);
    EXPECT_EQ(8, a.green);
    EXPECT_EQ(8, a.blue);
    EXPECT_EQ(8, a.alpha);
    EXPECT_EQ(24, a.depth);
    EXPECT_EQ(8, a.stencil);
}

TEST_F(StartupTest, LaunchOnPhoneFramesSetsTheDesignResolution) {
    // FixedWidth keeps 720 and FixedHeight keeps 1280, with the other side following the frame.
    // For 1440 x 2160 the width is 1440 * 1280 / 2160 = 853.33, which is rounded up to 854; for
    // 1536 x 2048 it is exactly 960.
    struct Case {
        int w, h;
        ResolutionPolicy policy;
        Size design;  // after the policy: one side kept, the other following the frame
    } cases[] = {
        {1080, 1920, ResolutionPolicy::FixedWidth, {720, 1280}},
        {1440, 2160, ResolutionPolicy::FixedHeight, {854, 1280}},
        {1536, 2048, ResolutionPolicy::FixedHeight, {960, 1280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        // Ends the previous launch, because a view that is already present would be kept and its
        // name and size would not come from this case.
        Director::getInstance()->end();
        ASSERT_TRUE(launch(c.w, c.h));
        GLView* view = Director::getInstance()->getOpenGLView();
        ASSERT_NE(nullptr, view);
        EXPECT_EQ("dorvanel", view->name());
        EXPECT_EQ(Size(c.w, c.h), view->getFrameSize());
        EXPECT_EQ(c.policy, view->getResolutionPolicy());
        EXPECT_EQ(c.design, view->getDesignResolutionSize());
    }
}

TEST_F(StartupTest, LaunchSetsTheFrameLoopAndTheFrameworkConfiguration) {
    Director* d = Director::getInstance();
    // Sets the opposite of what the launch should leave behind, so that the checks below cannot
    // pass on default values.
    d->setDisplayStats(true);
    d->setContentScaleFactor(2);
    d->setClearColor(engine::Color4F(0, 0, 0, 1));
    ASSERT_TRUE(launch(1080, 1920));

    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_EQ(1.0f, d->getContentScaleFactor());
    EXPECT_EQ(1.0f, d->getClearColor().r);
    EXPECT_EQ(1.0f, d->getClearColor().g);
    EXPECT_EQ(1.0f, d->getClearColor().b);
    EXPECT_EQ(1.0f, d->getClearColor().a);
    // The interval is compared as a float widened to double. 1.0 / 60 computed in double differs
    // in the later digits and would fail this exact comparison.
    EXPECT_EQ(static_cast<double>(0.016666668f), d->getAnimationInterval());
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(nullptr, d->getRunningScene());
    EXPECT_EQ(nullptr, d->getNextScene());
    EXPECT_TRUE(cc::FileEncryptManager::getInstance()->isActive());

    const cc::GlobleConfig* g = cc::GlobleConfig::getInstance();
    EXPECT_EQ(60.0f, g->animationFrameRate);
    EXPECT_EQ(60.0f, g->logicFrameRate);
    EXPECT_EQ(Size(720, 1280), g->designSize);
    // Half of the 720 x 1280 design size.
    EXPECT_EQ(engine::Vec2(360, 640), g->designCenter);
    EXPECT_EQ(Size(1125, 2436), g->referenceScreenSize);
    EXPECT_EQ("vfs/%s", g->vfsPathFormat);
    EXPECT_EQ("ANIMATION/%s.actor", g->actorPathFormat);
    EXPECT_EQ("ANIMATION/%s.sp", g->spinePathFormat);
    EXPECT_EQ("Scene/%s.sc", g->scenePathFormat);
    EXPECT_EQ("EFFECT/%s.json", g->effectJsonPathFormat);
    EXPECT_EQ("EFFECT/%s.atlas", g->effectAtlasPathFormat);
    EXPECT_EQ("EFFECT/%s.atlasTest", g->effectAtlasTestPathFormat);
    EXPECT_EQ(1.0f, g->uiScale);
    EXPECT_FALSE(g->debugDraw);
    EXPECT_EQ(0, g->debugLevel);
    EXPECT_FALSE(g->editorMode);
    EXPECT_EQ(0, g->userValue);
    EXPECT_EQ(0, g->reserved);
    EXPECT_EQ("org/qel/host/SdkBridge", g->sdkBridgeClass);

    // The launched application draws an empty white frame.
    HostGlue::step(1.0f / 60);
    // The buffer starts at zero, so a read that fails cannot look like white. The pixel at (540,
    // 960) is the middle of the 1080 x 1920 surface.
    unsigned char rgba[4] = {};
    glReadPixels(540, 960, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    EXPECT_EQ(255, rgba[0]);
    EXPECT_EQ(255, rgba[1]);
    EXPECT_EQ(255, rgba[2]);
    EXPECT_EQ(255, rgba[3]);
}

TEST_F(StartupTest, ALaunchWithAViewPresentKeepsThatView) {
    engine::EglContext& context = testing_support::glContext();
    ASSERT_TRUE(context.resize(1440, 2160));
    GLView::setCurrentSurface(&context);
    // The view exists before the application starts, so the launch must configure it and not
    // replace it. 1440 / 2160 is about 0.667, above the 0.6 limit, hence FixedHeight below.
    GLView* own = GLView::create("host's view");
    Director::getInstance()->setOpenGLView(own);
    ASSERT_TRUE(engine::Application::getInstance()->applicationDidFinishLaunching());
    EXPECT_EQ(own, Director::getInstance()->getOpenGLView());
    EXPECT_EQ("host's view", own->name());
    EXPECT_EQ(ResolutionPolicy::FixedHeight, own->getResolutionPolicy());
}

TEST_F(StartupTest, BackgroundWithoutASceneOnlyStopsTheLoop) {
    ASSERT_TRUE(launch(1080, 1920));
    Director* d = Director::getInstance();
    HostGlue::step(1.0f / 60);
    // The frame count is the evidence here: a step in the background must leave it unchanged, and
    // the first step after returning must raise it by exactly one.
    const uint64_t frames = d->getTotalFrames();
    HostGlue::enterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_EQ(nullptr, d->getRunningScene());
    HostGlue::step(1.0f / 60);
    EXPECT_EQ(frames, d->getTotalFrames());
    HostGlue::enterForeground();
    EXPECT_TRUE(d->isAnimating());
    HostGlue::step(1.0f / 60);
    EXPECT_EQ(frames + 1, d->getTotalFrames());
}

TEST_F(StartupTest, BackgroundPausesTheRunningSceneAndForegroundResumesIt) {
    ASSERT_TRUE(launch(1080, 1920));
    Director* d = Director::getInstance();
    CountingScene* scene = CountingScene::create();
    int updates = 0;
    // Registers a per-frame callback with the scene as its target, so pausing the scene has to
    // silence it. The callback holds a reference to the local counter.
    d->getScheduler()->scheduleUpdate(scene, 0, false, [&updates](float) { ++updates; });
    // The scene becomes the running one during the next step, not in this call, which is why a
    // step comes before the check.
    d->replaceScene(scene);
    HostGlue::step(1.0f / 60);
    ASSERT_EQ(scene, d->getRunningScene());
    // Taken after the scene has entered, so later checks count only from this point, whatever
    // number of updates the entry itself caused.
    const int before = updates;
    const int resumesOnEnter = scene->resumes;  // entering the stage resumes a node too

    HostGlue::enterBackground();
    EXPECT_FALSE(d->isAnimating());
    EXPECT_EQ(1, scene->pauses);
    EXPECT_TRUE(d->getScheduler()->isTargetPaused(scene));
    HostGlue::step(1.0f / 60);
    EXPECT_EQ(before, updates);

    HostGlue::enterForeground();
    EXPECT_TRUE(d->isAnimating());
    EXPECT_EQ(resumesOnEnter + 1, scene->resumes);
    // Both halves matter: the scene's own resume() must be called once, and its scheduled callback
    // must run again on the next step.
    EXPECT_FALSE(d->getScheduler()->isTargetPaused(scene));
    HostGlue::step(1.0f / 60);
    EXPECT_EQ(before + 1, updates);
}

TEST_F(StartupTest, InstallingAnApplicationReplacesTheEarlierOne) {
    engine::Application* first = engine::Application::getInstance();
    ASSERT_NE(nullptr, first);
    installApplication();
    engine::Application* second = engine::Application::getInstance();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    // The new object is a working application.
    ASSERT_TRUE(launch(1536, 2048));
    EXPECT_EQ(ResolutionPolicy::FixedHeight, Director::getInstance()->getOpenGLView()->getResolutionPolicy());
}

}  // namespace
