#pragma once
// A desktop window with a GL ES 2.0 context (GLFW on EGL), for the interactive desktop host.
//
//   auto window = GlfwWindow::create(540, 960, "Colouring", attrs);   // null without a display
//   GLView::setCurrentSurface(window.get());
//   while (!window->shouldClose()) { for (auto& e : window->pollEvents()) ...; step the engine; }
//
// The context is made current on the creating thread; use the window on that thread only.
// Mouse positions are reported in frame pixels (the framebuffer's, top-left origin), so they go
// to the engine's touch input unchanged.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GLView.h"

struct GLFWwindow;

namespace engine {

struct WindowEvent {
    enum class Kind {
        Press,     // left button went down at (x, y); `modifier`: Ctrl or Shift was held
        Drag,      // the pointer moved to (x, y) with the button down
        Release,   // the button went up at (x, y)
        Resize,    // the framebuffer is now x by y pixels
        Iconify,   // the window was minimised
        Restore,   // the window came back from being minimised
        Key,       // a key was pressed; x holds its GLFW key code
    };
    Kind kind;
    float x = 0, y = 0;
    bool modifier = false;
};

class GlfwWindow : public GLSurface {
public:
    // Opens a window whose framebuffer is about width x height pixels, with the asked bits and
    // vertical sync. Null when there is no display or no fitting GL ES 2 context (logged).
    static std::unique_ptr<GlfwWindow> create(int width, int height, const std::string& title,
                                              const GLContextAttrs& attrs = GLContextAttrs());
    ~GlfwWindow() override;
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    bool makeCurrent() override;
    void swapBuffers() override;
    // The framebuffer size in pixels.
    Size pixelSize() const override;

    // Handles the window system's pending events and returns what happened since the last call.
    std::vector<WindowEvent> pollEvents();
    // The user asked to close the window.
    bool shouldClose() const;

private:
    GlfwWindow() = default;
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onCursor(GLFWwindow* w, double x, double y);
    static void onFramebufferSize(GLFWwindow* w, int width, int height);
    static void onIconify(GLFWwindow* w, int iconified);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    // Window coordinates to framebuffer pixels.
    void toPixels(double x, double y, float& px, float& py) const;

    GLFWwindow* window_ = nullptr;
    bool pressed_ = false;
    std::vector<WindowEvent> events_;
};

}  // namespace engine
