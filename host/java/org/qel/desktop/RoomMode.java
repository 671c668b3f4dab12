package org.qel.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * The room-decoration mode ({@code --room NAME}, e.g. {@code --room living}): nothing in the game
 * creates the room scene, so the host opens one for the named room through {@link DesktopRoom}
 * once the application has launched.
 *
 * <p>In a window the player clicks objects (the offered one shows its highlight) and picks
 * variants in the pop-up; choices are saved in the room's progress file and kept for the next run.
 * Headless the run starts the room afresh (its progress file removed) and decorates it round by
 * round: every offered object gets a tap through the engine's touch glue, then the first row of
 * the pop-up that opens gets one; the room is then built again, as entering it again would, and
 * shows the object offered next. It stops when nothing is offered, writes the room as
 * {@code room-NAME.png} in the output folder (and the first pop-up over it as
 * {@code room-NAME-choosing.png}) and reports the progress file read back.
 */
public final class RoomMode implements Mode {
    /** Rounds beyond the room's object count after which a room that keeps offering is given up. */
    static final int EXTRA_ROUNDS = 2;

    private String room;
    private boolean opened;
    private final List<String> choices = new ArrayList<>();
    private String outcome;
    private String image;
    private String popUpImage;
    private boolean imageWritten;
    private Map<String, String> state = new LinkedHashMap<>();

    @Override public String name() { return "room"; }

    @Override
    public int option(String[] args, int i) {
        if (!"--room".equals(args[i])) return -1;
        room = Launcher.Options.value(args, i + 1, "--room");
        return i + 1;
    }

    @Override public boolean chosen() { return room != null; }

    @Override public String usage() { return "[--room NAME]"; }

    @Override
    public void check(Launcher.Options o) {
        if (room.isEmpty() || room.contains("/") || room.contains("\\") || room.contains("..") || room.indexOf('\0') >= 0)
            throw new IllegalArgumentException("--room takes a room's name, not " + room);
    }

    @Override
    public void open(Launcher.Run run) throws IOException {
        if (!run.window) Files.deleteIfExists(run.writable.resolve("._r_.b." + room));
        opened = DesktopRoom.openRoom(room);
        run.step(1);
        state = report();
        if (!opened) run.note("the room " + room + " did not open");
        else if ("0".equals(state.get("objects"))) run.note("the room " + room + " has no objects (is it among the assets?)");
    }

    @Override
    public void headless(Launcher.Run run, Path output) {
        if (!opened) return;
        int rounds = 0, maxRounds = Launcher.number(state, "objects") + EXTRA_ROUNDS;
        while (outcome == null) {
            float[] offered = DesktopRoom.offeredPoints();
            if (offered == null || offered.length == 0) {
                outcome = rounds == 0 ? "nothing offered" : "decorated in " + rounds + " rounds";
                break;
            }
            if (++rounds > maxRounds) {
                outcome = "stopped after " + maxRounds + " rounds: the room keeps offering objects";
                break;
            }
            for (int i = 0; i + 1 < offered.length; i += 2) {
                Launcher.tap(offered[i], offered[i + 1]);
                run.step(1);
                Map<String, String> s = report();
                float[] rows = DesktopRoom.rowPoints();
                if (rows == null || rows.length == 0) {
                    outcome = "stopped: the tap on an offered object opened no variant to pick";
                    break;
                }
                String object = s.get("popUp"), variant = first(s.get("rows"));
                if (popUpImage == null) {
                    // The first pop-up once it has faded in, over the room with the object's highlight.
                    run.step(20);
                    popUpImage = writeImage(output, "room-" + room + "-choosing.png");
                }
                Launcher.tap(rows[0], rows[1]);
                run.step(1);
                choices.add(object + " -> " + variant);
            }
            // The object offered next shows once the room is built again.
            if (outcome == null && !(opened = DesktopRoom.openRoom(room))) outcome = "the room did not open again";
            run.step(1);
        }
        // Let the bounces settle before the picture.
        run.step(40);
        image = writeImage(output, "room-" + room + ".png");
        imageWritten = !image.startsWith("could not");
    }

    /** Writes the room as a PNG in the folder: its path, or what went wrong. */
    private static String writeImage(Path output, String name) {
        Path folder = output.toAbsolutePath();
        Path file = folder.resolve(name);
        try {
            Files.createDirectories(folder);
            if (DesktopRoom.writeImage(file.toString())) return file.toString();
        } catch (IOException e) {
            // reported below
        }
        return "could not write " + file;
    }

    @Override
    public void finish(Launcher.Run run) { state = report(); }

    @Override
    public Map<String, String> lines() {
        Map<String, String> out = new LinkedHashMap<>();
        if (!"true".equals(state.get("open"))) {
            out.put("room", room + " did not open");
            return out;
        }
        out.put("room", String.format(Locale.ROOT, "%s: %s objects; owned %s; offered %s", room, state.get("objects"),
                orNone(state.get("owned")), orNone(state.get("offered"))));
        out.put("in place", orNone(state.get("shown")));
        if (outcome != null) out.put("decorating", outcome + (choices.isEmpty() ? "" : ": " + String.join(", ", choices)));
        out.put("saved", String.format(Locale.ROOT, "owned %s; offered %s; chosen %s (%s)",
                orNone(state.get("savedOwned")), orNone(state.get("savedOffered")), orNone(state.get("savedChosen")),
                state.get("progressFile")));
        if (popUpImage != null) out.put("choosing", popUpImage);
        if (image != null) out.put("image", image);
        return out;
    }

    @Override
    public boolean ok() { return opened && (image == null || imageWritten); }

    /** The room scene's state ({@link DesktopRoom#roomReport()}). */
    public static Map<String, String> report() { return Launcher.parseState(DesktopRoom.roomReport()); }

    private static String first(String list) {
        if (list == null || list.isEmpty()) return "";
        int comma = list.indexOf(',');
        return comma < 0 ? list : list.substring(0, comma);
    }

    private static String orNone(String list) { return list == null || list.isEmpty() ? "none" : list; }
}
