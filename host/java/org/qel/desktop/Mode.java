package org.qel.desktop;

import java.io.IOException;
import java.nio.file.Path;
import java.util.Map;

/**
 * One thing the desktop host plays. The launcher's driver owns the surface, the frame steps, the
 * touches and the report; a mode opens its scene through the natives once the application has
 * launched, plays it headless or leaves the window to the player, and says what it did in the
 * report. The tile picture ({@link TileMode}) is the default; every other mode is chosen by an
 * option of its own ({@code --dot 40}, ...) and lives in a class of its own, listed once in
 * {@link Launcher#modes()}.
 */
public interface Mode {
    /** The mode's name in the report ("tile", "dot", ...). */
    String name();

    /**
     * Reads the option at {@code args[i]} if it is this mode's and returns the index of its last
     * argument (i for a flag, i + 1 for an option with a value), or -1 when it is not this mode's.
     * An option that selects the mode makes {@link #chosen()} true.
     */
    int option(String[] args, int i);

    /** True once an option selected this mode. The default mode answers false. */
    boolean chosen();

    /** Checks the options once all are read; throws IllegalArgumentException with a message. */
    default void check(Launcher.Options o) {}

    /** The usage words of the mode's options, for the usage line ("[--dot N]"). */
    default String usage() { return ""; }

    /** Checks and resolves what the mode will open (files, folders) before the surface is made. */
    default void prepare(Launcher.Run run) throws IOException {}

    /** Opens what the mode plays, after the application launched and before any frame. */
    void open(Launcher.Run run) throws IOException;

    /** Plays headless: the scripted run, its images in {@code output} and its report. */
    void headless(Launcher.Run run, Path output);

    /** Called after every frame the window steps, for a mode that follows what the player does. */
    default void frame(Launcher.Run run) {}

    /** A key the window's user pressed (GLFW key code), once per press. */
    default void key(Launcher.Run run, int key) {}

    /** Fills the report's lines at the end of the run (both headless and in a window). */
    default void finish(Launcher.Run run) {}

    /** The mode's own report lines, in order, printed after the engine's. */
    default Map<String, String> lines() { return Map.of(); }

    /** False when the mode failed (what it opened did not open, a file could not be written). */
    default boolean ok() { return true; }
}
