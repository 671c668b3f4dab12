package org.qel.desktop;

/**
 * Natives of the desktop host for editor-made particle effects ({@link EffectMode}): an effect file
 * loaded into the effect data manager, one of its groups played in a scene of its own, and what
 * the launcher reports of it. A phone's host plays no effect. Engine thread only.
 */
public final class DesktopEffect {
    private DesktopEffect() {}

    /**
     * Empties the effect data and reads the effect file at the path into it; false when it holds
     * no group (missing, empty or damaged before its first group).
     */
    public static native boolean load(String file);

    /** The names of the loaded groups, in the effect data's order. */
    public static native String[] groups();

    /** Plays the group in a new scene that replaces the running one; false when there is none. */
    public static native boolean play(String group);

    /**
     * The group played as "key=value" lines: group, systems (every extended particle system in
     * the scene, nested ones included), live (their live particles), mostLive (the most seen by a
     * report), drawCalls (of the effect in the last frame drawn, the dark backdrop's left out), finished and running (the group's emitters by
     * name path; "(removed)" after one that left the tree), events (handler type:count).
     */
    public static native String report();
}
