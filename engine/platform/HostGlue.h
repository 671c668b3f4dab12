#pragma once
// What the host's engine view reports to the engine, as plain C++: the JNI natives of the
// host's org.qel.engine.EngineBridge class (JniGlue.cpp) only convert their arguments and call
// these. Everything here runs on the engine thread (the thread that owns the GL context and steps
// the frames), except the directory and language settings, which any thread may make.
//
// A host's life, in order:
//
//   HostGlue::setWritablePath(dir); HostGlue::setAssetsPath(dir); HostGlue::setLanguage("en");
//   GLContextAttrs attrs = HostGlue::contextAttributes();   // before it makes its surface
//   HostGlue::surfaceCreated(w, h);                          // the application launches
//   every frame: HostGlue::step(dt); touches as they come
//   HostGlue::enterBackground(); ... HostGlue::enterForeground();
//
// Each call that can run game code (surfaceCreated, the touches, the background and foreground
// handlers, step) is a HostCall: a shut-down the host asks for from a callback made during it
// takes effect when it returns.
//
// The surface: a host that draws into a GL context it made itself (the phone's GL view) just calls
// surfaceCreated with the size; the engine then draws into whatever context is current and the
// host presents the frame. A host that lets the engine make the surface (the desktop's EGL pbuffer
// or window) announces it with GLView::setCurrentSurface before surfaceCreated.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/GLView.h"

namespace engine {

class HostGlue {
public:
    // The application's GL context attributes (it is asked first). Default attributes without an
    // application.
    static GLContextAttrs contextAttributes();

    // The surface exists, `width` x `height` pixels. Launches the application when the engine has
    // no GL view (the first surface, or the first after the engine was shut down); otherwise the
    // view takes the surface and its size and the game carries on. Needs an application object;
    // sizes below 1 pixel are refused. Returns whether the engine has a view afterwards.
    static bool surfaceCreated(int width, int height);
    // The surface's size changed.
    static void surfaceChanged(int width, int height);
    // Forgets the surface (it is going away); the view keeps its state and draws nothing until
    // the next surfaceCreated.
    static void surfaceDestroyed();

    // One frame of `dt` seconds (a negative or non-finite delta counts as 0, one over
    // Director::kMaxFrameStep as that).
    static void step(float dt);

    // Touches in frame pixels, top-left origin, one id and position per finger. Extra ids or
    // positions beyond the shorter list are ignored.
    static void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& points);
    static void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& points);
    static void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& points);
    static void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& points);

    // The application goes to the background and comes back (its handlers; nothing without an
    // application).
    static void enterBackground();
    static void enterForeground();

    // The device language code, the writable directory and the assets directory (any thread). An
    // empty writable directory (a null Java string) is refused: nothing is written until a real
    // one is set. Setting the writable directory also removes the temporary files that writes
    // killed midway left there (FileUtils::removeStaleWriteTemporaries).
    static void setLanguage(const std::string& code);
    static void setWritablePath(const std::string& dir);
    static void setAssetsPath(const std::string& dir);
};

}  // namespace engine
