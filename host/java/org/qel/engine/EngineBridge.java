package org.qel.engine;

import org.qel.host.HostRecorder;

/**
 * The engine's glue to the host's GL view. The view calls these natives on the engine thread (the
 * thread that owns the GL context): the surface's life, one frame step per frame with its delta,
 * the touches, and the application going to the background and coming back. The directories and
 * the language may be set from any thread, before the surface exists.
 *
 * <p>The engine calls back into {@link #vibrate(float)}.
 */
public final class EngineBridge {
    private EngineBridge() {}

    /** The application's GL context attributes: {red, green, blue, alpha, depth, stencil} bits. */
    public static native int[] glContextAttrs();

    /**
     * The GL surface exists, {@code width} x {@code height} pixels. The first time (and after the
     * engine was shut down) the application launches. Answers whether the engine has a view now.
     */
    public static native boolean surfaceCreated(int width, int height);

    public static native void surfaceChanged(int width, int height);

    /** The surface is going away; nothing is drawn until the next {@link #surfaceCreated}. */
    public static native void surfaceDestroyed();

    /** One frame of {@code dt} seconds: queued work, updates, actions, timers, then drawing. */
    public static native void step(float dt);

    /** Touches in frame pixels, top-left origin: one id and one position per finger. */
    public static native void touchesBegan(int[] ids, float[] xs, float[] ys);

    public static native void touchesMoved(int[] ids, float[] xs, float[] ys);

    public static native void touchesEnded(int[] ids, float[] xs, float[] ys);

    public static native void touchesCancelled(int[] ids, float[] xs, float[] ys);

    public static native void enterBackground();

    public static native void enterForeground();

    /** The device language, an ISO 639-1 code such as "en" or "pt-BR". */
    public static native void setLanguage(String code);

    /** Where the game keeps saves, caches and settings. */
    public static native void setWritablePath(String dir);

    /** Where the application's assets are. */
    public static native void setAssetsPath(String dir);

    /** Called by the engine: vibrate for {@code seconds}. The desktop records the request. */
    public static void vibrate(float seconds) {
        HostRecorder.record("EngineBridge", "vibrate", seconds);
    }
}
