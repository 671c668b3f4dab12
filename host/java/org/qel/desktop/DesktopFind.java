package org.qel.desktop;

/**
 * Natives of the desktop host for the find mission ({@link FindMode}): its entry point
 * ({@code FindExternInterface::enterLumenViewInit}, which the phone's host reaches through code of
 * its own), what the launcher reads of the mission for its report and its scripted run, a fresh
 * start of a mission, and the wall clock, which the scripted run moves with the frames it steps
 * so that the time away from the mission follows the game's time. A phone's host has none of
 * this. Engine thread only.
 */
public final class DesktopFind {
    private DesktopFind() {}

    /** Opens the mission in place of the running scene; false when nothing opened. */
    public static native boolean enter(String folder, String[] pictures, String[] targets, String[] texts,
                                       String hours, boolean skipIntro);

    /**
     * The mission as "key=value" lines: open, view (intro, shuffle, main, none), popUps,
     * resultText, clockText, clockRunning, countDown, lastTick, found, allTimeScore, weekScore,
     * cards (back, NN%, face or empty per card), targets (found or open), and the hand-over
     * record: fromFind, finished, progress, pictureKey.
     */
    public static native String report();

    /**
     * Frame pixels (top-left origin, as touches take them) of the middle of the first touchable
     * control named (layout, name) in the open pop-ups (top first) and the current main form, as
     * {x, y}; null when there is none.
     */
    public static native float[] controlAt(String layout, String name);

    /**
     * Forgets what earlier runs left of a mission: its countdown, found count, intro flag and
     * reward guard, and its pictures' progress, tile progress files and finished images.
     */
    public static native void startAfresh(String[] pictures, String missionName);

    /** Sets the wall clock (seconds since the epoch) until it is released. */
    public static native void setClock(double seconds);

    /** Moves the set wall clock on. */
    public static native void advanceClock(double seconds);

    /** The wall clock follows the system's clock again. */
    public static native void releaseClock();
}
