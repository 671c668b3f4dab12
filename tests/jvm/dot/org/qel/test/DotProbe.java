package org.qel.test;

/**
 * Natives of the test library (tests/jvm/dot/DotProbeNatives.cpp), linked against the loaded
 * libgame.so: it reads the held dot picture's cells, history and view.
 */
final class DotProbe {
    private DotProbe() {}

    /** The palette index of a cell's dot, -1 for none, -2 without a picture or outside it. */
    static native int cell(int row, int column);

    /** {scale, minScale, x, y} of the picture's holder; empty without a picture. */
    static native float[] view();

    /** The drawing history as cell indices. */
    static native int[] history();
}
