/*
 * Tests the Director's frame loop, scene changes, shutdown and frame steps, and the conversions of
 * GLView between frame pixels and design units. RecordingScene writes its life events to a Log, so
 * the tests can compare their exact order. Director is a singleton, so the fixture ends it before
 * and after each of its tests. Scene changes wait for the next mainLoop, and a shutdown asked for
 * during a frame or a HostCall waits until that is over.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {

struct Log {
    std::vector<std::string> events;
};

// A scene that records its life: the picture scenes save in pause(), so the hook matters.
class RecordingScene : public Scene {
public:
    // The log and the name are set before init, so that any hook called from then on can use them.
    // The autorelease leaves the creating reference to the pool, and the scene lives on only if
    // someone else, here the Director, retains it.
    static RecordingScene* create(Log* log, const std::string& name) {
        auto* s = new RecordingScene();
        s->log_ = log;
        s->setName(name);
        s->init();
        s->autorelease();
        return s;
    }
    // The base class runs first and the event is noted after it, so an entry in the log means that
    // the step is done.
    void onEnter() override {
        Scene::onEnter();
        log_->events.push_back(getName() + ":enter");
    }
    void onExit() override {
        Scene::onExit();
        log_->events.push_back(getName() + ":exit");
    }
    void pause() override {
        Scene::pause();
        log_->events.push_back(getName() + ":pause");
    }
    // The name can still be read here because the base part of the object is destroyed after this
    // body.
    ~RecordingScene() override { log_->events.push_back(getName() + ":destroyed"); }

private:
    Log* log_ = nullptr;
};

struct DirectorTest : ::testing::Test {
    Log log;  // outlives the scenes: TearDown ends the director first
    // Ending the Director first clears what an earlier test may have left, and startAnimation
    // makes sure that mainLoop does not ignore its frames.
    void SetUp() override { Director::getInstance()->end(); Director::getInstance()->startAnimation(); }
    void TearDown() override { Director::getInstance()->end(); }
};

}  // namespace

TEST_F(DirectorTest, ReplacedSceneIsPausedAndReleasedAtTheNextFrame) {
    Director* d = Director::getInstance();
    d->runWithScene(RecordingScene::create(&log, "a"));
    d->mainLoop(1 / 60.0f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a:enter"}));

    d->replaceScene(RecordingScene::create(&log, "b"));
    EXPECT_EQ(d->getRunningScene()->getName(), "a");  // not yet
    EXPECT_EQ(log.events.size(), 1u);
    d->mainLoop(1 / 60.0f);
    // The old scene is paused, left and destroyed before the new one is entered, all within one
    // frame, so the two are never active together.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a:enter", "a:pause", "a:exit", "a:destroyed", "b:enter"}));
    EXPECT_EQ(d->getRunningScene()->getName(), "b");

    // Outside a frame and without an open HostCall, end takes effect at once.
    d->end();
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log.events.back(), "b:destroyed");
}

TEST_F(DirectorTest, StoppedLoopIgnoresFramesUntilRestarted) {
    Director* d = Director::getInstance();
    d->runWithScene(RecordingScene::create(&log, "a"));
    d->stopAnimation();
    int ran = 0;
    // The task is queued, not run on the spot. The stopped loop must leave it and the waiting
    // scene alone, so that both are handled exactly once after the restart.
    runOnEngineThread([&] { ++ran; });
    d->mainLoop(1 / 60.0f);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.events.empty());
    d->startAnimation();
    d->mainLoop(1 / 60.0f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"a:enter"}));
}

TEST_F(DirectorTest, EndInsideAFrameTakesEffectAfterTheStep) {
    Director* d = Director::getInstance();
    d->runWithScene(RecordingScene::create(&log, "a"));
    d->mainLoop(1 / 60.0f);
    runOnEngineThread([&] {
        d->end();
        // The task runs in the middle of a frame, and the scene has to stay valid for the rest of
        // it.
        EXPECT_NE(d->getRunningScene(), nullptr);
    });
    d->mainLoop(1 / 60.0f);
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log.events.back(), "a:destroyed");
}

TEST_F(DirectorTest, EndInsideAHostCallWaitsForTheOutermostOne) {
    Director* d = Director::getInstance();
    d->runWithScene(RecordingScene::create(&log, "a"));
    d->mainLoop(1 / 60.0f);
    {
        // Each HostCall lasts until the end of its block. Closing the inner one leaves the outer
        // one open, so the scene survives until the outer block ends, and the shutdown then
        // happens without another frame.
        const HostCall native;  // say a touch, whose handler calls the host ...
        {
            const HostCall callBack;  // ... which calls back in and shuts the engine down
            d->end();
        }
        EXPECT_NE(d->getRunningScene(), nullptr);
        EXPECT_EQ(log.events.back(), "a:enter");
        // A frame step asked for meanwhile does not run the shut-down under the caller either.
        d->mainLoop(1 / 60.0f);
        EXPECT_NE(d->getRunningScene(), nullptr);
    }
    EXPECT_EQ(d->getRunningScene(), nullptr);
    EXPECT_EQ(log.events.back(), "a:destroyed");
}

TEST_F(DirectorTest, AFrameStepIsAtMostTheLargestHonouredOne) {
    Director* d = Director::getInstance();
    d->runWithScene(RecordingScene::create(&log, "a"));
    std::vector<float> steps;
    int target = 0;
    // The address of target serves only as the key under which the callback is registered. It is
    // unscheduled before the comparison, because the callback refers to local variables of this
    // test.
    d->getScheduler()->scheduleUpdate(&target, 0, false, [&](float dt) { steps.push_back(dt); });
    // Steps that are too large are cut to kMaxFrameStep, while negative, NaN and infinite ones
    // become 0. An infinite step is therefore not treated as a very large one. 0.25 passes
    // unchanged.
    const float deltas[] = {1e6f, 1e9f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), 0.25f};
    for (float dt : deltas) d->mainLoop(dt);
    d->getScheduler()->unscheduleUpdate(&target);
    EXPECT_EQ(steps, (std::vector<float>{Director::kMaxFrameStep, Director::kMaxFrameStep, 0, 0, 0, 0.25f}));
}

TEST_F(DirectorTest, EndEmptiesTheTextureCache) {
    // 2 by 2 pixels of 4 bytes each make the 16 bytes.
    const uint8_t pixels[4 * 4] = {};
    Image image;
    ASSERT_TRUE(image.initWithRawData(pixels, sizeof(pixels), 2, 2, Image::Format::RGBA8));
    TextureCache* cache = TextureCache::getInstance();
    cache->addImage(image, "unused");
    // The RefPtr adds a reference of its own, so this texture has two owners while "unused" has
    // only the cache.
    RefPtr<Texture2D> held(cache->addImage(image, "held"));
    ASSERT_EQ(cache->textureCount(), 2u);

    Director::getInstance()->end();
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_EQ(cache->getTextureForKey("held"), nullptr);
    EXPECT_EQ(held->pixelsWide(), 2);  // a texture still in use outlives the cache's reference
}

TEST(GLViewPolicy, DesignResolutionForFramesOfSeveralAspects) {
    struct Case {
        float w, h;
        ResolutionPolicy policy;
        Size design;
    };
    // The fixed side sets the scale and the other side follows. For 1440 x 2160 the scale is 2160
    // / 1280 = 1.6875, and 1440 / 1.6875 = 853.3 is rounded up to 854. For 1080 x 2400 it is 1080
    // / 720 = 1.5, which gives a height of 1600.
    const Case cases[] = {
        {1080, 1920, ResolutionPolicy::FixedWidth, {720, 1280}},
        {1440, 2160, ResolutionPolicy::FixedHeight, {854, 1280}},
        {1536, 2048, ResolutionPolicy::FixedHeight, {960, 1280}},
        {1080, 2400, ResolutionPolicy::FixedWidth, {720, 1600}},
        {720, 1280, ResolutionPolicy::ShowAll, {720, 1280}},
    };
    for (const Case& c : cases) {
        GLView* view = GLView::create("test");
        view->setFrameSize(c.w, c.h);
        view->setDesignResolutionSize(720, 1280, c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design) << c.w << "x" << c.h;
        // The frame's top-left pixel is the design's top-left corner.
        Vec2 topLeft = view->frameToDesign(Vec2(0, 0));
        EXPECT_NEAR(topLeft.x, 0, 0.5);  // the rounded-up design width overhangs by under a unit
        // Frame pixels count downwards from the top, design units upwards from the bottom, so
        // pixel row 0 is the full design height.
        EXPECT_NEAR(topLeft.y, c.design.height, 0.5);
        delete view;
    }
}

// Where the host would report a touch on a design point: the same point back through the view's
// touch conversion, also where the viewport leaves borders in the frame.
TEST(GLViewPolicy, DesignToFrameIsTheInverseOfFrameToDesign) {
    struct Case {
        float w, h;
        ResolutionPolicy policy;
    };
    // ShowAll takes the smaller of the two scales. For 1536 x 2048 that is 2048 / 1280 = 1.6, so
    // the design covers 1152 pixels of the width and 384 are left for the borders. For 1080 x 2400
    // it is 1.5, which leaves 480 of the height.
    const Case cases[] = {
        {1080, 1920, ResolutionPolicy::FixedWidth},
        {1440, 2160, ResolutionPolicy::FixedHeight},
        {1536, 2048, ResolutionPolicy::ShowAll},  // borders left and right of the design
        {1080, 2400, ResolutionPolicy::ShowAll},  // borders above and below
    };
    for (const Case& c : cases) {
        GLView* view = GLView::create("test");
        view->setFrameSize(c.w, c.h);
        view->setDesignResolutionSize(720, 1280, c.policy);
        // With ShowAll the corner pixels lie in the borders, outside the design, so neither
        // conversion may clamp its result to the design area.
        for (Vec2 pixel : {Vec2(0, 0), Vec2(c.w / 3, c.h / 2), Vec2(c.w - 1, c.h - 1)}) {
            const Vec2 back = view->designToFrame(view->frameToDesign(pixel));
            EXPECT_NEAR(back.x, pixel.x, 1e-3) << c.w << "x" << c.h;
            EXPECT_NEAR(back.y, pixel.y, 1e-3) << c.w << "x" << c.h;
        }
        delete view;
    }
}
