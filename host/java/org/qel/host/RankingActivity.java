package org.qel.host;

/**
 * The activity that shows the leaderboard. Its natives open the ranking scene and read the
 * player's ranks and scores; the host calls them on the engine thread.
 */
public final class RankingActivity {
    static final String NAME = "RankingActivity";

    private RankingActivity() {}

    // ---- natives ----

    /** Opens the ranking scene. */
    public static native void initTileMap();

    /** Adds a carried-over score once per installation. */
    public static native void fristScore(int score);

    public static native int weekRank();

    public static native int worldRank();

    public static native int friendRank();

    public static native int weekScore();

    public static native int worldScore();

    // ---- called by the library ----

    /** "()V": the player leaves the leaderboard. */
    public static void onBack() {
        HostRecorder.record(NAME, "onBack");
    }
}
