package org.qel.desktop;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.locks.LockSupport;
import java.util.stream.Stream;
import org.qel.engine.EngineBridge;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The desktop host: loads libgame.so and drives it as the phone's host does. It sets the
 * directories and the language, asks for the GL context attributes, makes the surface, tells the
 * engine the surface exists (the application launches), then steps frames and forwards touches.
 *
 * <p>Once the application has launched it opens a tile picture through the host activity's
 * {@code initTileMap}, as the phone's host does: the bundled sample (pictures/sample.txt of the
 * assets) or the picture file given after the library, under a save name made from the file name
 * (letters, digits and '_' only). {@code --no-picture} leaves the launched application alone.
 *
 * <p>With a display it opens a window and steps real time at the display's rate (60 frames per
 * second where the display allows), with the mouse as a finger (Ctrl or Shift held at the press:
 * two mirrored fingers for pinching) and minimising as going to the background; the picture keeps
 * its saved progress. Without a display, or with --headless, it draws into an off-screen surface:
 * it opens the picture afresh (its saved grid and history deleted), colours it to completion by
 * tapping its tiles through the engine's touch glue, asks for a capture, pulls the timelapse frames
 * through {@code drawFrame} (as the phone's host does for its video encoder) into an off-screen
 * 512 x 512 frame buffer, steps a fixed number of frames of 1/60 s, prints a short report and
 * exits. The capture and the frames are PNG files in the output folder (--output, default "output"
 * in the writable directory): {@code <save name>.png} and
 * {@code <save name>-timelapse/frame_0001.png} on. A colour is selected through the host
 * activity's {@code setClickColor}, which selects the first unfinished colour in the colouring HUD;
 * each tap is a touch that begins and ends at the centre of an open tile of that colour. When the
 * first tap colours nothing (the picture takes no taps) the run stops colouring and says so.
 *
 * <p>The desktop has no advertising: a rewarded video is always ready and counts as watched at
 * once (answered through SdkBridge.rr). Every call the library makes into the host is recorded
 * (HostRecorder) and listed in the report.
 *
 * <pre>
 *   java -cp host.jar org.qel.desktop.Launcher path/to/libgame.so [picture.txt] [--no-picture]
 *        [--headless] [--frames N] [--size WxH] [--assets DIR] [--writable DIR] [--output DIR]
 *        [--language CODE]
 *
 * The assets are the checked-in folder (--assets, default "assets") and the folder the build
 * makes beside the library ("assets" next to libgame.so), which is searched first.
 * </pre>
 */
public final class Launcher {
    static final float FRAME_SECONDS = 1.0f / 60.0f;
    static final long FRAME_NANOS = 1_000_000_000L / 60;
    /** The bundled sample picture, under the assets directory. */
    static final String SAMPLE_PICTURE = "pictures/sample.txt";
    /** Taps made between two frame steps while colouring headless. */
    static final int TAPS_PER_FRAME = 64;
    /** Side of the timelapse frames in pixels. */
    static final int VIDEO_SIDE = 512;
    /** drawFrame calls after which a timelapse that never ends is given up. */
    static final int MAX_VIDEO_FRAMES = 10_000;

    /** What to run. */
    public static final class Options {
        public String library;
        /** The picture file to open; null: the bundled sample. */
        public String picture;
        /** Open no picture: the launched application alone. */
        public boolean noPicture;
        public boolean headless;
        /** Frames to step; headless 180 (3 s) by default, a window runs until it is closed. */
        public Integer frames;
        /** Surface size in pixels; headless 1080 x 1920, a window 540 x 960 by default. */
        public int width;
        public int height;
        public String assets = "assets";
        public String writable;
        /** Where the headless run writes the capture and the timelapse frames; null: writable/output. */
        public String output;
        public String language = Locale.getDefault().getLanguage();

        public static Options parse(String[] args) {
            Options o = new Options();
            for (int i = 0; i < args.length; i++) {
                String a = args[i];
                switch (a) {
                    case "--headless": o.headless = true; break;
                    case "--no-picture": o.noPicture = true; break;
                    case "--frames": o.frames = positive(value(args, ++i, a), a); break;
                    case "--size": {
                        String[] wh = value(args, ++i, a).toLowerCase(Locale.ROOT).split("x", -1);
                        if (wh.length != 2) throw new IllegalArgumentException("--size takes WxH, e.g. 1080x1920");
                        o.width = positive(wh[0], a);
                        o.height = positive(wh[1], a);
                        break;
                    }
                    case "--assets": o.assets = value(args, ++i, a); break;
                    case "--writable": o.writable = value(args, ++i, a); break;
                    case "--output": o.output = value(args, ++i, a); break;
                    case "--language": o.language = value(args, ++i, a); break;
                    default:
                        if (a.startsWith("--") || o.picture != null) throw new IllegalArgumentException("unknown argument " + a);
                        if (o.library == null) o.library = a; else o.picture = a;
                }
            }
            if (o.library == null) throw new IllegalArgumentException("the path of libgame.so is missing");
            if (o.noPicture && o.picture != null) throw new IllegalArgumentException("--no-picture with a picture file");
            return o;
        }

        private static String value(String[] args, int i, String option) {
            if (i >= args.length) throw new IllegalArgumentException(option + " needs a value");
            return args[i];
        }

        private static int positive(String text, String option) {
            try {
                int v = Integer.parseInt(text.trim());
                if (v > 0 && v <= 100_000) return v;
            } catch (NumberFormatException ignored) {
                // falls through to the message below
            }
            throw new IllegalArgumentException(option + " takes a positive number, not " + text);
        }
    }

    /** What a run did. */
    public static final class Report {
        public String mode;
        public String library;
        public int width;
        public int height;
        public boolean launched;
        public int frames;
        public double gameSeconds;
        public double wallSeconds;
        /** The centre pixel of the last frame, 0xAARRGGBB (headless runs only). */
        public Integer centrePixel;
        public Map<String, String> state = new LinkedHashMap<>();
        public List<HostRecorder.Call> hostCalls;
        public String note;
        /** The picture file opened (null: none was asked for or found) and its save name. */
        public String pictureFile;
        public String saveName;
        /** The picture's report after opening and at the end ({@link DesktopGame#pictureReport()}). */
        public Map<String, String> pictureOpened = new LinkedHashMap<>();
        public Map<String, String> picture = new LinkedHashMap<>();
        /** What the headless colouring did (null in a window). */
        public String colouring;
        public int taps;
        /** The capture's path once written, else what happened. */
        public String capture;
        /** The timelapse frames written (headless runs), and where or what happened. */
        public int timelapseFrames;
        public String timelapse;

        /** The application launched, and the picture asked for opened. */
        public boolean ok() { return launched && (pictureFile == null || pictureOpen()); }

        public boolean pictureOpen() { return "true".equals(pictureOpened.get("open")); }

        @Override
        public String toString() {
            StringBuilder sb = new StringBuilder();
            sb.append("desktop host: ").append(mode).append(" run ").append(ok() ? "finished" : "failed").append('\n');
            line(sb, "library", library);
            line(sb, "surface", width + " x " + height + " pixels");
            if (note != null) line(sb, "note", note);
            if (launched) {
                line(sb, "view", "\"" + state.get("view") + "\", design " + state.get("design").replace("x", " x ")
                        + ", " + policyText(state.get("policy")));
                line(sb, "frame loop", String.format(Locale.ROOT, "%.0f frames per second (interval %s s), clear colour %s",
                        1.0 / Double.parseDouble(state.get("interval")), state.get("interval"),
                        "1,1,1,1".equals(state.get("clear")) ? "white" : state.get("clear")));
                line(sb, "frames", String.format(Locale.ROOT, "%d stepped, %.2f s of game time in %.2f s",
                        frames, gameSeconds, wallSeconds));
                line(sb, "scene", "none".equals(state.get("scene")) ? "none (the launched application, blank)"
                        : state.get("scene"));
                if (pictureFile != null) pictureLines(sb);
                if (centrePixel != null) line(sb, "centre pixel", String.format("#%08X", centrePixel));
                line(sb, "writable", state.get("writable"));
            }
            line(sb, "host calls", hostCalls == null || hostCalls.isEmpty() ? "none" : String.valueOf(hostCalls.size()));
            if (hostCalls != null) {
                // One line per host method, in the order first called: how often, and the last call.
                Map<String, int[]> counts = new LinkedHashMap<>();
                Map<String, String> last = new HashMap<>();
                for (HostRecorder.Call call : hostCalls) {
                    String method = call.owner + "." + call.method;
                    counts.computeIfAbsent(method, k -> new int[1])[0]++;
                    last.put(method, call.toString());
                }
                for (Map.Entry<String, int[]> e : counts.entrySet()) {
                    sb.append(String.format(Locale.ROOT, "    %5d x %s, last %s%n", e.getValue()[0], e.getKey(),
                            last.get(e.getKey())));
                }
            }
            return sb.toString();
        }

        private void pictureLines(StringBuilder sb) {
            if (!pictureOpen()) {
                line(sb, "picture", pictureFile + " did not open (missing, empty or malformed)");
                return;
            }
            Map<String, String> p = pictureOpened;
            line(sb, "picture", String.format(Locale.ROOT, "%s as \"%s\": %s x %s cells, %s tiles, %s colours",
                    pictureFile, saveName, p.get("width"), p.get("height"), p.get("tiles"), p.get("colours")));
            Map<String, String> now = picture.isEmpty() ? p : picture;
            line(sb, "progress", String.format(Locale.ROOT, "%s of %s tiles coloured (%.1f %%), %s wrong%s",
                    now.get("coloured"), now.get("tiles"), 100 * Double.parseDouble(now.get("progress")),
                    now.get("wrong"), "true".equals(now.get("complete")) ? ", complete" : ""));
            if (colouring != null) line(sb, "colouring", colouring);
            if (capture != null) line(sb, "capture", capture);
            if (timelapse != null) line(sb, "timelapse", timelapse);
        }

        private static void line(StringBuilder sb, String key, String value) {
            sb.append(String.format("  %-13s %s%n", key, value));
        }

        private static String policyText(String policy) {
            if ("fixedWidth".equals(policy)) return "fixed width";
            if ("fixedHeight".equals(policy)) return "fixed height";
            return String.valueOf(policy);
        }
    }

    private Launcher() {}

    public static void main(String[] args) {
        Options options;
        try {
            options = Options.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("desktop host: " + e.getMessage());
            System.err.println("usage: Launcher <libgame.so> [picture.txt] [--no-picture] [--headless] [--frames N]"
                    + " [--size WxH] [--assets DIR] [--writable DIR] [--output DIR] [--language CODE]");
            System.exit(2);
            return;
        }
        Report report;
        try {
            report = run(options);
        } catch (IOException | UnsatisfiedLinkError e) {
            System.err.println("desktop host: " + e.getMessage());
            System.exit(1);
            return;
        }
        System.out.print(report);
        System.out.flush();
        System.exit(report.ok() ? 0 : 1);
    }

    /** Loads the library (once per JVM) and runs it as the options say. */
    public static Report run(Options o) throws IOException {
        File library = new File(o.library);
        if (!library.isFile()) throw new IOException("no library at " + o.library);
        System.load(library.getAbsolutePath());

        Path writable = o.writable != null ? Paths.get(o.writable)
                : Paths.get(System.getProperty("java.io.tmpdir"), "qel-desktop-" + System.getProperty("user.name"));
        Files.createDirectories(writable);
        EngineBridge.setWritablePath(writable.toAbsolutePath().toString());
        Path assets = Paths.get(o.assets).toAbsolutePath();
        EngineBridge.setAssetsPath(assets.toString());
        // The data files, fonts and images the build makes lie beside the library.
        File builtAssets = new File(library.getAbsoluteFile().getParentFile(), "assets");
        if (builtAssets.isDirectory()) DesktopGame.addAssetsSearchPath(builtAssets.getPath());
        Path picture = null;
        if (o.picture != null) {
            picture = Paths.get(o.picture).toAbsolutePath();
            if (!Files.isRegularFile(picture)) throw new IOException("no picture file at " + o.picture);
        } else if (!o.noPicture) {
            Path sample = assets.resolve(SAMPLE_PICTURE);
            if (Files.isRegularFile(sample)) picture = sample;
        }
        EngineBridge.setLanguage(o.language);
        int[] attrs = EngineBridge.glContextAttrs();
        HostRecorder.answerHasRewardAd(true);
        HostRecorder.answerRewardsAtOnce(true);

        Report report = new Report();
        report.library = library.getPath();
        boolean window = false;
        if (!o.headless && hasDisplay()) {
            int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
            window = DesktopEngine.createWindowSurface(w, h, "Colouring", attrs);
            if (!window) report.note = "no window could be opened; running headless";
        }
        if (!window) {
            int w = o.width > 0 ? o.width : 1080, h = o.height > 0 ? o.height : 1920;
            if (!DesktopEngine.createHeadlessSurface(w, h, attrs)) {
                report.mode = "headless";
                report.note = "no EGL surface could be made";
                return report;
            }
        }
        report.mode = window ? "window" : "headless";
        int[] size = DesktopEngine.surfaceSize();
        report.width = size[0];
        report.height = size[1];
        report.launched = EngineBridge.surfaceCreated(size[0], size[1]);
        if (report.launched && picture == null && !o.noPicture) {
            String missing = "no picture: the sample " + SAMPLE_PICTURE + " is not under " + assets;
            report.note = report.note == null ? missing : report.note + "; " + missing;
        }
        if (report.launched) {
            long start = System.nanoTime();
            if (picture != null) {
                if (!window) forgetHistory(writable, saveNameOf(picture));
                openPicture(picture, !window, report);
            }
            if (window) runWindow(o, report);
            else runHeadless(o, report, o.output != null ? Paths.get(o.output) : writable.resolve("output"));
            if (report.pictureFile != null) report.picture = pictureReport();
            report.wallSeconds = (System.nanoTime() - start) / 1e9;
            report.state = parseState(DesktopEngine.engineState());
        }
        report.hostCalls = HostRecorder.calls();
        DesktopEngine.destroySurface();
        return report;
    }

    private static void runHeadless(Options o, Report report, Path output) {
        if (report.pictureOpen()) {
            colourByTapping(report);
            Path folder = output.toAbsolutePath();
            try {
                Files.createDirectories(folder);
            } catch (IOException e) {
                report.capture = "no output folder " + folder + ": " + e.getMessage();
                report.timelapse = report.capture;
                folder = null;
            }
            if (folder != null) {
                requestCapture(report, folder.resolve(report.saveName + ".png"));
                writeTimelapse(report, folder.resolve(report.saveName + "-timelapse"));
            }
        }
        int frames = o.frames != null ? o.frames : 180;
        step(report, frames);
        report.centrePixel = DesktopEngine.readPixel(report.width / 2, report.height / 2);
    }

    private static void step(Report report, int frames) {
        for (int i = 0; i < frames; i++) EngineBridge.step(FRAME_SECONDS);
        report.frames += frames;
        report.gameSeconds += frames * (double) FRAME_SECONDS;
    }

    /** The save name of a picture file: its name without the extension, in letters, digits and '_'. */
    public static String saveNameOf(Path file) {
        String name = file.getFileName() == null ? "" : file.getFileName().toString();
        int dot = name.lastIndexOf('.');
        if (dot > 0) name = name.substring(0, dot);
        StringBuilder sb = new StringBuilder();
        for (char c : name.toCharArray()) {
            boolean plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            sb.append(plain ? c : '_');
        }
        return sb.length() == 0 ? "picture" : sb.toString();
    }

    /**
     * The headless run colours the picture from nothing, so its timelapse shows this run's steps
     * alone: the history and wrong-count files of earlier runs go too (opening afresh removes only
     * the grid, and the game appends new steps to a kept history).
     */
    static void forgetHistory(Path writable, String saveName) {
        for (String suffix : new String[] {".xml_r.xml", ".xml_w.xml"}) {
            try {
                Files.deleteIfExists(writable.resolve(saveName + suffix));
            } catch (IOException e) {
                System.err.println("could not remove " + saveName + suffix + ": " + e.getMessage());
            }
        }
    }

    /**
     * Opens the picture as the host activity does; the scene runs from the next frame. A fresh
     * opening deletes the picture's saved grid first.
     */
    static void openPicture(Path picture, boolean fresh, Report report) {
        report.pictureFile = picture.toString();
        report.saveName = saveNameOf(picture);
        HostActivity.initTileMap(report.pictureFile, report.saveName, fresh, 0, 0, 1, 0, 0, 1);
        step(report, 1);
        report.pictureOpened = pictureReport();
        report.picture = report.pictureOpened;
    }

    static Map<String, String> pictureReport() { return parseState(DesktopGame.pictureReport()); }

    private static int number(Map<String, String> m, String key) {
        try {
            return Integer.parseInt(m.getOrDefault(key, "0"));
        } catch (NumberFormatException e) {
            return 0;
        }
    }

    /** One tap: a touch that begins and ends at the same point, with no time between. */
    static void tap(float x, float y) {
        int[] id = {0};
        float[] xs = {x}, ys = {y};
        EngineBridge.touchesBegan(id, xs, ys);
        EngineBridge.touchesEnded(id, xs, ys);
    }

    /**
     * Colours the open picture colour by colour: the HUD selects the first unfinished colour, then
     * every open tile of that colour is tapped. Stops when the picture is complete, when no colour
     * can be selected, or when a round of taps colours nothing.
     */
    static void colourByTapping(Report report) {
        Map<String, String> p = pictureReport();
        if ("true".equals(p.get("complete"))) {
            report.colouring = "nothing to do: the picture is complete";
            return;
        }
        int tiles = number(p, "tiles");
        int rounds = 0, maxRounds = 3 * number(p, "colours") + 3;
        while (rounds++ < maxRounds) {
            HostActivity.setClickColor();
            p = pictureReport();
            int colour = number(p, "selectedColour");
            float[] at = colour > 0 ? DesktopGame.openTiles(colour) : new float[0];
            if (at == null || at.length == 0) {
                report.colouring = colour > 0
                        ? "stopped: colour " + colour + " has no open tile on the screen"
                        : "stopped: no colour could be selected (the colouring HUD selects none)";
                break;
            }
            int before = number(p, "coloured");
            if (report.taps == 0) {
                // The first tap of the run, on the middle one of the tiles, shows whether taps
                // colour tiles at all.
                int mid = at.length / 4;
                tap(at[2 * mid], at[2 * mid + 1]);
                report.taps++;
            } else {
                for (int i = 0; i + 1 < at.length; i += 2) {
                    tap(at[i], at[i + 1]);
                    if (++report.taps % TAPS_PER_FRAME == 0) step(report, 1);
                }
            }
            step(report, 1);
            p = pictureReport();
            if (number(p, "coloured") == before) {
                report.colouring = report.taps == 1
                        ? "stopped after the report: a tap on an open tile of the selected colour " + colour
                                + " coloured nothing (the picture takes no taps)"
                        : "stopped: " + (at.length / 2) + " open tiles of colour " + colour + " take no tap";
                break;
            }
            if ("true".equals(p.get("complete"))) {
                report.colouring = String.format(Locale.ROOT, "complete after %d taps on %d tiles", report.taps, tiles);
                break;
            }
        }
        if (report.colouring == null) report.colouring = "stopped after " + maxRounds + " rounds of taps";
        report.picture = p;
    }

    /** Asks for the picture's capture and waits a few frames for the host to be told the path. */
    static void requestCapture(Report report, Path path) {
        int before = HostRecorder.callsTo("onPictureComplete").size();
        HostActivity.capture(path.toString());
        for (int i = 0; i < 10 && HostRecorder.callsTo("onPictureComplete").size() == before; i++) step(report, 1);
        report.capture = HostRecorder.callsTo("onPictureComplete").size() > before && Files.isRegularFile(path)
                ? path.toString()
                : "asked for " + path + "; no file written";
    }

    /**
     * Pulls the timelapse as the phone's host does, one drawFrame call at a time until it answers
     * true, each into the off-screen frame buffer, and keeps every frame drawn as
     * frame_0001.png, frame_0002.png, ... in the folder (frames of an earlier run are removed).
     */
    static void writeTimelapse(Report report, Path folder) {
        try {
            Files.createDirectories(folder);
            try (Stream<Path> old = Files.list(folder)) {
                for (Path p : (Iterable<Path>) old::iterator) {
                    String name = p.getFileName().toString();
                    if (name.startsWith("frame_") && name.endsWith(".png")) Files.delete(p);
                }
            }
        } catch (IOException e) {
            report.timelapse = "no timelapse folder " + folder + ": " + e.getMessage();
            return;
        }
        int pulled = 0;
        boolean done = false;
        String problem = null;
        while (pulled < MAX_VIDEO_FRAMES) {
            if (!DesktopGame.bindVideoFrame(VIDEO_SIDE, VIDEO_SIDE)) {
                problem = "no off-screen frame buffer";
                break;
            }
            done = HostActivity.drawFrame();
            String path = done ? null : folder.resolve(String.format(Locale.ROOT, "frame_%04d.png", pulled + 1)).toString();
            boolean written = DesktopGame.writeVideoFrame(path);
            if (done) break;
            pulled++;
            if (written) report.timelapseFrames++;
            else if (problem == null) problem = "cannot write " + path;
        }
        DesktopGame.releaseVideoFrame();
        if (!done && problem == null) problem = "drawFrame did not finish in " + MAX_VIDEO_FRAMES + " frames";
        report.timelapse = String.format(Locale.ROOT, "%d frames of %d x %d in %s", report.timelapseFrames,
                VIDEO_SIDE, VIDEO_SIDE, folder) + (problem != null ? " (" + problem + ")" : "");
    }

    private static void runWindow(Options o, Report report) {
        System.out.println("desktop host: window open; drag = one finger, Ctrl or Shift + drag = pinch;"
                + " close the window to quit");
        HostRecorder.setListener(call -> System.out.println("  host call: " + call));
        MouseTouches touches = new MouseTouches(MouseTouches.engine(), report.width, report.height);
        boolean background = false;
        long last = System.nanoTime();
        while (!DesktopEngine.windowShouldClose() && (o.frames == null || report.frames < o.frames)) {
            float[] events = DesktopEngine.pollWindow();
            for (int i = 0; events != null && i + 3 < events.length; i += 4) {
                int kind = (int) events[i];
                float x = events[i + 1], y = events[i + 2];
                boolean modifier = events[i + 3] != 0;
                switch (kind) {
                    case DesktopEngine.PRESS: touches.press(x, y, modifier); break;
                    case DesktopEngine.DRAG: touches.drag(x, y); break;
                    case DesktopEngine.RELEASE: touches.release(x, y); break;
                    case DesktopEngine.RESIZE:
                        if (x >= 1 && y >= 1) {
                            touches.setFrameSize((int) x, (int) y);
                            EngineBridge.surfaceChanged((int) x, (int) y);
                        }
                        break;
                    case DesktopEngine.ICONIFY:
                        touches.cancel();
                        EngineBridge.enterBackground();
                        background = true;
                        break;
                    case DesktopEngine.RESTORE:
                        EngineBridge.enterForeground();
                        background = false;
                        break;
                    default: break;
                }
            }
            long now = System.nanoTime();
            float dt = (float) Math.min(0.25, (now - last) / 1e9);
            last = now;
            if (!background) {
                EngineBridge.step(dt);
                report.frames++;
                report.gameSeconds += dt;
            }
            // The swap waits for the display where it can; otherwise wait out the rest of the frame.
            long rest = FRAME_NANOS - (System.nanoTime() - now);
            if (rest > 0) LockSupport.parkNanos(rest);
        }
        touches.cancel();
        HostRecorder.setListener(null);
        int[] size = DesktopEngine.surfaceSize();
        report.width = size[0];
        report.height = size[1];
    }

    static boolean hasDisplay() {
        return notEmpty(System.getenv("DISPLAY")) || notEmpty(System.getenv("WAYLAND_DISPLAY"));
    }

    private static boolean notEmpty(String s) { return s != null && !s.isEmpty(); }

    /** "key=value" lines into a map, in order. */
    public static Map<String, String> parseState(String text) {
        Map<String, String> out = new LinkedHashMap<>();
        if (text == null) return out;
        for (String line : text.split("\n")) {
            int eq = line.indexOf('=');
            if (eq > 0) out.put(line.substring(0, eq), line.substring(eq + 1));
        }
        return out;
    }
}
