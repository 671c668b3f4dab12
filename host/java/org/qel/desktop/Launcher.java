package org.qel.desktop;

import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.locks.LockSupport;
import org.qel.engine.EngineBridge;
import org.qel.host.HostRecorder;

/**
 * The desktop host: loads libgame.so and drives it as the phone's host does. It sets the
 * directories and the language, asks for the GL context attributes, makes the surface, tells the
 * engine the surface exists (the application launches), then steps frames and forwards touches.
 *
 * <p>Once the application has launched, the chosen mode opens what it plays through the natives
 * (see {@link Mode}): by default the tile picture ({@link TileMode}); every other mode is chosen
 * by an option of its own and listed in {@link #modes()}. This class is the driver every mode
 * shares: the surface, the frame steps, the window's mouse touches and the report.
 *
 * <p>With a display it opens a window and steps real time at the display's rate (60 frames per
 * second where the display allows), with the mouse as a finger (Ctrl or Shift held at the press:
 * two mirrored fingers for pinching) and minimising as going to the background. Without a display,
 * or with --headless, it draws into an off-screen surface, lets the mode play its scripted run
 * (its images go to the output folder: --output, default "output" in the writable directory),
 * steps a fixed number of frames of 1/60 s, prints a short report and exits.
 *
 * <p>The desktop has no advertising: a rewarded video is always ready and counts as watched at
 * once (answered through SdkBridge.rr). Every call the library makes into the host is recorded
 * (HostRecorder) and listed in the report.
 *
 * <pre>
 *   java -cp host.jar org.qel.desktop.Launcher path/to/libgame.so [picture.txt] [--no-picture]
 *        [--headless] [--frames N] [--size WxH] [--assets DIR] [--writable DIR] [--output DIR]
 *        [--language CODE] [--leaderboard URL] [mode options]
 *
 * The assets are the checked-in folder (--assets, default "assets") and the folder the build
 * makes beside the library ("assets" next to libgame.so), which is searched first.
 * --leaderboard points the game's leaderboard at a server (an http:// or https:// origin).
 * </pre>
 */
public final class Launcher {
    static final float FRAME_SECONDS = 1.0f / 60.0f;
    static final long FRAME_NANOS = 1_000_000_000L / 60;

    /**
     * Every mode the host can play, the default (tile) first. A new mode adds its class here and
     * nowhere else in the driver.
     */
    static List<Mode> modes() {
        return new ArrayList<>(List.of(new TileMode(), new DotMode(), new FindMode(), new RoomMode(), new RankingMode(),
                new EffectMode()));
    }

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
        /** The mode to play: the one an option chose, else the tile picture. */
        public Mode mode;
        /** The leaderboard server (an http:// or https:// origin); null: none set by the host. */
        public String leaderboard;

        public static Options parse(String[] args) {
            Options o = new Options();
            List<Mode> modes = modes();
            for (int i = 0; i < args.length; i++) {
                String a = args[i];
                int last = -1;
                for (Mode m : modes) {
                    if ((last = m.option(args, i)) >= 0) break;
                }
                if (last >= 0) {
                    i = last;
                    continue;
                }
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
                    case "--leaderboard": o.leaderboard = serverUrl(value(args, ++i, a), a); break;
                    default:
                        if (a.startsWith("--") || o.picture != null) throw new IllegalArgumentException("unknown argument " + a);
                        if (o.library == null) o.library = a; else o.picture = a;
                }
            }
            if (o.library == null) throw new IllegalArgumentException("the path of libgame.so is missing");
            if (o.noPicture && o.picture != null) throw new IllegalArgumentException("--no-picture with a picture file");
            for (Mode m : modes) {
                if (!m.chosen()) continue;
                if (o.mode != null) throw new IllegalArgumentException("modes " + o.mode.name() + " and " + m.name() + " together");
                o.mode = m;
            }
            if (o.mode == null) o.mode = modes.get(0);
            if (o.mode != modes.get(0) && (o.picture != null || o.noPicture))
                throw new IllegalArgumentException("a picture file with the " + o.mode.name() + " mode");
            o.mode.check(o);
            return o;
        }

        /** The value after an option, or a message that it is missing. */
        public static String value(String[] args, int i, String option) {
            if (i >= args.length) throw new IllegalArgumentException(option + " needs a value");
            return args[i];
        }

        /** An http:// or https:// URL with a host, or a message naming the option. */
        public static String serverUrl(String text, String option) {
            String lower = text.toLowerCase(Locale.ROOT);
            String rest = lower.startsWith("http://") ? text.substring(7) : lower.startsWith("https://") ? text.substring(8) : null;
            if (rest != null && !rest.isEmpty() && !rest.startsWith("/")) return text;
            throw new IllegalArgumentException(option + " takes an http:// or https:// URL, not " + text);
        }

        /** A positive whole number up to 100,000, or a message naming the option. */
        public static int positive(String text, String option) {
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
        /** The frames of those that were drawn (headless runs draw only the ones they look at). */
        public int drawnFrames;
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
        /** The mode that ran; its own lines are printed after the engine's. */
        public Mode played;
        /** The leaderboard server the game used ("" for none). */
        public String leaderboard;

        /** The application launched, the picture asked for opened, and the mode did what it set out to. */
        public boolean ok() {
            return launched && (pictureFile == null || pictureOpen()) && (played == null || played.ok());
        }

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
                line(sb, "frames", String.format(Locale.ROOT, "%d stepped (%d drawn), %.2f s of game time in %.2f s",
                        frames, drawnFrames, gameSeconds, wallSeconds));
                line(sb, "scene", "none".equals(state.get("scene")) ? "none (the launched application, blank)"
                        : state.get("scene"));
                if (pictureFile != null) pictureLines(sb);
                if (played != null) {
                    for (Map.Entry<String, String> e : played.lines().entrySet()) line(sb, e.getKey(), e.getValue());
                }
                if (centrePixel != null) line(sb, "centre pixel", String.format("#%08X", centrePixel));
                if (leaderboard != null) line(sb, "leaderboard", leaderboard.isEmpty() ? "no server (--leaderboard URL sets one)" : leaderboard);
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
            StringBuilder usage = new StringBuilder("usage: Launcher <libgame.so> [picture.txt] [--no-picture] [--headless]"
                    + " [--frames N] [--size WxH] [--assets DIR] [--writable DIR] [--output DIR] [--language CODE]"
                    + " [--leaderboard URL]");
            for (Mode m : modes()) {
                if (!m.usage().isEmpty()) usage.append(' ').append(m.usage());
            }
            System.err.println(usage);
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

    /** What a mode sees of the run: the options, the report, the folders and the frame steps. */
    public static final class Run {
        public final Options options;
        public final Report report;
        public final Path writable;
        public final Path assets;
        /** True in a window, false headless. */
        public boolean window;

        Run(Options options, Report report, Path writable, Path assets) {
            this.options = options;
            this.report = report;
            this.writable = writable;
            this.assets = assets;
        }

        /** Steps the engine by frames of 1/60 s, each drawn. */
        public void step(int frames) {
            for (int i = 0; i < frames; i++) EngineBridge.step(FRAME_SECONDS);
            report.frames += frames;
            report.drawnFrames += frames;
            report.gameSeconds += frames * (double) FRAME_SECONDS;
        }

        /**
         * Steps the engine by frames of 1/60 s that nobody looks at: headless they are not drawn (a
         * frame of a large picture costs llvmpipe a tenth of a second), in a window they are.
         */
        public void stepUndrawn(int frames) {
            if (window) {
                step(frames);
                return;
            }
            if (frames <= 0) return;
            DesktopEngine.stepUndrawn(FRAME_SECONDS, frames);
            report.frames += frames;
            report.gameSeconds += frames * (double) FRAME_SECONDS;
        }

        /** Adds a note to the report. */
        public void note(String text) { report.note = report.note == null ? text : report.note + "; " + text; }
    }

    /** Loads the library (once per JVM) and runs it as the options say. */
    public static Report run(Options o) throws IOException {
        File library = new File(o.library);
        if (!library.isFile()) throw new IOException("no library at " + o.library);
        System.load(library.getAbsolutePath());

        // Absolute, as the library takes paths: a relative one would be read against its own
        // writable directory, not the folder the command was typed in.
        Path writable = (o.writable != null ? Paths.get(o.writable)
                : Paths.get(System.getProperty("java.io.tmpdir"), "qel-desktop-" + System.getProperty("user.name")))
                .toAbsolutePath();
        Files.createDirectories(writable);
        EngineBridge.setWritablePath(writable.toString());
        Path assets = Paths.get(o.assets).toAbsolutePath();
        EngineBridge.setAssetsPath(assets.toString());
        // The data files, fonts and images the build makes lie beside the library.
        File builtAssets = new File(library.getAbsoluteFile().getParentFile(), "assets");
        if (builtAssets.isDirectory()) DesktopGame.addAssetsSearchPath(builtAssets.getPath());
        // Stored in the writable directory's settings; cleared without the option.
        DesktopLeaderboard.setServer(o.leaderboard);
        Report report = new Report();
        report.library = library.getPath();
        Mode mode = o.mode != null ? o.mode : modes().get(0);
        Run run = new Run(o, report, writable, assets);
        mode.prepare(run);
        EngineBridge.setLanguage(o.language);
        int[] attrs = EngineBridge.glContextAttrs();
        HostRecorder.answerHasRewardAd(true);
        HostRecorder.answerRewardsAtOnce(true);

        if (!o.headless && hasDisplay()) {
            int w = o.width > 0 ? o.width : 540, h = o.height > 0 ? o.height : 960;
            run.window = DesktopEngine.createWindowSurface(w, h, "Colouring", attrs);
            if (!run.window) report.note = "no window could be opened; running headless";
        }
        if (!run.window) {
            int w = o.width > 0 ? o.width : 1080, h = o.height > 0 ? o.height : 1920;
            if (!DesktopEngine.createHeadlessSurface(w, h, attrs)) {
                report.mode = "headless";
                report.note = "no EGL surface could be made";
                return report;
            }
        }
        report.mode = run.window ? "window" : "headless";
        int[] size = DesktopEngine.surfaceSize();
        report.width = size[0];
        report.height = size[1];
        report.launched = EngineBridge.surfaceCreated(size[0], size[1]);
        try {
            if (report.launched) {
                report.played = mode;
                long start = System.nanoTime();
                mode.open(run);
                if (run.window) {
                    runWindow(run, mode);
                } else {
                    mode.headless(run, o.output != null ? Paths.get(o.output).toAbsolutePath() : writable.resolve("output"));
                    // Only the last frame is looked at (its centre pixel).
                    int frames = o.frames != null ? o.frames : 180;
                    run.stepUndrawn(frames - 1);
                    run.step(1);
                    report.centrePixel = DesktopEngine.readPixel(report.width / 2, report.height / 2);
                }
                mode.finish(run);
                report.wallSeconds = (System.nanoTime() - start) / 1e9;
                report.state = parseState(DesktopEngine.engineState());
                report.leaderboard = DesktopLeaderboard.server();
            }
        } finally {
            report.hostCalls = HostRecorder.calls();
            DesktopEngine.destroySurface();
        }
        return report;
    }

    /** The save name of a picture file (see {@link TileMode#saveNameOf}). */
    public static String saveNameOf(Path file) { return TileMode.saveNameOf(file); }

    /** One tap: a touch that begins and ends at the same point, with no time between. */
    public static void tap(float x, float y) {
        int[] id = {0};
        float[] xs = {x}, ys = {y};
        EngineBridge.touchesBegan(id, xs, ys);
        EngineBridge.touchesEnded(id, xs, ys);
    }

    /** One tap at the point a lookup answered ({x, y}); false, and no tap, when it found none. */
    public static boolean tap(float[] at) {
        if (at == null || at.length < 2) return false;
        tap(at[0], at[1]);
        return true;
    }

    private static void runWindow(Run run, Mode mode) {
        Options o = run.options;
        Report report = run.report;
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
                    case DesktopEngine.KEY: mode.key(run, (int) x); break;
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
                mode.frame(run);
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

    /** A whole number of a report, 0 when it is missing or no number. */
    static int number(Map<String, String> m, String key) {
        try {
            return Integer.parseInt(m.getOrDefault(key, "0"));
        } catch (NumberFormatException e) {
            return 0;
        }
    }
}
