package org.qel.desktop;

/**
 * Natives of the desktop host that reach the dot picture: what the dot mode reads of the open
 * picture and of its HUD for its report and its headless run (where the cells and the HUD's
 * controls are on the frame, to tap them), the brush it sets for its fast pattern, and the
 * on-screen replay. A phone's host has none of this. Engine thread only.
 */
public final class DesktopDot {
    private DesktopDot() {}

    /**
     * The open dot picture as "key=value" lines: held, open, pictureId, side, dots, history,
     * selectedColour, eraser, scale, minScale, replaying, folder.
     */
    public static native String pictureReport();

    /**
     * The dot HUD as "key=value" lines: present, shown, swatches, paletteRows, ringColour,
     * eraserMark, texture, dotTexture, textures, lockedTextures, markedTexture, panelY,
     * pictureInHud, leaving.
     */
    public static native String hudReport();

    /**
     * The frame pixels (top-left origin, as touches take them) of a cell's centre: {x, y}, or an
     * empty array outside the grid or off the frame.
     */
    public static native float[] cellPosition(int row, int column);

    /**
     * The frame pixels of the middle of a control: of the dot HUD for form "dot", else of the open
     * pop-up of that name; empty when it is missing, hidden or off the frame.
     */
    public static native float[] controlPosition(String form, String name);

    /** The frame pixels of a colour's swatch (0 to 23), its palette row scrolled into view. */
    public static native float[] swatchPosition(int colour);

    /** The frame pixels of a texture's row (catalogue index 0 to 8), scrolled into view. */
    public static native float[] textureRowPosition(int index);

    /** The colour new dots take (palette index 0 to 23) and the eraser, as the dot HUD sets them. */
    public static native void setBrush(int colour, boolean eraser);

    /** Starts recording the share screen's hook calls for {@link DesktopShare#report()}. */
    public static native void watchShareHooks();

    /** Starts the on-screen replay of the drawing. */
    public static native void replay();
}
