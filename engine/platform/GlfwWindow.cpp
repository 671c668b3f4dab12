/*
 * Wraps a GLFW window and turns its callbacks into a queue of events. GLFW passes its callbacks
 * only its own handle, so create() stores the object in the window's user pointer, where the
 * window handlers find it and append to events_; pollEvents() then hands the queue over. A count
 * shared by all windows decides when the library is initialised and terminated, so creation and
 * destruction must keep it balanced.
 */
#include "engine/platform/GlfwWindow.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

int g_openWindows = 0;  // GLFW is initialised while at least one window is open

void onGlfwError(int code, const char* description) {
    logTag("window", "GLFW error 0x%x: %s", code, description ? description : "");
}

bool initGlfw() {
    if (g_openWindows > 0) return true;
    // GLFW allows this before glfwInit, and setting it first lets a failed initialisation be
    // logged too.
    glfwSetErrorCallback(onGlfwError);
    return glfwInit() == GLFW_TRUE;
}

void releaseGlfw() {
    // Termination destroys any remaining windows, so it must wait until the count is zero.
    if (g_openWindows == 0) glfwTerminate();
}

GlfwWindow* owner(GLFWwindow* w) { return static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w)); }

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::create(int width, int height, const std::string& title,
                                               const GLContextAttrs& attrs) {
    if (width < 1 || height < 1) {
        logTag("window", "invalid window size %d x %d", width, height);
        return nullptr;
    }
    if (!initGlfw()) {
        logTag("window", "no window system available");
        return nullptr;
    }
    // Hints persist between window creations; the reset keeps earlier ones from leaking into this
    // window.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RED_BITS, attrs.red);
    glfwWindowHint(GLFW_GREEN_BITS, attrs.green);
    glfwWindowHint(GLFW_BLUE_BITS, attrs.blue);
    glfwWindowHint(GLFW_ALPHA_BITS, attrs.alpha);
    glfwWindowHint(GLFW_DEPTH_BITS, attrs.depth);
    glfwWindowHint(GLFW_STENCIL_BITS, attrs.stencil);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    GLFWwindow* handle = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!handle) {
        logTag("window", "cannot open a %d x %d window with a GL ES 2 context", width, height);
        // The failed window was never counted, so this terminates GLFW only if no other window is
        // open.
        releaseGlfw();
        return nullptr;
    }
    ++g_openWindows;
    std::unique_ptr<GlfwWindow> window(new GlfwWindow());
    window->window_ = handle;
    // The object lives on the heap and cannot be copied, so this address stays valid when the
    // unique_ptr moves.
    glfwSetWindowUserPointer(handle, window.get());
    glfwSetMouseButtonCallback(handle, onMouseButton);
    glfwSetCursorPosCallback(handle, onCursor);
    glfwSetFramebufferSizeCallback(handle, onFramebufferSize);
    glfwSetWindowIconifyCallback(handle, onIconify);
    glfwSetKeyCallback(handle, onKey);
    glfwMakeContextCurrent(handle);
    // Acts on the current context, so it must follow glfwMakeContextCurrent.
    glfwSwapInterval(1);
    return window;
}

GlfwWindow::~GlfwWindow() {
    if (!window_) return;
    if (glfwGetCurrentContext() == window_) glfwMakeContextCurrent(nullptr);
    glfwDestroyWindow(window_);
    // Has to come before releaseGlfw(), which tests for zero.
    --g_openWindows;
    releaseGlfw();
}

bool GlfwWindow::makeCurrent() {
    glfwMakeContextCurrent(window_);
    // glfwMakeContextCurrent returns nothing, so success is read back.
    return glfwGetCurrentContext() == window_;
}

void GlfwWindow::swapBuffers() { glfwSwapBuffers(window_); }

Size GlfwWindow::pixelSize() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(window_, &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

std::vector<WindowEvent> GlfwWindow::pollEvents() {
    glfwPollEvents();
    std::vector<WindowEvent> out;
    // The swap leaves events_ empty, so each event is delivered once.
    out.swap(events_);
    return out;
}

bool GlfwWindow::shouldClose() const { return glfwWindowShouldClose(window_) == GLFW_TRUE; }

void GlfwWindow::toPixels(double x, double y, float& px, float& py) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    // A 540-wide window with a 1080-wide framebuffer gives a factor of 2, so x = 100 becomes 200.
    // A zero window size falls back to 1 instead of dividing by zero.
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    px = static_cast<float>(x * sx);
    py = static_cast<float>(y * sy);
}

void GlfwWindow::onMouseButton(GLFWwindow* w, int button, int action, int mods) {
    GlfwWindow* self = owner(w);
    if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
    double cx = 0, cy = 0;
    // The button callback carries no position, so the cursor is queried.
    glfwGetCursorPos(w, &cx, &cy);
    WindowEvent e{action == GLFW_PRESS ? WindowEvent::Kind::Press : WindowEvent::Kind::Release};
    self->toPixels(cx, cy, e.x, e.y);
    e.modifier = (mods & (GLFW_MOD_CONTROL | GLFW_MOD_SHIFT)) != 0;
    if (action == GLFW_PRESS) {
        self->pressed_ = true;
    } else if (action == GLFW_RELEASE) {
        // A release without a recorded press is dropped, so a Release is queued only after its
        // Press.
        if (!self->pressed_) return;
        self->pressed_ = false;
    } else {
        return;
    }
    self->events_.push_back(e);
}

void GlfwWindow::onCursor(GLFWwindow* w, double x, double y) {
    GlfwWindow* self = owner(w);
    // Movement counts only while the left button is held; plain hovering queues nothing.
    if (!self || !self->pressed_) return;
    WindowEvent e{WindowEvent::Kind::Drag};
    self->toPixels(x, y, e.x, e.y);
    self->events_.push_back(e);
}

void GlfwWindow::onFramebufferSize(GLFWwindow* w, int width, int height) {
    GlfwWindow* self = owner(w);
    if (!self) return;
    WindowEvent e{WindowEvent::Kind::Resize};
    // Resize carries its size in the position fields, passed on as GLFW reports it, zero included.
    e.x = static_cast<float>(width);
    e.y = static_cast<float>(height);
    self->events_.push_back(e);
}

void GlfwWindow::onIconify(GLFWwindow* w, int iconified) {
    GlfwWindow* self = owner(w);
    if (!self) return;
    self->events_.push_back(WindowEvent{iconified ? WindowEvent::Kind::Iconify : WindowEvent::Kind::Restore});
}

void GlfwWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    GlfwWindow* self = owner(w);
    // Repeats and releases are dropped, so holding a key gives one event.
    if (!self || action != GLFW_PRESS) return;
    WindowEvent e{WindowEvent::Kind::Key};
    // GLFW key codes are small integers, which a float holds exactly; an unknown key arrives as
    // -1.
    e.x = static_cast<float>(key);
    self->events_.push_back(e);
}

}  // namespace engine
