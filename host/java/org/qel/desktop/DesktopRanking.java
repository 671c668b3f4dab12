package org.qel.desktop;

/**
 * Natives of the desktop host for the ranking scene: what the ranking mode reads of it (the open
 * forms, the boards and their rows) and where its controls are, so that the headless run can tap
 * them as a finger would. A phone's host has none of this. Engine thread only.
 */
public final class DesktopRanking {
    private DesktopRanking() {}

    /**
     * The ranking scene as "key=value" lines: scene, popups, me, page, loading, and per page p
     * (0 friends, 1 this week, 2 all time) board&lt;p&gt; (entries, -1 before any arrived),
     * board&lt;p&gt;.own ("rank|score"), board&lt;p&gt;.top ("rank|name|score") and
     * board&lt;p&gt;.row&lt;i&gt; ("rank|name|score|own").
     */
    public static native String report();

    /** Frame pixels {x, y} (top-left origin) of the centre of a control of an open pop-up; empty when none. */
    public static native float[] controlCentre(String form, String control);

    /**
     * Opens the leaderboard form over the ranking scene as a welcome from the leaderboard server
     * would (the login form closes): the desktop's way to show the boards without a server, where
     * each board shows the player alone. False without a ranking scene.
     */
    public static native boolean openBoards();
}
