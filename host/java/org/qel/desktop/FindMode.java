package org.qel.desktop;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Properties;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The find mission ({@code --find}): the bundled mission (find/garden/mission.properties of the
 * assets) entered through {@code FindExternInterface::enterLumenViewInit}, as a phone's host
 * would. The host plays the part the phone's host plays around the mission: when a card is tapped
 * (the hand-over record says a picture was opened from the mission) it opens that picture's tile
 * picture through {@code initTileMap} under the picture key as save name; when the colouring
 * HUD's back button hands the picture back, it writes the finished picture's image into the find
 * picture folder (through {@code capture}) and enters the mission again.
 *
 * <p>In a window the mission keeps its state and is played with the mouse. Headless it starts
 * the mission afresh and plays it through: the intro's start button, the shuffle, the start
 * pop-up, then five visits (a target finished, a picture that is no target half coloured and then
 * finished, the other two targets), each through a card tap, taps on the tile picture's tiles and
 * the HUD's back button, confirming each result until the mission is complete. The wall clock
 * moves with the frames the run steps, so the time away from the mission is the game time spent
 * colouring. The screens are PNG files in the output folder (find-intro.png, find-start.png,
 * find-visit-1.png, ...), and the report says what each visit came to.
 */
public final class FindMode implements Mode {
    /** The bundled mission, under the assets directory. */
    static final String MISSION = "find/garden/mission.properties";
    /** Taps made between two frame steps while colouring. */
    static final int TAPS_PER_FRAME = 64;
    /** The shuffle takes 7.5 s; eight seconds of frames see it end. */
    static final int SHUFFLE_FRAMES = 8 * 60;
    /** Frames a capture is waited for before the host goes back to the mission without it. */
    static final int CAPTURE_FRAMES = 30;
    /** The scripted player looks at the cards for a second before a tap ... */
    static final int LOOK_FRAMES = 60;
    /** ... and at a coloured picture for three before going back: the mission's clock runs on. */
    static final int ADMIRE_FRAMES = 180;

    /** A mission as a host hands it to the entry point. */
    static final class Mission {
        String folder;
        String[] pictures;
        String[] targets;
        String[] texts;
        String hours;

        static Mission read(Path file) throws IOException {
            Properties p = new Properties();
            try (InputStream in = Files.newInputStream(file)) {
                p.load(in);
            } catch (IllegalArgumentException e) {
                // A malformed unicode escape: as unreadable as any other broken file.
                throw new IOException(file + ": " + e.getMessage(), e);
            }
            Mission m = new Mission();
            m.folder = p.getProperty("folder", "");
            m.pictures = list(p.getProperty("pictures", ""));
            m.targets = list(p.getProperty("targets", ""));
            m.texts = new String[] {p.getProperty("intro", ""), p.getProperty("title", ""), p.getProperty("name", "")};
            m.hours = p.getProperty("hours", "");
            if (m.pictures.length != 9 || m.targets.length != 3 || m.texts[2].isEmpty())
                throw new IOException(file + ": a mission needs nine pictures, three targets and a name");
            return m;
        }

        private static String[] list(String text) {
            return Arrays.stream(text.split(",")).map(String::trim).filter(s -> !s.isEmpty()).toArray(String[]::new);
        }

        String name() { return texts[2]; }

        boolean isTarget(String key) { return Arrays.asList(targets).contains(key); }

        int card(String key) { return Arrays.asList(pictures).indexOf(key); }
    }

    /** Where the host is in a visit. */
    private enum Stage { MISSION, PICTURE, CAPTURE }

    private boolean chosen;
    private boolean window;
    private Mission mission;
    private Stage stage = Stage.MISSION;
    private String openKey;
    private int capturesBefore;
    private int captureFrames;
    private boolean opened;
    private boolean complete;
    private Path output;
    private String lastCards;
    private final List<String> screens = new ArrayList<>();
    private final Map<String, String> lines = new LinkedHashMap<>();

    @Override public String name() { return "find"; }

    @Override
    public int option(String[] args, int i) {
        if (!"--find".equals(args[i])) return -1;
        chosen = true;
        return i;
    }

    @Override public boolean chosen() { return chosen; }

    @Override public String usage() { return "[--find]"; }

    @Override
    public void prepare(Launcher.Run run) throws IOException {
        Path file = run.assets.resolve(MISSION);
        if (!Files.isRegularFile(file)) throw new IOException("no find mission at " + file);
        mission = Mission.read(file);
    }

    @Override
    public void open(Launcher.Run run) {
        window = run.window;
        if (!window) {
            // A scripted run starts from nothing, on a clock that moves with its frames.
            DesktopFind.startAfresh(mission.pictures, mission.name());
            DesktopFind.setClock(Math.floor(System.currentTimeMillis() / 1000.0));
        }
        lines.put("mission", String.format(Locale.ROOT, "\"%s\" (%s): %d pictures in %s, targets %s, %s hours",
                mission.name(), mission.texts[1], mission.pictures.length, mission.folder,
                String.join(", ", mission.targets), mission.hours));
        opened = enter();
        if (!opened) {
            run.note("the find mission did not open");
            return;
        }
        run.step(1);
        lines.put("entry", "view " + report().get("view"));
    }

    @Override
    public void frame(Launcher.Run run) { follow(run); }

    @Override
    public void headless(Launcher.Run run, Path out) {
        if (!opened) return;
        output = out.toAbsolutePath();
        try {
            Files.createDirectories(output);
        } catch (IOException e) {
            run.note("no output folder " + output + ": " + e.getMessage());
            output = null;
        }
        step(run, 2);
        Map<String, String> m = report();
        lines.put("intro", "view " + m.get("view") + ", the three targets flipping over");
        screen("find-intro.png");
        if (!tap("findscene", "bt1")) {
            lines.put("outcome", "stopped: the intro has no start button to tap");
            return;
        }
        step(run, SHUFFLE_FRAMES);
        m = report();
        lines.put("shuffle", String.format("ended in the %s view with %s open, clock %s %s", m.get("view"),
                m.get("popUps").isEmpty() ? "no pop-up" : m.get("popUps"), m.get("clockText"),
                "true".equals(m.get("clockRunning")) ? "running" : "stopped"));
        screen("find-start.png");
        if (!tap("find_tapgo", "or4")) {
            lines.put("outcome", "stopped: no start button on find_tapgo");
            return;
        }
        step(run, 61);
        m = report();
        lines.put("clock", "started; " + m.get("clockText") + " one second later");

        String other = null;
        for (String key : mission.pictures) {
            if (!mission.isTarget(key)) {
                other = key;
                break;
            }
        }
        Object[][] plan = {
            {mission.targets[0], 1.0}, {other, 0.5}, {other, 1.0}, {mission.targets[1], 1.0}, {mission.targets[2], 1.0},
        };
        int visit = 0;
        for (Object[] step : plan) {
            if (!visit(run, ++visit, (String) step[0], (Double) step[1])) break;
        }
        if (lastCards != null) lines.put("cards", lastCards + " (the main view last shown)");
        if (!lines.containsKey("outcome"))
            lines.put("outcome", complete ? "mission complete" : "stopped before the mission was complete");
        if (output != null) lines.put("images", screens.size() + " PNG files in " + output);
    }

    @Override
    public void finish(Launcher.Run run) {
        if (!window) DesktopFind.releaseClock();
        Map<String, String> m = report();
        lines.put("score", "all-time " + m.get("allTimeScore") + ", this week " + m.get("weekScore")
                + ", targets found " + m.get("found"));
    }

    @Override public Map<String, String> lines() { return lines; }

    @Override public boolean ok() { return opened && (window || complete); }

    // ---- one visit -------------------------------------------------------------------------------

    /**
     * Taps the picture's card, colours the share of its tiles through the tile picture, hands it
     * back and says what the mission showed on the way back; confirms a result pop-up. False when
     * the run cannot go on.
     */
    private boolean visit(Launcher.Run run, int n, String key, double share) {
        String label = "visit " + n;
        String what = String.format(Locale.ROOT, "%s (%s), %.0f %% coloured: ", key,
                mission.isTarget(key) ? "a target" : "no target", 100 * share);
        step(run, LOOK_FRAMES);
        if (!tap("findscene", "or" + (38 + mission.card(key)))) {
            lines.put(label, what + "no card to tap");
            return false;
        }
        step(run, 1);
        follow(run);
        if (stage != Stage.PICTURE) {
            lines.put(label, what + "the card tap handed nothing over");
            return false;
        }
        step(run, 1);
        int taps = colour(run, share);
        step(run, ADMIRE_FRAMES);
        Map<String, String> picture = Launcher.parseState(DesktopGame.pictureReport());
        if (!tap("game", "bt1")) {
            lines.put(label, what + "the colouring HUD has no back button");
            return false;
        }
        for (int i = 0; i < CAPTURE_FRAMES + 5 && stage != Stage.MISSION; i++) {
            step(run, 1);
            follow(run);
        }
        step(run, 1);
        Map<String, String> m = report();
        what += String.format(Locale.ROOT, "%d taps, %s of %s tiles; ", taps, picture.get("coloured"), picture.get("tiles"));
        screen("find-visit-" + n + ".png");
        if (!m.get("popUps").contains("findfinish")) {
            int card = mission.card(key);
            String[] cards = m.get("cards").split(",", -1);
            lines.put(label, what + "the card shows " + (card < cards.length ? cards[card] : "?") + ", clock "
                    + m.get("clockText"));
            lastCards = m.get("cards");
            return true;
        }
        String result = "\"" + m.get("resultText") + "\"";
        int before = Integer.parseInt(m.get("allTimeScore"));
        tap("findfinish", "or13");
        step(run, 1);
        Map<String, String> after = report();
        if (after.get("popUps").contains("findfinish")) {
            complete = true;
            // A second tap on the confirmed button grants nothing more.
            tap("findfinish", "or13");
            step(run, 1);
            int now = Integer.parseInt(report().get("allTimeScore"));
            lines.put(label, what + "mission complete, " + result);
            lines.put("reward", String.format(Locale.ROOT, "+%d all-time (%d -> %d); the nine progress files removed",
                    now - before, before, now));
            return false;
        }
        lines.put(label, what + (mission.isTarget(key) ? "found, " : "a miss, ") + result + "; confirmed, clock "
                + after.get("clockText"));
        lastCards = after.get("cards");
        return true;
    }

    /** Colours the open tile picture by taps until at least the share of its tiles is coloured. */
    private static int colour(Launcher.Run run, double share) {
        Map<String, String> p = Launcher.parseState(DesktopGame.pictureReport());
        int goal = (int) Math.ceil(share * Launcher.number(p, "tiles"));
        int taps = 0;
        for (int round = 0; round < 64 && Launcher.number(p, "coloured") < goal; round++) {
            HostActivity.setClickColor();
            int colour = Launcher.number(Launcher.parseState(DesktopGame.pictureReport()), "selectedColour");
            float[] at = colour > 0 ? DesktopGame.openTiles(colour) : null;
            if (at == null || at.length == 0) break;
            int before = Launcher.number(p, "coloured");
            for (int i = 0; i + 1 < at.length && before + i / 2 < goal; i += 2) {
                Launcher.tap(at[i], at[i + 1]);
                if (++taps % TAPS_PER_FRAME == 0) step(run, 1);
            }
            step(run, 1);
            p = Launcher.parseState(DesktopGame.pictureReport());
            if (Launcher.number(p, "coloured") == before) break;
        }
        return taps;
    }

    // ---- the host's part around the mission -----------------------------------------------------

    /**
     * One look at the hand-over record: a card tap opens its picture, a picture handed back has its
     * finished image written and the mission entered again.
     */
    private void follow(Launcher.Run run) {
        if (!opened) return;
        Map<String, String> m = report();
        switch (stage) {
            case MISSION:
                if ("true".equals(m.get("fromFind")) && !m.get("pictureKey").isEmpty()) openPicture(run, m.get("pictureKey"));
                break;
            case PICTURE:
                if ("true".equals(m.get("fromFind"))) break;
                if ("true".equals(m.get("finished"))) {
                    capturesBefore = HostRecorder.callsTo("onPictureComplete").size();
                    captureFrames = 0;
                    // The engine writes only to absolute paths; the writable directory may be named
                    // relative to where the host was started.
                    Path image = run.writable.toAbsolutePath().resolve("_QEL_FINDSCENE\\" + openKey + ".png");
                    HostActivity.capture(image.toString());
                    stage = Stage.CAPTURE;
                } else {
                    comeBack();
                }
                break;
            case CAPTURE:
                if (HostRecorder.callsTo("onPictureComplete").size() > capturesBefore || ++captureFrames > CAPTURE_FRAMES)
                    comeBack();
                break;
        }
    }

    private void openPicture(Launcher.Run run, String key) {
        Path file = run.assets.resolve(mission.folder).resolve(key + ".txt");
        HostActivity.initTileMap(file.toString(), key, false, 0, 0, 1, 0, 0, 1);
        openKey = key;
        stage = Stage.PICTURE;
    }

    private void comeBack() {
        enter();
        openKey = null;
        stage = Stage.MISSION;
    }

    private boolean enter() {
        return DesktopFind.enter(mission.folder, mission.pictures, mission.targets, mission.texts, mission.hours, false);
    }

    // ---- helpers ---------------------------------------------------------------------------------

    /** Frame steps of 1/60 s; a scripted run's wall clock moves with them. */
    private static void step(Launcher.Run run, int frames) {
        if (!run.window) DesktopFind.advanceClock(frames * (double) Launcher.FRAME_SECONDS);
        run.step(frames);
    }

    /** A tap on the middle of a touchable control, where it is drawn now; false when there is none. */
    private static boolean tap(String layout, String control) {
        return Launcher.tap(DesktopFind.controlAt(layout, control));
    }

    private void screen(String name) {
        if (output == null) return;
        if (DesktopEngine.writeScreen(output.resolve(name).toString())) screens.add(name);
    }

    static Map<String, String> report() { return Launcher.parseState(DesktopFind.report()); }
}
