package org.qel.desktop;

/**
 * Natives of the desktop host that reach the game: the asset folder the build makes beside the
 * checked-in assets, what the launcher reads of the open tile picture (its report and the screen
 * positions of the tiles it taps when it colours the picture headless), and the off-screen frame
 * buffer the launcher binds around each {@code HostActivity.drawFrame} call to keep the timelapse
 * frames as PNG files (a phone's host binds its video encoder's surface instead). A phone's host
 * has none of this. Engine thread only.
 */
public final class DesktopGame {
    private DesktopGame() {}

    /** Adds a folder searched for assets before the assets directory (after earlier ones). */
    public static native void addAssetsSearchPath(String dir);

    /**
     * The open tile picture as "key=value" lines: held, open, saveName, width, height, gridSide,
     * tiles, colours, coloured, wrong, progress, complete, selectedColour.
     */
    public static native String pictureReport();

    /**
     * Frame pixels (top-left origin, as touches take them) of the open tiles of a colour (every
     * colour for 0) that lie inside the frame: x0, y0, x1, y1, ... in row-major order.
     */
    public static native float[] openTiles(int colour);

    /**
     * Makes current an off-screen frame buffer of width x height pixels (made on the first call,
     * kept for the next), with the viewport over all of it. False when GL cannot make it.
     */
    public static native boolean bindVideoFrame(int width, int height);

    /**
     * Puts back the frame buffer and viewport of before {@link #bindVideoFrame} and, when a path
     * is given, writes what was drawn as an upright PNG there. True when the file was written.
     */
    public static native boolean writeVideoFrame(String path);

    /** Frees the off-screen frame buffer. */
    public static native void releaseVideoFrame();
}
