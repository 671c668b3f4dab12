package org.qel.test;

/**
 * Natives of the test library (tests/jvm/hud/HudProbeNatives.cpp), linked against the loaded
 * libgame.so: where the colouring HUD's controls are on the screen, its labels, and the booster
 * state of the game data and the tile scene. The settings are read through {@link HostedGame}.
 */
final class HudProbe {
    private HudProbe() {}

    /** Frame pixels {x, y} of the middle of a control of form "game" or of an open pop-up; empty when hidden or missing. */
    static native float[] controlAt(String form, String name);

    /** Frame pixels {x, y} of a colour's block in the palette bar; empty when there is none. */
    static native float[] blockAt(int colour);

    /** The text of a HUD label ("or10", "or11", "or37"). */
    static native String labelText(String name);

    /** {wand armed, bomb armed, running, wands, bombs, uses in this picture, HUD's selected colour}. */
    static native int[] boosterState();

    static native boolean popUpOpen(String name);

    static native boolean completionShown();

    /** The picture counts as opened from the find mission under the picture key, with that progress. */
    static native void openedFromFind(String key, float progress);

    static native boolean fromFind();
}
