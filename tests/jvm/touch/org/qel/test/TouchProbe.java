package org.qel.test;

/**
 * Natives of the touch scripts' test library (tests/jvm/touch/TouchProbeNatives.cpp), linked
 * against the loaded libgame.so: it reads the held tile picture scene's grid, view and progress.
 */
final class TouchProbe {
    private TouchProbe() {}

    /**
     * {scale, fitScale, maxScale, x, y, homeX, homeY, numberOpacity, numbers shown, layers
     * together}; empty without a grid.
     */
    static native float[] view();

    /** The number layer's opacity at scale v with the given zoom range; -1 when it is hidden. */
    static native int numberFade(float maxScale, float fitScale, float v);

    /** The colouring state as text, to compare two moments. */
    static native String state();

    static native int errorCount();

    static native int historySize();

    /** Colours one place as a tap with the colour would, without a touch. */
    static native void paint(int colour, int row, int column);
}
