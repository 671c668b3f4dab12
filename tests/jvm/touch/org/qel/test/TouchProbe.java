package org.qel.test;

/**
 * Natives of the touch scripts' test library (tests/jvm/touch/TouchProbeNatives.cpp), linked
 * against the loaded libgame.so: it reads the held tile picture scene's grid, view and progress.
 */
final class TouchProbe {
    private TouchProbe() {}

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
