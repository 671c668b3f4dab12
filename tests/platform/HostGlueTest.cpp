// The engine's host glue: what the host's view reports (surface, frames, touches, background)
// reaches the application and the director. A small recording application stands in for the
// game's; the surfaces are real headless GL contexts.
#include "engine/platform/HostGlue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/Device.h"
#include "engine/render/EglContext.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "support/TempDir.h"

namespace {

using engine::Director;
using engine::GLView;
using engine::HostGlue;
using engine::Vec2;

// Stands in for the game's application and logs its callbacks by name, so a test can compare both
// which ones came and in what order.
class RecordingApp : public engine::Application {
public:
    void initGLContextAttrs() override {
        events.push_back("attrs");
        engine::GLContextAttrs a;
        a.depth = 16;
        a.stencil = 0;
        GLView::setGLContextAttrs(a);
    }
    bool applicationDidFinishLaunching() override {
        events.push_back("launch");
        Director* d = Director::getInstance();
        // The view is made only when the director has none, and the design size is set on
        // whichever view is there.
        if (!d->getOpenGLView()) d->setOpenGLView(GLView::create("test"));
        // Fixed width maps 100 design units across the frame, so a frame 200 pixels wide has 2
        // pixels to a unit.
        d->getOpenGLView()->setDesignResolutionSize(100, 200, engine::ResolutionPolicy::FixedWidth);
        return true;
    }
    void applicationDidEnterBackground() override { events.push_back("background"); }
    void applicationWillEnterForeground() override { events.push_back("foreground"); }
    std::vector<std::string> events;
};

class HostGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is one object for the whole process. Ending it and clearing the surface
        // gives each test a start without a view, whatever ran before.
        Director::getInstance()->end();
        GLView::setCurrentSurface(nullptr);
    }
    void TearDown() override {
        // The test body's locals, the application among them, are destroyed before this runs.
        // Ending the director keeps its view from reaching the next test.
        Director::getInstance()->end();
        HostGlue::surfaceDestroyed();
    }
    // A context as the phone's view makes it: current on this thread, not announced to the engine.
    std::unique_ptr<engine::EglContext> hostContext(int w, int h) {
        auto context = engine::EglContext::create(w, h);
        // Reports without leaving the function, because the fatal assertions work only in
        // functions that return void. Callers therefore assert the pointer themselves.
        if (!context) ADD_FAILURE() << "no headless GL context";
        return context;
    }
};

TEST_F(HostGlueTest, NothingLaunchesWithoutAnApplicationOrWithAnEmptySurface) {
    EXPECT_FALSE(HostGlue::surfaceCreated(100, 100));
    EXPECT_EQ(nullptr, Director::getInstance()->getOpenGLView());

    // Constructing the application is enough for the glue to find it; there is no separate
    // registration.
    RecordingApp app;
    EXPECT_FALSE(HostGlue::surfaceCreated(0, 100));
    EXPECT_FALSE(HostGlue::surfaceCreated(100, -1));
    // A surface with a side of zero or less is turned away before any callback, so a later valid
    // one can still launch normally.
    EXPECT_TRUE(app.events.empty());
    EXPECT_EQ(nullptr, Director::getInstance()->getOpenGLView());
}

TEST_F(HostGlueTest, ContextAttributesComeFromTheApplication) {
    RecordingApp app;
    const engine::GLContextAttrs a = HostGlue::contextAttributes();
    // Asking for the attributes calls that one hook and does not launch, so the host can ask
    // before it has a surface.
    EXPECT_EQ(std::vector<std::string>{"attrs"}, app.events);
    EXPECT_EQ(16, a.depth);
    EXPECT_EQ(0, a.stencil);
    // The application did not set the colour bits, so the default of the attribute struct comes
    // through.
    EXPECT_EQ(8, a.red);
}

TEST_F(HostGlueTest, TheFirstSurfaceLaunchesOnceAndLaterSurfacesOnlyResize) {
    // The context has to exist and be current before surfaceCreated(), which builds the engine's
    // view on it.
    auto context = hostContext(60, 80);
    ASSERT_TRUE(context);
    RecordingApp app;
    ASSERT_TRUE(HostGlue::surfaceCreated(60, 80));
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(engine::Size(60, 80), view->getFrameSize());
    EXPECT_TRUE(view->isOpenGLReady());

    // The phone's view loses and remakes its context: same view, new size, no second launch.
    HostGlue::surfaceDestroyed();
    // Losing the surface leaves the view object in place and only marks it as not ready, so the
    // pointer stays good for the checks below.
    EXPECT_FALSE(view->isOpenGLReady());
    HostGlue::step(0.016f);  // nothing to draw into: the frame still runs
    ASSERT_TRUE(HostGlue::surfaceCreated(30, 40));
    EXPECT_EQ(view, Director::getInstance()->getOpenGLView());
    EXPECT_EQ(engine::Size(30, 40), view->getFrameSize());
    // The policy was set during launch and the application is not asked again, so the view itself
    // must carry it over to the new surface.
    EXPECT_EQ(engine::ResolutionPolicy::FixedWidth, view->getResolutionPolicy());
    HostGlue::surfaceChanged(50, 70);
    EXPECT_EQ(engine::Size(50, 70), view->getFrameSize());
    // Both sizes have to follow: the frame size of the view and the pixel size of the surface it
    // draws into.
    EXPECT_EQ(engine::Size(50, 70), GLView::currentSurface()->pixelSize());
    HostGlue::surfaceChanged(0, 70);  // ignored
    EXPECT_EQ(engine::Size(50, 70), view->getFrameSize());
    // One launch for two surfaces. The attribute hook is missing from the log because creating a
    // surface does not call it.
    EXPECT_EQ(std::vector<std::string>{"launch"}, app.events);

    // Once the engine was shut down, the next surface launches again.
    Director::getInstance()->end();
    // Ending the director dropped its view, and it is the missing view that makes the next surface
    // count as a first one.
    ASSERT_TRUE(HostGlue::surfaceCreated(60, 80));
    EXPECT_EQ((std::vector<std::string>{"launch", "launch"}), app.events);
}

TEST_F(HostGlueTest, AnAnnouncedSurfaceIsTheOneTheViewDrawsInto) {
    auto pbuffer = engine::EglContext::create(32, 48);
    ASSERT_TRUE(pbuffer);
    // Announced before surfaceCreated(), so the glue must take this very object instead of making
    // a surface around the current context.
    GLView::setCurrentSurface(pbuffer.get());
    RecordingApp app;
    ASSERT_TRUE(HostGlue::surfaceCreated(32, 48));
    EXPECT_EQ(pbuffer.get(), Director::getInstance()->getOpenGLView()->surface());
    HostGlue::surfaceDestroyed();
    // The glue lets go of its pointer only; the test still owns the pbuffer and frees it at the
    // end.
    EXPECT_EQ(nullptr, GLView::currentSurface());
}

TEST_F(HostGlueTest, StepsPassTheirDeltaAndABadDeltaCountsAsZero) {
    std::vector<float> seen;
    // Only the address matters: it identifies the scheduled callback when it is removed again.
    int target = 0;
    Director::getInstance()->startAnimation();
    Director::getInstance()->getScheduler()->scheduleUpdate(&target, 0, false, [&seen](float dt) { seen.push_back(dt); });
    for (float dt : {0.25f, -1.0f, std::nanf(""), std::numeric_limits<float>::infinity(), 0.0f})
        HostGlue::step(dt);
    // The callback refers to locals of this test, so it must be gone before they are.
    Director::getInstance()->getScheduler()->unscheduleUpdate(&target);
    // Five steps give five entries: a bad delta still runs its frame, with a time of 0, instead of
    // skipping it.
    EXPECT_EQ((std::vector<float>{0.25f, 0, 0, 0, 0}), seen);
}

TEST_F(HostGlueTest, BackgroundAndForegroundGoToTheApplication) {
    HostGlue::enterBackground();  // no application: nothing
    RecordingApp app;
    HostGlue::enterBackground();
    HostGlue::enterForeground();
    EXPECT_EQ((std::vector<std::string>{"background", "foreground"}), app.events);
}

TEST_F(HostGlueTest, TouchesInFramePixelsArriveInDesignUnits) {
    auto context = hostContext(200, 400);
    ASSERT_TRUE(context);
    RecordingApp app;
    ASSERT_TRUE(HostGlue::surfaceCreated(200, 400));  // design 100 x 200: half the pixels
    std::vector<std::string> seen;
    // Writes one line for each touch, such as "began 3 0,200", with the position cut to whole
    // units so that it compares as text.
    auto note = [&seen](const char* what, const std::vector<engine::Touch*>& touches) {
        for (engine::Touch* t : touches)
            seen.push_back(std::string(what) + " " + std::to_string(t->getId()) + " " +
                           std::to_string(static_cast<int>(t->getLocation().x)) + "," +
                           std::to_string(static_cast<int>(t->getLocation().y)));
    };
    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [&](const std::vector<engine::Touch*>& t, engine::Event*) { note("began", t); };
    listener->onTouchesMoved = [&](const std::vector<engine::Touch*>& t, engine::Event*) { note("moved", t); };
    listener->onTouchesEnded = [&](const std::vector<engine::Touch*>& t, engine::Event*) { note("ended", t); };
    listener->onTouchesCancelled = [&](const std::vector<engine::Touch*>& t, engine::Event*) { note("cancelled", t); };
    engine::EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listener, 1);

    // Frame pixels count down from the top, design units up from the bottom. (0, 0) becomes (0,
    // 200), and (200, 400) becomes (100, 200 - 200) = (100, 0).
    HostGlue::touchesBegan({3, 4}, {Vec2(0, 0), Vec2(200, 400)});
    HostGlue::touchesMoved({3}, {Vec2(100, 200)});
    HostGlue::touchesEnded({3}, {Vec2(100, 200)});
    // Touch 4 is still known by its id after touch 3 has ended, so fingers are tracked
    // independently.
    HostGlue::touchesCancelled({4}, {Vec2(200, 400)});
    // Ids and positions are paired by index, and id 6 has no partner, so it is dropped. (20, 40)
    // becomes (10, 200 - 20) = (10, 180).
    HostGlue::touchesBegan({5, 6}, {Vec2(20, 40)});  // one position: one touch
    HostGlue::touchesEnded({5}, {Vec2(20, 40)});
    // The callbacks write into locals of this test, so the listener goes before they do.
    dispatcher->removeEventListener(listener);

    EXPECT_EQ((std::vector<std::string>{"began 3 0,200", "began 4 100,0", "moved 3 50,100", "ended 3 50,100",
                                        "cancelled 4 100,0", "began 5 10,180", "ended 5 10,180"}),
              seen);
}

TEST_F(HostGlueTest, DirectoriesAndLanguage) {
    testing_support::TempDir dir;
    // A write killed midway in an earlier run left its temporary file: setting the directory
    // removes it and nothing else.
    testing_support::writeFile(dir.file(".pic.xml.tmp-a1B2c3"), std::string(4096, 'x'));
    // The finished file whose name is contained in the temporary one; a clean-up that matched too
    // loosely would take it as well.
    testing_support::writeFile(dir.file("pic.xml"), "kept");
    HostGlue::setWritablePath(dir.path());
    EXPECT_FALSE(testing_support::fileExists(dir.file(".pic.xml.tmp-a1B2c3")));
    EXPECT_TRUE(testing_support::fileExists(dir.file("pic.xml")));
    // Given without a closing slash; the getter below returns it with one, so file names can be
    // appended directly.
    HostGlue::setAssetsPath(dir.path() + "assets");
    HostGlue::setLanguage("ja_JP");
    EXPECT_EQ(dir.path(), engine::FileUtils::getInstance()->getWritablePath());
    EXPECT_EQ(dir.path() + "assets/", engine::FileUtils::getInstance()->getAssetsPath());
    EXPECT_EQ("ja", engine::Device::getLanguageCode());
    // The language is shared by the whole process and this fixture does not reset it, so it is put
    // back here.
    HostGlue::setLanguage("en");
}

TEST_F(HostGlueTest, TheSettingsStoreFollowsANewWritableDirectory) {
    testing_support::TempDir first, second;
    HostGlue::setWritablePath(first.path());
    engine::UserDefault::getInstance()->setIntegerForKey("where", 1);
    HostGlue::setWritablePath(second.path());
    // The second directory has no stored value yet, so the default comes back and not the 1 that
    // the store held a moment ago.
    EXPECT_EQ(0, engine::UserDefault::getInstance()->getIntegerForKey("where", 0));
    engine::UserDefault::getInstance()->setIntegerForKey("where", 2);
    HostGlue::setWritablePath(first.path());
    // The 1 survived the switch although nothing asked for a save, so changing directory must not
    // lose values that were set just before.
    EXPECT_EQ(1, engine::UserDefault::getInstance()->getIntegerForKey("where", 0));
}

}  // namespace
