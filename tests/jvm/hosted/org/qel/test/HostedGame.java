package org.qel.test;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import org.qel.desktop.DesktopEngine;
import org.qel.desktop.DesktopGame;
import org.qel.desktop.Launcher;
import org.qel.engine.EngineBridge;

/**
 * What the end-to-end tests of libgame.so with a test library share: loading both, a launch on a
 * 720 x 1280 headless surface, frame steps, fingers through the host's touch glue, the engine's
 * and the picture's reports, and the natives that every test library has
 * (tests/jvm/hosted/HostedGameNatives.cpp): the held tile picture's grid and the settings store.
 */
final class HostedGame {
    static final float DT = 1f / 60;
    /** Height of the launched frame in pixels; the design is as tall. */
    static final float HEIGHT = 1280;

    private HostedGame() {}

    /** Loads libgame.so (args[0]) and then the test library (args[1]). */
    static void load(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
    }

    /**
     * Loads the libraries, points the engine at a new temporary writable directory (named from
     * `prefix`) and at the checked-in assets (args[3]) with the built ones (args[2]) searched too,
     * launches on a 720 x 1280 headless surface and steps one frame. A launch that fails is a
     * failed check that ends the test. Answers the writable directory.
     */
    static Path launch(String[] args, String prefix) throws IOException {
        load(args);
        Path writable = Files.createTempDirectory(prefix);
        EngineBridge.setWritablePath(writable.toString());
        EngineBridge.setAssetsPath(args[3]);
        DesktopGame.addAssetsSearchPath(args[2]);
        int[] attrs = EngineBridge.glContextAttrs();
        if (!DesktopEngine.createHeadlessSurface(720, 1280, attrs) || !EngineBridge.surfaceCreated(720, 1280)) {
            Check.isTrue(false, "launch on a headless surface");
            Check.finish();
        }
        steps(1);
        return writable;
    }

    /** Writes a picture file beside the writable directory; answers its path. */
    static Path writePicture(Path writable, String text) throws IOException {
        Path file = writable.getParent().resolve(writable.getFileName() + "-pic.txt");
        Files.write(file, text.getBytes(StandardCharsets.UTF_8));
        return file;
    }

    static void steps(int n) { steps(n, DT); }

    static void steps(int n, float dt) {
        for (int i = 0; i < n; i++) EngineBridge.step(dt);
    }

    // ---- fingers, in design points (bottom-left origin) turned into frame pixels ----

    static float[] at(float x, float y) { return new float[] {x, y}; }

    static void began(int id, float[] p) { EngineBridge.touchesBegan(new int[] {id}, new float[] {p[0]}, new float[] {HEIGHT - p[1]}); }

    static void moved(int id, float[] p) { EngineBridge.touchesMoved(new int[] {id}, new float[] {p[0]}, new float[] {HEIGHT - p[1]}); }

    /** Fingers 1 and 2 moved together. */
    static void moved2(float[] a, float[] b) {
        EngineBridge.touchesMoved(new int[] {1, 2}, new float[] {a[0], b[0]}, new float[] {HEIGHT - a[1], HEIGHT - b[1]});
    }

    static void ended(int id, float[] p) { EngineBridge.touchesEnded(new int[] {id}, new float[] {p[0]}, new float[] {HEIGHT - p[1]}); }

    /** Two fingers about the middle, `from` apart, spread to `to` apart, then both lifted. */
    static void spread(float from, float to) {
        began(1, at(360 - from / 2, 640));
        began(2, at(360 + from / 2, 640));
        moved2(at(360 - to / 2, 640), at(360 + to / 2, 640));
        ended(1, at(360 - to / 2, 640));
        ended(2, at(360 + to / 2, 640));
    }

    /** Finger 0 put down and lifted at once at a point of the frame (pixels, top-left origin). */
    static void touchFrame(float x, float y) {
        int[] id = {0};
        float[] xs = {x}, ys = {y};
        EngineBridge.touchesBegan(id, xs, ys);
        EngineBridge.touchesEnded(id, xs, ys);
    }

    // ---- reports ----

    /** DesktopEngine.engineState() as a map. */
    static Map<String, String> engineState() { return Launcher.parseState(DesktopEngine.engineState()); }

    /** DesktopGame.pictureReport() as a map. */
    static Map<String, String> picture() { return Launcher.parseState(DesktopGame.pictureReport()); }

    // ---- natives of every test library ----

    /** Design position {x, y} of a grid place's tile; empty without a grid. */
    static native float[] tileCentre(int row, int column);

    /** Applied colour of a place: 0 none, n right, -n wrong; -99 without a grid or outside it. */
    static native int applied(int row, int column);

    static native int settingInt(String key, int fallback);

    /** A stored boolean; false when missing. */
    static native boolean settingBool(String key);

    static native float settingFloat(String key, float fallback);

    static native boolean hasSetting(String key);

    static native void setSettingInt(String key, int value);
}
