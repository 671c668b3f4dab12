package org.qel.desktop;

/**
 * Natives of the desktop host: the surface the engine draws into (a headless EGL pbuffer or a
 * window with a GL ES 2.0 context) and what the host reads back for its report. On a phone the
 * host's GL view owns the surface, so none of this exists there. Engine thread only: the thread
 * that made the surface steps the frames.
 */
public final class DesktopEngine {
    private DesktopEngine() {}

    /** Window event kinds, as {@link #pollWindow()} reports them. */
    public static final int PRESS = 0, DRAG = 1, RELEASE = 2, RESIZE = 3, ICONIFY = 4, RESTORE = 5, KEY = 6;

    /** An off-screen surface of width x height pixels; current on this thread. False without EGL. */
    public static native boolean createHeadlessSurface(int width, int height, int[] contextAttrs);

    /** A window whose framebuffer is about width x height pixels. False without a display. */
    public static native boolean createWindowSurface(int width, int height, String title, int[] contextAttrs);

    /** The surface's size in pixels: {width, height} ({0, 0} without one). */
    public static native int[] surfaceSize();

    /** Gives the headless surface a new size and tells the engine; false for a window. */
    public static native boolean resizeSurface(int width, int height);

    public static native void destroySurface();

    /**
     * Steps the engine {@code frames} times by {@code dt} seconds without drawing: the game runs as
     * in {@code EngineBridge.step}, but no frame is drawn or shown.
     */
    public static native void stepUndrawn(float dt, int frames);

    /**
     * The window's events since the last call, four floats each: kind, x, y, modifier (1 when Ctrl
     * or Shift was held at a press). Positions are frame pixels from the top left; a resize gives
     * the new framebuffer size as x and y, a key press its GLFW key code as x. Empty without a
     * window.
     */
    public static native float[] pollWindow();

    /** The user closed the window. */
    public static native boolean windowShouldClose();

    /** The pixel at (x, y) from the top left of the last frame drawn, as 0xAARRGGBB. */
    public static native int readPixel(int x, int y);

    /** Writes the last frame drawn as an upright PNG file at the path; false when it cannot. */
    public static native boolean writeScreen(String path);

    /**
     * The engine's state as "key=value" lines: view, frame, design, policy, surface, animating,
     * interval, clear, stats, contentScale, frames, scene, scenePaused, queued, writable.
     */
    public static native String engineState();
}
