#pragma once
// The application object: what the engine asks for before the GL surface exists (context
// attributes), what runs once it exists (the launch) and when the application goes to the
// background and comes back. The launch opens no scene; the host opens the first one through a
// native method.
#include "engine/core/Application.h"

class AppDelegate : private engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    // Sets up the view (made if none exists, named "dorvanel"), no statistics overlay, a white
    // clear colour, 60 frames per second, the design resolution 720 x 1280, the framework's global
    // configuration and its reading of enciphered assets, and a content scale factor of 1.
    // Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses the running scene (if any).
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes the running scene (if any).
    void applicationWillEnterForeground() override;
    // RGBA 8/8/8/8, depth 24, stencil 8.
    void initGLContextAttrs() override;
};

// The application holder: makes a new application object, keeps it, and destroys the one kept
// before (after the new one exists). The kept object lives until process exit. Returns the new
// object; engine::Application::getInstance() answers it from then on.
AppDelegate* installApplication();
