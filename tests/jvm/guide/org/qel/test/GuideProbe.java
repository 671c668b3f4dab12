package org.qel.test;

/**
 * Natives of the tutorial scripts' test library (tests/jvm/guide/GuideProbeNatives.cpp), linked
 * against the loaded libgame.so: it reads the tutorial's manager and its overlay. The held tile
 * picture's grid is read through {@link HostedGame}.
 */
final class GuideProbe {
    private GuideProbe() {}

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
