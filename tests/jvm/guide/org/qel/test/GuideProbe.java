package org.qel.test;

/**
 * Natives of the tutorial scripts' test library (tests/jvm/guide/GuideProbeNatives.cpp), linked
 * against the loaded libgame.so: it reads the held tile picture scene, the tutorial's manager and
 * its overlay.
 */
final class GuideProbe {
    private GuideProbe() {}

    /** Loads libgame.so (args[0]) and then the test library (args[1]). */
    static void load(String[] args) {
        System.load(args[0]);
        System.load(args[1]);
    }

    /** Design position {x, y} of a grid place's tile; empty without a grid. */
    static native float[] tileCentre(int row, int column);

    /** Applied colour of a place: 0 none, n right, -n wrong; -99 without a grid or outside it. */
    static native int applied(int row, int column);

    /**
     * {stepIndex, stepCounter, stepTarget, completed, guideActive, selectedColour, overlay open,
     * closable, scale / fitScale}.
     */
    static native float[] state();

    /** The overlay's hole points {x, y, ...} and last 1 (circles) or 0 (rectangles); empty without it. */
    static native float[] holes();

    /** Centre {x, y} of the overlay's skip button; empty without it. */
    static native float[] skipButton();

    /** Centre {x, y} of the HUD's texture button; empty without it. */
    static native float[] textureButton();

    /** Centre {x, y} of the texture panel's row bound to an item; empty when none is. */
    static native float[] textureRow(int index);

    /** The settings store's "_g_s_y_". */
    static native boolean storedComplete();
}
