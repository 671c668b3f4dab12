package org.qel.desktop;

/**
 * Natives of the desktop host's room mode ({@link RoomMode}): nothing in the game creates the room
 * scene, so the host opens one, reads its state for the report, asks where taps reach the offered
 * objects and the rows of the pop-up "room", and writes an image of the room. A phone's host has
 * none of this. Engine thread only.
 */
public final class DesktopRoom {
    private DesktopRoom() {}

    /**
     * Opens the room in a fresh room scene, the running scene from the next frame step. False when
     * the name is refused (it must be a plain file name).
     */
    public static native boolean openRoom(String room);

    /**
     * The running room scene as "key=value" lines: open, room, objects, owned, offered, hidden,
     * shown (object:variant), popUp, rows, savedOwned, savedOffered, savedChosen, progressFile.
     */
    public static native String roomReport();

    /** Frame pixels (top-left origin) where a tap reaches each offered object: x0, y0, x1, y1, ... */
    public static native float[] offeredPoints();

    /** Frame pixels of the centre of each row of the open pop-up "room", in list order. */
    public static native float[] rowPoints();

    /** Writes the room (pop-ups included) at its design size as a PNG. True when written. */
    public static native boolean writeImage(String path);
}
