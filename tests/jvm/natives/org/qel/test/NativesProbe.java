package org.qel.test;

/**
 * Natives of the test library (tests/jvm/natives/NativesProbeNatives.cpp), linked against the
 * loaded libgame.so: it reads and sets the scene globals, game data and settings that the host
 * activity's and the ranking activity's natives act on (the settings store through
 * {@link HostedGame}).
 */
final class NativesProbe {
    private NativesProbe() {}

    static native boolean tileSceneHeld();

    /** The held tile scene is the director's running scene. */
    static native boolean tileSceneRunning();

    /** _gameMainScene, dotScene_ and rankScene are all null. */
    static native boolean nothingHeld();

    static native boolean gameDataHoldsTheTileScene();

    static native boolean rankSceneHeld();

    /** The held ranking scene is the director's running scene. */
    static native boolean rankSceneRunning();

    /** The open pop-ups' names, bottom first, joined by ",". */
    static native String popUps();

    /** Puts a stand-in address into rankScene (never used as a scene). */
    static native void holdStandInRankScene();

    /** The held scene's grid side; -1 without a grid, -2 without a held scene. */
    static native int gridSide();

    static native String saveName();

    static native boolean vibrationEnabled();

    /** {x, y, homeX, homeY} of the picture's layers; empty without a grid. */
    static native float[] layerPosition();

    /** Moves the layers and makes the point their home. */
    static native void moveLayers(float x, float y);

    static native void selectColour(int colour);

    static native int selectedColour();

    static native boolean hasAd();

    /** Stores "_g_s_y_" and starts the tutorial's manager over, as a restart would. */
    static native void storeGuideCompleted(boolean done);

    /** The week key of this week (0) or another (offset). */
    static native String weekKey(int offset);
}
