#pragma once
// The scene driver: one running scene, the frame loop and the services nodes use (scheduler,
// actions, touch dispatch, renderer).
//
// The platform calls mainLoop(dt) once per frame with the frame's delta; tests do the same with
// fixed steps. A frame step: run the scheduler (engine-thread closures, updates, actions, timers),
// switch to a scene requested by replaceScene, draw the running scene when a GL view is ready,
// then drain the pool of deferred releases. A replaced scene leaves the graph (onExit, which
// pauses it) and is released at that next frame step, not at once.
//
// The largest step honoured is kMaxFrameStep (1 s): a longer delta - a host that measures the
// wall clock across a device suspend, a debugger stop - counts as 1 s, so one frame never
// advances timers, actions and particles by more. A negative or non-finite delta counts as 0.
//
// Every call from the host into the engine and the game runs inside a HostCall (below); end()
// asked for inside one takes effect when the outermost one closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/GLView.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static constexpr float kMaxFrameStep = 1.0f;

    static Director* getInstance();

    // --- scenes ------------------------------------------------------------------------------
    // Starts the first scene (at the next frame step, like replaceScene).
    void runWithScene(Scene* scene);
    // The scene runs from the next frame step; the current one is released then.
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    // The scene that the next frame step will make running, if any.
    Scene* getNextScene() const { return nextScene_; }

    // --- frame loop --------------------------------------------------------------------------
    void mainLoop(float dt);
    // Stops and restarts the frame loop: a stopped loop ignores mainLoop.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Pauses the scheduler's updates and actions of every node (the director stays drawing).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // The next frame step counts as 0 s whatever delta it is given: work done outside the frame
    // loop (a capture) does not make running actions and timers jump by the time it took.
    void setNextDeltaTimeZero(bool zero) { nextDeltaZero_ = zero; }
    bool isNextDeltaTimeZero() const { return nextDeltaZero_; }
    // Shut-down: the scene stack leaves and is released, caches are purged, the loop stops. Run
    // inside a HostCall (a frame step, a touch, a native method, or a host callback made from
    // one), it takes effect when the outermost HostCall closes.
    void end();
    // Registered by modules that keep caches (textures, fonts) to purge at end().
    void addPurgeHook(std::function<void()> hook);

    // --- view --------------------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return glView_.get(); }
    // Design size after the policy (the window size in design units).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Called by the GL view when the design resolution or frame changes.
    void updateProjection();
    const Mat4& getProjection() const { return projection_; }
    void setContentScaleFactor(float factor) { contentScaleFactor_ = factor; }
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }

    // --- services ----------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }

    // Draws the running scene now (used by mainLoop; also by captures that need a frame).
    void drawScene();

private:
    friend class HostCall;
    Director();
    ~Director();
    void enterHostCall() { ++hostCallDepth_; }
    void leaveHostCall();
    // Makes scene (retained) the one the next frame step runs; with cleanupRunning the scene
    // running now is cleaned up when it leaves.
    void queueNextScene(Scene* scene, bool cleanupRunning);
    // The running scene leaves the graph (onExit, with cleanup if asked) and is released.
    void exitRunningScene(bool cleanup);
    void setNextScene();
    void purge();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<GLView> glView_;

    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // retained
    std::vector<Scene*> sceneStack_;  // retained
    std::vector<std::function<void()>> purgeHooks_;

    bool animating_ = true;
    bool paused_ = false;
    bool nextDeltaZero_ = false;
    int hostCallDepth_ = 0;
    bool purgePending_ = false;
    bool sendCleanupToScene_ = false;
    double animationInterval_ = 1.0 / 60.0;
    uint64_t totalFrames_ = 0;
    float contentScaleFactor_ = 1.0f;
    Color4F clearColor_{0, 0, 0, 1};
    bool displayStats_ = false;
    Mat4 projection_;
};

// A call from the host into the engine and the game: a frame step, a touch, a lifecycle event, a
// native method. Each entry point the host calls holds one for its whole run:
//
//     JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_capture(JNIEnv* env, jclass, jstring path) {
//         const engine::HostCall call;
//         qel::host::capture(engine::jniToUtf8(env, path));
//     }
//
// The host may call back into the library from a callback the library made (a getData that calls
// destroyDirector): a shut-down asked for then waits until the outermost HostCall closes, so code
// still on the stack never finds its scene freed. Engine thread only.
class HostCall {
public:
    HostCall() { Director::getInstance()->enterHostCall(); }
    ~HostCall() { Director::getInstance()->leaveHostCall(); }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;
};

}  // namespace engine
