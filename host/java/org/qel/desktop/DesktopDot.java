package org.qel.desktop;

/**
 * Natives of the desktop host that reach the dot picture: what the dot mode reads of the open
 * picture for its report and its headless drawing, the brush it sets in place of the dot HUD's
 * swatches and eraser, and the on-screen replay. A phone's host has none of this. Engine thread
 * only.
 */
public final class DesktopDot {
    private DesktopDot() {}

    /**
     * The open dot picture as "key=value" lines: held, open, pictureId, side, dots, history,
     * selectedColour, eraser, scale, minScale, replaying, folder.
     */
    public static native String pictureReport();

    /**
     * The frame pixels (top-left origin, as touches take them) of a cell's centre: {x, y}, or an
     * empty array outside the grid or off the frame.
     */
    public static native float[] cellPosition(int row, int column);

    /** The colour new dots take (palette index 0 to 23) and the eraser, as the dot HUD sets them. */
    public static native void setBrush(int colour, boolean eraser);

    /** Starts the on-screen replay of the drawing. */
    public static native void replay();
}
