/*
 * Sets up off-screen GL ES 2 rendering in a fixed order: display, config, context, pbuffer, then
 * making them current. Each handle is stored in the object as soon as it exists, so when a later
 * step fails the destructor releases what was made so far. Resizing reuses the context and config
 * and swaps only the pbuffer, so GL objects such as textures survive it.
 */
#include "engine/render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

EGLDisplay openDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    // A non-null function pointer does not prove that the platform is supported, so the display
    // and its initialisation are tested too, and a failure of either falls through to the default
    // display.
    if (getPlatformDisplay) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    // Initialising a display that is already initialised has no further effect, so each new
    // context can come through here.
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(int width, int height, const GLContextAttrs& attrs) {
    std::unique_ptr<EglContext> context(new EglContext());
    if (!context->init(width, height, attrs)) return nullptr;
    return context;
}

bool EglContext::init(int width, int height, const GLContextAttrs& attrs) {
    if (width <= 0 || height <= 0) {
        log("EGL: invalid pbuffer size %d x %d", width, height);
        return false;
    }
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) {
        log("EGL: no display (error 0x%x)", eglGetError());
        return false;
    }
    display_ = display;
    // The bound API is state of the calling thread, and eglCreateContext below makes a context for
    // whichever API is bound.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("EGL: GL ES API not available");
        return false;
    }
    // The sizes are minimums, not exact values: asking for 5 red bits may return a config with 8.
    const EGLint configAttribs[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
        EGL_RED_SIZE, attrs.red, EGL_GREEN_SIZE, attrs.green, EGL_BLUE_SIZE, attrs.blue,
        EGL_ALPHA_SIZE, attrs.alpha, EGL_DEPTH_SIZE, attrs.depth, EGL_STENCIL_SIZE, attrs.stencil,
        EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) {
        log("EGL: no config with R%d G%d B%d A%d depth %d stencil %d for pbuffers", attrs.red,
            attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil);
        return false;
    }
    config_ = config;
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        log("EGL: cannot create a GL ES 2 context (error 0x%x)", eglGetError());
        return false;
    }
    context_ = context;
    return createSurface(width, height);
}

bool EglContext::createSurface(int width, int height) {
    const EGLint surfaceAttribs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display_, config_, surfaceAttribs);
    if (surface == EGL_NO_SURFACE) {
        log("EGL: cannot create a %d x %d pbuffer (error 0x%x)", width, height, eglGetError());
        return false;
    }
    // The members are set before makeCurrent because that call reads surface_ and refuses to run
    // while it is null.
    surface_ = surface;
    width_ = width;
    height_ = height;
    if (!makeCurrent()) return false;
    // GL sets the viewport from the surface only when a context is first made current, so after a
    // resize it would otherwise keep the old size.
    glViewport(0, 0, width, height);
    return true;
}

EglContext::~EglContext() {
    if (!display_) return;
    // Only this object's own context is released; another one that is current on the thread is
    // left alone.
    if (context_ && eglGetCurrentContext() == context_) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    // The display stays initialised for the rest of the process: it is shared by every context,
    // and Mesa's eglTerminate unloads the driver (leaking a few of its blocks) only for the next
    // context to load it again.
}

bool EglContext::makeCurrent() {
    if (!display_ || !context_ || !surface_) return false;
    if (!eglMakeCurrent(display_, surface_, surface_, context_)) {
        log("EGL: makeCurrent failed (error 0x%x)", eglGetError());
        return false;
    }
    return true;
}

void EglContext::swapBuffers() {
    // glFinish acts on whichever context is current, so the call is skipped when that is not this
    // one.
    if (context_ && eglGetCurrentContext() == context_) glFinish();
}

Size EglContext::pixelSize() const { return Size(float(width_), float(height_)); }

bool EglContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || !display_ || !context_) return false;
    // With an unchanged size the pbuffer and its content are kept.
    if (width == width_ && height == height_) return makeCurrent();
    // The old pbuffer is held until the new one is current, so that a failure can go back to it.
    // Destroying it first would leave nothing to draw into.
    EGLSurface old = surface_;
    surface_ = nullptr;
    if (!createSurface(width, height)) {
        surface_ = old;
        makeCurrent();
        return false;
    }
    eglDestroySurface(display_, old);
    return true;
}

void EglContext::releaseCurrent() {
    if (display_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace engine
