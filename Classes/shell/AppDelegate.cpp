#include "shell/AppDelegate.h"

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "qelCore/base/FileEncryptManager.h"
#include "qelCore/base/GlobleConfig.h"
#include "qelCore/base/SingletonT.h"
#include "shell/GameInstall.h"
#include "shell/QelSDK.h"
#include "shell/StartupConfig.h"

namespace {

// The size every layout is made for.
const engine::Size kDesignResolutionSize(720.0f, 1280.0f);
// 60 frames per second: 0.016666668 s as a float.
constexpr float kFrameInterval = 1.0f / 60.0f;

std::unique_ptr<AppDelegate>& heldApplication() {
    static std::unique_ptr<AppDelegate> held;
    return held;
}

}  // namespace

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getOpenGLView()) director->setOpenGLView(engine::GLView::create("dorvanel"));
    director->setDisplayStats(false);
    director->setClearColor(engine::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    director->setAnimationInterval(kFrameInterval);
    cc::SingletonT<StartupConfig>::getInstance()->init(kDesignResolutionSize);

    cc::GlobleConfig* config = cc::GlobleConfig::getInstance();
    cc::FileEncryptManager::getInstance()->active();
    config->designSize = kDesignResolutionSize;
    config->designCenter = engine::Vec2(kDesignResolutionSize.width * 0.5f, kDesignResolutionSize.height * 0.5f);
    // The framework's layout asks the host about a notch through QelSDK's cache.
    QelSDK::connectFrameworkLayout();

    director->setContentScaleFactor(1.0f);
    // The scenes' seams: forms of other folders, the share-form filler, the find opener.
    qel::installGameParts();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    if (engine::Scene* scene = director->getRunningScene()) scene->pause();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    if (engine::Scene* scene = director->getRunningScene()) scene->resume();
}

AppDelegate* installApplication() {
    // unique_ptr assignment stores the new object before it deletes the old one, so the engine's
    // application instance never points at a destroyed object.
    heldApplication() = std::make_unique<AppDelegate>();
    return heldApplication().get();
}
