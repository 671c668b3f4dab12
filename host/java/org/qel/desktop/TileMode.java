package org.qel.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.attribute.FileTime;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.stream.Stream;
import org.qel.engine.EngineBridge;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The desktop host's default mode: a tile picture opened through the host activity's
 * {@code initTileMap}, as the phone's host does: the bundled sample (pictures/sample.txt of the
 * assets) or the picture file given after the library, under a save name made from the file name
 * (letters, digits and '_' only). {@code --no-picture} leaves the launched application alone.
 *
 * <p>In a window the picture keeps its saved progress. Headless it opens the picture afresh (its
 * saved grid and history deleted), colours it to completion by tapping its tiles through the
 * engine's touch glue, asks for a capture and pulls the timelapse frames through
 * {@code drawFrame} (as the phone's host does for its video encoder) into an off-screen
 * 512 x 512 frame buffer. The capture and the frames are PNG files in the output folder:
 * {@code <save name>.png} and {@code <save name>-timelapse/frame_0001.png} on. A colour is
 * selected through the host activity's {@code setClickColor}, which selects the first unfinished
 * colour in the colouring HUD; each tap is a touch that begins and ends at the centre of an open
 * tile of that colour. When the first tap colours nothing (the picture takes no taps) the run
 * stops colouring and says so. Only the frames it looks at are drawn: the taps of a colour go in
 * between frame steps that draw nothing, and so do the steps that wait for the capture.
 *
 * <p>Last, the finished picture's share button opens the share screen ({@link TileShare}), in a
 * window too.
 *
 * <p>The headless run fails (the launcher exits with status 1) and says why when the capture,
 * a timelapse frame or the picture's progress file could not be written.
 */
public final class TileMode implements Mode {
    /** The bundled sample picture, under the assets directory. */
    static final String SAMPLE_PICTURE = "pictures/sample.txt";
    /** Taps made between two (undrawn) frame steps while colouring headless. */
    static final int TAPS_PER_STEP = 4096;
    /**
     * The longest save name: the longest file name made from it, "&lt;save&gt;.xml_r.xml" (the
     * history) or "&lt;save&gt;-timelapse" (the frames' folder), must fit the 255 bytes a file
     * system gives one name.
     */
    static final int MAX_SAVE_NAME = 255 - ".xml_r.xml".length();
    /** Side of the timelapse frames in pixels. */
    static final int VIDEO_SIDE = 512;
    /** drawFrame calls after which a timelapse that never ends is given up. */
    static final int MAX_VIDEO_FRAMES = 10_000;

    @Override public String name() { return "tile"; }

    /** The tile mode's options (the picture file and --no-picture) are the launcher's own. */
    @Override public int option(String[] args, int i) { return -1; }

    @Override public boolean chosen() { return false; }

    /** The picture to open: the file given, else the bundled sample; null for none. */
    private Path picture;
    /** The share screen behind the finished picture's share button. */
    private final TileShare share = new TileShare();
    /** What could not be written in the headless run; empty when everything was. */
    private final List<String> problems = new ArrayList<>();
    /** When the run began, to tell this run's progress file from an older one. */
    private FileTime started;

    @Override
    public void prepare(Launcher.Run run) throws IOException {
        Launcher.Options o = run.options;
        if (o.picture != null) {
            picture = Path.of(o.picture).toAbsolutePath();
            if (!Files.isRegularFile(picture)) throw new IOException("no picture file at " + o.picture);
        } else if (!o.noPicture) {
            Path sample = run.assets.resolve(SAMPLE_PICTURE);
            if (Files.isRegularFile(sample)) picture = sample;
        }
    }

    @Override
    public void open(Launcher.Run run) {
        if (picture == null) {
            if (!run.options.noPicture) run.note("no picture: the sample " + SAMPLE_PICTURE + " is not under " + run.assets);
            return;
        }
        if (!run.window) forgetHistory(run.writable, saveNameOf(picture));
        started = FileTime.fromMillis(System.currentTimeMillis() - 2000);  // file times may be coarse
        openPicture(run, picture, !run.window);
    }

    @Override
    public void headless(Launcher.Run run, Path output) {
        Launcher.Report report = run.report;
        if (!report.pictureOpen()) return;
        colourByTapping(run);
        if ("true".equals(report.picture.get("complete"))) checkProgressFiles(run);
        problems.addAll(writeImages(run, output, report.saveName));
        String unwritten = share.headless(run, output.toAbsolutePath());
        if (unwritten != null) problems.add(unwritten);
    }

    /**
     * The held picture's capture ({@code <name>.png}) and timelapse frames
     * ({@code <name>-timelapse/}) in the output folder, made when missing; both picture modes write
     * their images so. Answers what could not be written (empty when everything was).
     */
    static List<String> writeImages(Launcher.Run run, Path output, String name) {
        Launcher.Report report = run.report;
        List<String> problems = new ArrayList<>();
        Path folder = output.toAbsolutePath();
        try {
            Files.createDirectories(folder);
        } catch (IOException e) {
            report.capture = "no output folder " + folder + ": " + e.getMessage();
            report.timelapse = report.capture;
            problems.add(report.capture);
            return problems;
        }
        Path capture = folder.resolve(name + ".png");
        requestCapture(run, capture);
        if (!capture.toString().equals(report.capture)) problems.add("capture: " + report.capture);
        String trouble = writeTimelapse(report, folder.resolve(name + "-timelapse"));
        if (trouble != null) problems.add("timelapse: " + trouble);
        return problems;
    }

    /**
     * The completed picture saved its progress: the grid, history and wrong-count files in the
     * writable directory must be files written by this run.
     */
    private void checkProgressFiles(Launcher.Run run) {
        for (String suffix : new String[] {".xml", ".xml_r.xml", ".xml_w.xml"}) {
            Path file = run.writable.resolve(run.report.saveName + suffix);
            boolean written;
            try {
                written = Files.isRegularFile(file) && Files.getLastModifiedTime(file).compareTo(started) >= 0;
            } catch (IOException e) {
                written = false;
            }
            if (!written) problems.add("progress file " + file + " was not written");
        }
    }

    @Override
    public void frame(Launcher.Run run) { share.frame(run); }

    @Override
    public void finish(Launcher.Run run) {
        if (run.report.pictureFile != null) run.report.picture = pictureReport();
    }

    @Override
    public Map<String, String> lines() {
        Map<String, String> out = new LinkedHashMap<>(share.lines());
        if (!problems.isEmpty()) out.put("not written", String.join("; ", problems));
        return out;
    }

    @Override
    public boolean ok() { return problems.isEmpty(); }

    /**
     * The save name of a picture file: its name without the extension, in letters, digits and '_',
     * cut to {@link #MAX_SAVE_NAME} characters.
     */
    public static String saveNameOf(Path file) {
        String name = file.getFileName() == null ? "" : file.getFileName().toString();
        int dot = name.lastIndexOf('.');
        if (dot > 0) name = name.substring(0, dot);
        StringBuilder sb = new StringBuilder();
        for (char c : name.toCharArray()) {
            boolean plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
            sb.append(plain ? c : '_');
        }
        if (sb.length() > MAX_SAVE_NAME) sb.setLength(MAX_SAVE_NAME);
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
    static void openPicture(Launcher.Run run, Path picture, boolean fresh) {
        Launcher.Report report = run.report;
        report.pictureFile = picture.toString();
        report.saveName = saveNameOf(picture);
        HostActivity.initTileMap(report.pictureFile, report.saveName, fresh, 0, 0, 1, 0, 0, 1);
        run.stepUndrawn(1);
        report.pictureOpened = pictureReport();
        report.picture = report.pictureOpened;
    }

    static Map<String, String> pictureReport() { return Launcher.parseState(DesktopGame.pictureReport()); }

    /**
     * Colours the open picture colour by colour: the HUD selects the first unfinished colour, then
     * every open tile of that colour is tapped, with an undrawn frame step every
     * {@link #TAPS_PER_STEP} taps and after the colour. Stops when the picture is complete, when
     * no colour can be selected, or when a round of taps colours nothing.
     */
    static void colourByTapping(Launcher.Run run) {
        Launcher.Report report = run.report;
        Map<String, String> p = pictureReport();
        if ("true".equals(p.get("complete"))) {
            report.colouring = "nothing to do: the picture is complete";
            return;
        }
        int tiles = Launcher.number(p, "tiles");
        int rounds = 0, maxRounds = 3 * Launcher.number(p, "colours") + 3;
        while (rounds++ < maxRounds) {
            HostActivity.setClickColor();
            p = pictureReport();
            int colour = Launcher.number(p, "selectedColour");
            float[] at = colour > 0 ? DesktopGame.openTiles(colour) : new float[0];
            if (at == null || at.length == 0) {
                report.colouring = colour > 0
                        ? "stopped: colour " + colour + " has no open tile on the screen"
                        : "stopped: no colour could be selected (the colouring HUD selects none)";
                break;
            }
            int before = Launcher.number(p, "coloured");
            if (report.taps == 0) {
                // The first tap of the run, on the middle one of the tiles, shows whether taps
                // colour tiles at all.
                int mid = at.length / 4;
                Launcher.tap(at[2 * mid], at[2 * mid + 1]);
                report.taps++;
            } else {
                for (int i = 0; i + 1 < at.length; i += 2) {
                    Launcher.tap(at[i], at[i + 1]);
                    if (++report.taps % TAPS_PER_STEP == 0) run.stepUndrawn(1);
                }
            }
            run.stepUndrawn(1);
            p = pictureReport();
            if (Launcher.number(p, "coloured") == before) {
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
    static void requestCapture(Launcher.Run run, Path path) {
        Launcher.Report report = run.report;
        int before = HostRecorder.callsTo("onPictureComplete").size();
        HostActivity.capture(path.toString());
        for (int i = 0; i < 10 && HostRecorder.callsTo("onPictureComplete").size() == before; i++) run.stepUndrawn(1);
        report.capture = HostRecorder.callsTo("onPictureComplete").size() > before && Files.isRegularFile(path)
                ? path.toString()
                : "asked for " + path + "; no file written";
    }

    /**
     * Pulls the timelapse as the phone's host does, one drawFrame call at a time until it answers
     * true, each into the off-screen frame buffer, and keeps every frame drawn as
     * frame_0001.png, frame_0002.png, ... in the folder (frames of an earlier run are removed).
     * Returns what went wrong, or null when every frame was written.
     */
    static String writeTimelapse(Launcher.Report report, Path folder) {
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
            return report.timelapse;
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
        return problem;
    }
}
