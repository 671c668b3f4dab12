/*
 * Advances the game frame by frame and controls when scenes enter, leave and are released. Pushing
 * or replacing a scene only edits the stack and queues nextScene_; mainLoop() makes the switch
 * after the scheduler has run, so the running scene is not swapped out during its own update. The
 * stack, runningScene_ and nextScene_ each hold a separate reference. Shut-down goes through
 * end(), which purges at once outside a HostCall and otherwise leaves a flag for the outermost one
 * to act on.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during process exit still reach the scheduler.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      renderer_(std::make_unique<Renderer>()) {
    // Actions advance as a scheduler update, so a paused director, which skips that update, halts
    // them too. The captured raw pointer stays valid because the director owns both objects and
    // lives until exit.
    ActionManager* actions = actionManager_.get();
    scheduler_->scheduleUpdate(actions, INT_MIN, false, [actions](float dt) { actions->update(dt); });
}

Director::~Director() = default;

// --- scenes ------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retain comes before release because `scene` may already be the top of the stack, where the
    // release could drop its last reference. A running scene survives its release here through the
    // reference in runningScene_.
    scene->retain();
    sceneStack_.back()->release();
    sceneStack_.back() = scene;
    queueNextScene(scene, true);
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    sceneStack_.push_back(scene);
    // No cleanup: the covered scene stays on the stack and can run again after a pop.
    queueNextScene(scene, false);
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    sceneStack_.back()->release();
    sceneStack_.pop_back();
    if (sceneStack_.empty()) {
        end();
        return;
    }
    queueNextScene(sceneStack_.back(), true);
}

void Director::queueNextScene(Scene* scene, bool cleanupRunning) {
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
    sendCleanupToScene_ = cleanupRunning;
}

void Director::exitRunningScene(bool cleanup) {
    if (!runningScene_) return;
    // The member is cleared before the callbacks, so a nested call finds no running scene and
    // returns. The reference is given up last, keeping the scene alive through its own exit
    // handlers.
    Scene* old = runningScene_;
    runningScene_ = nullptr;
    old->onExitTransitionDidStart();
    old->onExit();
    if (cleanup) old->cleanup();
    old->release();
}

void Director::setNextScene() {
    // Taken out of nextScene_ first: a scene requested from onExit() or onEnter() is then queued
    // for the following step, and queueNextScene() cannot release the reference held in `next`.
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    exitRunningScene(sendCleanupToScene_);
    eventDispatcher_->resetTouches();
    runningScene_ = next;  // keeps the reference nextScene_ held
    if (runningScene_) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

// --- frame loop --------------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // This step has not opened its own HostCall yet, so a non-zero depth means an outer call is
    // still on the stack and the purge must wait for it.
    if (purgePending_) {
        if (hostCallDepth_ == 0) purge();
        return;
    }
    if (!animating_) return;
    // NaN has to be caught before std::min, which would return it unchanged. Infinity becomes 0
    // here, whereas a finite 5 s is cut to 1 s below.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt = std::min(dt, kMaxFrameStep);
    if (nextDeltaZero_) {
        nextDeltaZero_ = false;
        dt = 0;
    }
    const HostCall frame;  // end() inside the step takes effect at its end
    if (!paused_) {
        scheduler_->update(dt);
    } else {
        drainEngineThreadQueue();
    }
    // The flag is checked again because the update or the scene switch may have called end(); a
    // director about to purge neither enters a new scene nor draws.
    if (nextScene_ && !purgePending_) setNextScene();
    if (!purgePending_) drawScene();
    ++totalFrames_;
    AutoreleasePool::instance().drain();
}

void Director::drawScene() {
    if (!glView_ || !glView_->isOpenGLReady()) return;
    Rect vp = glView_->getViewportRect();
    renderer_->setViewport(static_cast<int>(vp.origin.x), static_cast<int>(vp.origin.y),
                           static_cast<int>(vp.size.width), static_cast<int>(vp.size.height));
    renderer_->beginFrame(clearColor_, projection_);
    if (runningScene_) runningScene_->visit(renderer_.get(), Mat4(), 0);
    renderer_->endFrame();
    glView_->swapBuffers();
}

void Director::stopAnimation() { animating_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::end() {
    if (hostCallDepth_ > 0) {
        purgePending_ = true;
    } else {
        purge();
    }
}

void Director::leaveHostCall() {
    // During the purge the depth is 1, so nested host calls return at this test. purge() clears
    // the flag first, so closing shuttingDown does nothing more unless end() was called again
    // meanwhile.
    if (--hostCallDepth_ > 0 || !purgePending_) return;
    // The shut-down runs game code (scenes save as they leave), which may call the host, which
    // may call back in: that is a HostCall too.
    const HostCall shuttingDown;
    purge();
}

void Director::addPurgeHook(std::function<void()> hook) { purgeHooks_.push_back(std::move(hook)); }

void Director::purge() {
    purgePending_ = false;
    exitRunningScene(true);
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    // The stack is emptied before the releases, so code run by a scene's destruction sees no
    // half-released entries.
    std::vector<Scene*> stack;
    stack.swap(sceneStack_);
    for (Scene* scene : stack) scene->release();

    eventDispatcher_->resetTouches();
    actionManager_->removeAllActions();
    // Deferred releases are carried out before the hooks, so objects held only by the pool are
    // gone when caches are purged; the second drain takes what the hooks added. The view goes last
    // and is still reachable from the hooks, which stay registered for later purges.
    AutoreleasePool::instance().drain();
    for (auto& hook : purgeHooks_) hook();
    AutoreleasePool::instance().drain();
    glView_.reset();
    animating_ = false;
    paused_ = false;
}

// --- view --------------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    // The director owns the view. Resetting a unique_ptr to the pointer it already holds would
    // delete the view and keep a dangling pointer.
    if (glView_.get() == view) return;
    glView_.reset(view);
    updateProjection();
    if (view) animating_ = true;
}

Size Director::getWinSize() const { return glView_ ? glView_->getDesignResolutionSize() : Size(); }

Size Director::getWinSizeInPixels() const {
    return glView_ ? glView_->getFrameSize() : Size();
}

Size Director::getVisibleSize() const { return glView_ ? glView_->getVisibleSize() : Size(); }

Vec2 Director::getVisibleOrigin() const { return glView_ ? glView_->getVisibleOrigin() : Vec2(); }

void Director::updateProjection() {
    Size win = getWinSize();
    // An empty size would make the orthographic matrix divide by zero, so the identity is used
    // until a view has a size.
    if (win.width <= 0 || win.height <= 0) {
        projection_ = Mat4();
        return;
    }
    projection_ = Mat4::orthographic(0, win.width, 0, win.height, -1024, 1024);
}

}  // namespace engine
