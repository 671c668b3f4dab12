package org.qel.host;

/**
 * The activity that shows a picture. Its natives open a tile or dot picture and act on it; the
 * host calls them on the engine thread. The static methods are what the library calls; on the
 * desktop they record the call.
 */
public final class HostActivity {
    static final String NAME = "HostActivity";

    private HostActivity() {}

    // ---- natives ----

    /** Opens a tile picture; the floating-point arguments have no lasting effect. */
    public static native void initTileMap(String pictureFile, String saveName, boolean deleteSave, float x, float y,
                                          float maxScale, float limitA, float limitB, float panFactor);

    /** Opens a dot picture; answers the picture id used (a new one for 0). */
    public static native int initDotMap(int pictureId, int gridSize);

    public static native void receiveGifts(int wands, int bombs);

    public static native void setVibrate(boolean enabled);

    public static native void setClickColor();

    /** Writes a 512 x 512 PNG of the picture; {@link #onPictureComplete} reports the path. */
    public static native void capture(String path);

    public static native void saveToXML();

    public static native void readFormXML();

    public static native void destroyDirector();

    public static native void clearScene();

    public static native void setHasAd(boolean hasAd);

    public static native boolean isGuideComplete();

    public static native void startGuide();

    /** Draws one timelapse frame into the current frame buffer; true when the video is complete. */
    public static native boolean drawFrame();

    // ---- called by the library ----

    /** "(Ljava/lang/String;)V": a capture was written. */
    public static void onPictureComplete(String path) {
        HostRecorder.record(NAME, "onPictureComplete", path);
    }

    /** "(IZFII)V": progress after a colouring step. */
    public static void getData(int colour, boolean colourDone, float progress, int wrong, int doneTiles) {
        HostRecorder.record(NAME, "getData", colour, colourDone, progress, wrong, doneTiles);
    }

    /** "()V": the player leaves the picture. */
    public static void onBack() {
        HostRecorder.record(NAME, "onBack");
    }

    /** "()V": completion panel, download. */
    public static void onDownload() {
        HostRecorder.record(NAME, "onDownload");
    }

    /** "()V": completion panel, share. */
    public static void onShare() {
        HostRecorder.record(NAME, "onShare");
    }

    /** "()V": the picture was restarted. */
    public static void onRestartGame() {
        HostRecorder.record(NAME, "onRestartGame");
    }
}
