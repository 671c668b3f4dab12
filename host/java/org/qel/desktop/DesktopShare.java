package org.qel.desktop;

/**
 * Natives of the desktop host for the tile share screen ({@link TileShare}): its entry point
 * ({@code GameMainScene::creatShareFormHandleUI}, which the phone's host reaches through code of
 * its own) for the held tile picture with its stored drawing time and score, and what the
 * launcher reads of the screen for its report. A phone's host has none of this. Engine thread
 * only.
 */
public final class DesktopShare {
    private DesktopShare() {}

    /**
     * Shows the share screen over the held tile picture and starts recording the share hooks it
     * calls; false when no tile picture is open or no share screen opened.
     */
    public static native boolean open();

    /**
     * The share screen as "key=value" lines: open, popUp, saveName, score, time, gold,
     * doublingOffered, watermark, popUps, goldPopUp, goldPopUpCaption, goldTotal, hooks, dot (the
     * dot picture's screen), picture (it holds the dot picture).
     */
    public static native String report();
}
