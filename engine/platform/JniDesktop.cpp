// Natives of org.qel.desktop.DesktopEngine: the desktop host's surfaces (a headless EGL pbuffer or
// a GLFW window) and what it reads back from the engine for its report. Desktop builds only; on a
// phone the host's GL view owns the surface.
#include <jni.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/platform/HostGlue.h"
#include "engine/platform/JniBridge.h"
#include "engine/render/EglContext.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#if defined(ENGINE_HAS_WINDOW)
#include "engine/platform/GlfwWindow.h"
#endif

namespace {

using engine::Director;
using engine::GLView;

// The desktop's one surface; all of this runs on the host's engine thread.
struct DesktopSurface {
    std::unique_ptr<engine::EglContext> pbuffer;
#if defined(ENGINE_HAS_WINDOW)
    std::unique_ptr<engine::GlfwWindow> window;
#endif
    engine::GLSurface* current() const {
#if defined(ENGINE_HAS_WINDOW)
        if (window) return window.get();
#endif
        return pbuffer.get();
    }
};

DesktopSurface& surface() {
    static DesktopSurface* s = new DesktopSurface();  // never destroyed: the GL objects outlive static teardown
    return *s;
}

void destroySurface() {
    engine::HostGlue::surfaceDestroyed();
    DesktopSurface& s = surface();
#if defined(ENGINE_HAS_WINDOW)
    s.window.reset();
#endif
    s.pbuffer.reset();
}

// Context attributes from a Java int[6] {red, green, blue, alpha, depth, stencil}; defaults for a
// null or short array.
engine::GLContextAttrs readAttrs(JNIEnv* env, jintArray values) {
    engine::GLContextAttrs attrs;
    if (!values || env->GetArrayLength(values) < 6) return attrs;
    jint v[6] = {};
    env->GetIntArrayRegion(values, 0, 6, v);
    if (engine::jniClearException(env, "reading context attributes")) return attrs;
    attrs.red = v[0];
    attrs.green = v[1];
    attrs.blue = v[2];
    attrs.alpha = v[3];
    attrs.depth = v[4];
    attrs.stencil = v[5];
    return attrs;
}

const char* policyName(engine::ResolutionPolicy policy) {
    switch (policy) {
        case engine::ResolutionPolicy::ExactFit: return "exactFit";
        case engine::ResolutionPolicy::NoBorder: return "noBorder";
        case engine::ResolutionPolicy::ShowAll: return "showAll";
        case engine::ResolutionPolicy::FixedHeight: return "fixedHeight";
        case engine::ResolutionPolicy::FixedWidth: return "fixedWidth";
    }
    return "";
}

void addLine(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += '\n';
}

std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

std::string size(engine::Size s) { return number(s.width) + "x" + number(s.height); }

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEngine_createHeadlessSurface(JNIEnv* env, jclass, jint width,
                                                                                   jint height, jintArray attrs) {
    destroySurface();
    surface().pbuffer = engine::EglContext::create(width, height, readAttrs(env, attrs));
    if (!surface().pbuffer) return JNI_FALSE;
    GLView::setCurrentSurface(surface().pbuffer.get());
    return JNI_TRUE;
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEngine_createWindowSurface(JNIEnv* env, jclass, jint width,
                                                                                 jint height, jstring title,
                                                                                 jintArray attrs) {
#if defined(ENGINE_HAS_WINDOW)
    destroySurface();
    surface().window = engine::GlfwWindow::create(width, height, engine::jniToUtf8(env, title), readAttrs(env, attrs));
    if (!surface().window) return JNI_FALSE;
    GLView::setCurrentSurface(surface().window.get());
    return JNI_TRUE;
#else
    (void)env, (void)width, (void)height, (void)title, (void)attrs;
    return JNI_FALSE;
#endif
}

JNIEXPORT jintArray JNICALL Java_org_qel_desktop_DesktopEngine_surfaceSize(JNIEnv* env, jclass) {
    engine::GLSurface* current = surface().current();
    const engine::Size px = current ? current->pixelSize() : engine::Size();
    const jint values[2] = {static_cast<jint>(px.width), static_cast<jint>(px.height)};
    jintArray out = env->NewIntArray(2);
    if (!out) return nullptr;
    env->SetIntArrayRegion(out, 0, 2, values);
    return out;
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEngine_resizeSurface(JNIEnv*, jclass, jint width, jint height) {
    DesktopSurface& s = surface();
    if (!s.pbuffer || !s.pbuffer->resize(width, height)) return JNI_FALSE;
    engine::HostGlue::surfaceChanged(width, height);
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopEngine_destroySurface(JNIEnv*, jclass) { destroySurface(); }

// Frame steps that draw nothing: the game runs as in any step (timers, actions, queued closures,
// scene changes, deferred releases) while the view has no surface, which is how the director
// skips drawing. A headless host pays for the frames it looks at only.
JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopEngine_stepUndrawn(JNIEnv*, jclass, jfloat dt, jint frames) {
    for (jint i = 0; i < frames; ++i) {
        GLView* view = Director::getInstance()->getOpenGLView();
        engine::GLSurface* attached = view ? view->surface() : nullptr;
        if (view) view->setSurface(nullptr);
        engine::HostGlue::step(dt);
        // A step may end the director, and its view with it.
        if (view && Director::getInstance()->getOpenGLView() == view) view->setSurface(attached);
    }
}

// Window events since the last call, four floats each: kind, x, y, modifier (0 or 1); kinds as
// engine::WindowEvent::Kind counts them. Empty without a window.
JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopEngine_pollWindow(JNIEnv* env, jclass) {
    std::vector<jfloat> flat;
#if defined(ENGINE_HAS_WINDOW)
    if (surface().window) {
        for (const engine::WindowEvent& e : surface().window->pollEvents()) {
            flat.push_back(static_cast<jfloat>(static_cast<int>(e.kind)));
            flat.push_back(e.x);
            flat.push_back(e.y);
            flat.push_back(e.modifier ? 1.0f : 0.0f);
        }
    }
#endif
    return engine::jniNewFloatArray(env, flat);
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEngine_windowShouldClose(JNIEnv*, jclass) {
#if defined(ENGINE_HAS_WINDOW)
    if (surface().window) return surface().window->shouldClose() ? JNI_TRUE : JNI_FALSE;
#endif
    return JNI_FALSE;
}

// The pixel at (x, y), top-left origin, of the last frame drawn into the surface, as 0xAARRGGBB;
// 0 outside the surface or without one.
JNIEXPORT jint JNICALL Java_org_qel_desktop_DesktopEngine_readPixel(JNIEnv*, jclass, jint x, jint y) {
    engine::GLSurface* current = surface().current();
    if (!current || !current->makeCurrent()) return 0;
    const engine::Size px = current->pixelSize();
    if (x < 0 || y < 0 || x >= static_cast<int>(px.width) || y >= static_cast<int>(px.height)) return 0;
    const engine::Color4B c = engine::direct::readPixel(x, static_cast<int>(px.height) - 1 - y);
    const unsigned value = (unsigned(c.a) << 24) | (unsigned(c.r) << 16) | (unsigned(c.g) << 8) | c.b;
    return static_cast<jint>(value);
}

// The last frame drawn, written upright as a PNG at the path; false without a surface or when the
// file cannot be written.
JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopEngine_writeScreen(JNIEnv* env, jclass, jstring path) {
    const std::string file = engine::jniToUtf8(env, path);
    engine::GLSurface* current = surface().current();
    if (file.empty() || !current || !current->makeCurrent()) return JNI_FALSE;
    const engine::Size px = current->pixelSize();
    engine::Image image;
    const bool read = engine::direct::readFrameImage(static_cast<int>(px.width), static_cast<int>(px.height), &image);
    return read && image.saveToFile(file, false) ? JNI_TRUE : JNI_FALSE;
}

// The engine's state as "key=value" lines, for the desktop host's report and the end-to-end tests.
JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopEngine_engineState(JNIEnv* env, jclass) {
    Director* director = Director::getInstance();
    std::string out;
    if (GLView* view = director->getOpenGLView()) {
        addLine(out, "view", view->name());
        addLine(out, "frame", size(view->getFrameSize()));
        addLine(out, "design", size(view->getDesignResolutionSize()));
        addLine(out, "policy", policyName(view->getResolutionPolicy()));
        addLine(out, "surface", view->isOpenGLReady() ? "attached" : "none");
    } else {
        addLine(out, "view", "none");
    }
    addLine(out, "animating", director->isAnimating() ? "true" : "false");
    addLine(out, "interval", number(director->getAnimationInterval()));
    const engine::Color4F& clear = director->getClearColor();
    addLine(out, "clear", number(clear.r) + "," + number(clear.g) + "," + number(clear.b) + "," + number(clear.a));
    addLine(out, "stats", director->isDisplayStats() ? "true" : "false");
    addLine(out, "contentScale", number(director->getContentScaleFactor()));
    addLine(out, "frames", std::to_string(director->getTotalFrames()));
    if (engine::Scene* scene = director->getRunningScene()) {
        addLine(out, "scene", scene->getName().empty() ? "unnamed" : scene->getName());
        addLine(out, "scenePaused", director->getScheduler()->isTargetPaused(scene) ? "true" : "false");
    } else {
        addLine(out, "scene", "none");
    }
    addLine(out, "queued", std::to_string(engine::pendingEngineThreadFunctions()));
    addLine(out, "writable", engine::FileUtils::getInstance()->getWritablePath());
    return engine::jniNewString(env, out);
}

}  // extern "C"
