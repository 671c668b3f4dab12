#include "engine/platform/HostGlue.h"

#include "engine/platform/GLContextLoss.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

namespace engine {
namespace {

// The surface of a host that made and presents the GL context itself: the engine only draws into
// the context that is current.
class HostSurface : public GLSurface {
public:
    bool makeCurrent() override { return true; }
    void swapBuffers() override {}
    Size pixelSize() const override { return size; }
    Size size;
};

HostSurface& hostSurface() {
    static HostSurface* surface = new HostSurface();  // never destroyed: views may point at it until exit
    return *surface;
}

// The surface the view should use: the one the host announced, else the host's own context.
GLSurface* surfaceFor(int width, int height) {
    GLSurface* announced = GLView::currentSurface();
    if (announced && announced != &hostSurface()) return announced;
    hostSurface().size = Size(static_cast<float>(width), static_cast<float>(height));
    GLView::setCurrentSurface(&hostSurface());
    return &hostSurface();
}

}  // namespace

GLContextAttrs HostGlue::contextAttributes() {
    if (Application* app = Application::getInstance()) app->initGLContextAttrs();
    return GLView::glContextAttrs();
}

bool HostGlue::surfaceCreated(int width, int height) {
    const HostCall call;
    Application* app = Application::getInstance();
    if (!app) {
        logTag("engine", "surface created before the application object: nothing to launch");
        return false;
    }
    if (width < 1 || height < 1) {
        logTag("engine", "surface of %d x %d pixels refused", width, height);
        return false;
    }
    GLSurface* surface = surfaceFor(width, height);
    Director* director = Director::getInstance();
    if (GLView* view = director->getOpenGLView()) {
        view->setSurface(surface);
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        return true;
    }
    app->applicationDidFinishLaunching();
    return director->getOpenGLView() != nullptr;
}

void HostGlue::surfaceChanged(int width, int height) {
    if (width < 1 || height < 1) return;
    if (GLView::currentSurface() == &hostSurface())
        hostSurface().size = Size(static_cast<float>(width), static_cast<float>(height));
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
}

void HostGlue::surfaceDestroyed() {
    forgetGLContextObjects();
    GLView::setCurrentSurface(nullptr);
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setSurface(nullptr);
}

void HostGlue::step(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    Director::getInstance()->mainLoop(dt);
}

void HostGlue::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    const HostCall call;
    Director::getInstance()->getEventDispatcher()->handleTouchesBegin(ids, points);
}

void HostGlue::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    const HostCall call;
    Director::getInstance()->getEventDispatcher()->handleTouchesMove(ids, points);
}

void HostGlue::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    const HostCall call;
    Director::getInstance()->getEventDispatcher()->handleTouchesEnd(ids, points);
}

void HostGlue::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    const HostCall call;
    Director::getInstance()->getEventDispatcher()->handleTouchesCancel(ids, points);
}

void HostGlue::enterBackground() {
    const HostCall call;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void HostGlue::enterForeground() {
    const HostCall call;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

void HostGlue::setLanguage(const std::string& code) { Device::setLanguageCode(code); }

void HostGlue::setWritablePath(const std::string& dir) {
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(dir);
    // A kill during an atomic write leaves its temporary file (megabytes for a large picture's
    // progress); nothing writes before the host has set the directory, so none is in flight.
    files->removeStaleWriteTemporaries(files->getWritablePath());
    // The settings store follows the directory: one read from another directory (a host that
    // sets a second one in the same process) reads the new directory's store.
    if (files->getWritablePath().empty()) return;
    UserDefault* settings = UserDefault::getInstance();
    if (settings->getFilePath() != files->getWritablePath() + UserDefault::kFileName) settings->reload();
}

void HostGlue::setAssetsPath(const std::string& dir) { FileUtils::getInstance()->setAssetsPath(dir); }

}  // namespace engine
