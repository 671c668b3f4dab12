package org.qel.desktop;

/**
 * Natives of the desktop host for the leaderboard: the server the game's leaderboard client talks
 * to. The launcher sets it from {@code --leaderboard URL} before the application launches (and
 * clears it without the option, so an earlier run's server does not linger in the settings
 * store). A phone's host has none of this: there the server comes from the remote configuration.
 * Engine thread only.
 */
public final class DesktopLeaderboard {
    private DesktopLeaderboard() {}

    /** Points the leaderboard at a server (an http:// or https:// origin); null or "" for none. */
    public static native void setServer(String url);

    /** The server the leaderboard uses now: the one set here, else the remote configuration's; "" for none. */
    public static native String server();
}
