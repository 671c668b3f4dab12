package org.qel.desktop;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The dot picture: {@code --dot N} opens a new N x N dot picture through the host activity's
 * {@code initDotMap} (the game holds the side to 1..181 and gives the picture the next free id),
 * with the dot HUD over it: the 24 swatches and the eraser at the bottom, the paper textures
 * above them, back at the top left and share at the top right.
 *
 * <p>In a window the mouse plays the HUD and draws: a click on a swatch chooses its colour, on the
 * eraser toggles it, on a texture chooses it (a locked one asks for a video, which the desktop
 * counts as watched at once); on the picture a click puts a dot, a press held a moment paints the
 * cells the pointer crosses, a quick drag pans once zoomed in, Ctrl or Shift + drag pinches. The
 * keys set the brush too: Left and Right (or [ and ]) the previous and next of the 24 colours, 1 to
 * 9 and 0 the first ten, E the eraser; R replays the drawing, H shows the hint. The picture is saved
 * as the game saves it (going to the background, the HUD's back button) and when the run ends.
 *
 * <p>Headless it draws a fixed pattern by tapping cells through the engine's touch glue: every
 * cell but one in five, row by row, the colour walking through the palette along the diagonals
 * (all 24 colours from a side of 12 up), then erases every dot on one diagonal in eleven. It then
 * asks for a capture and pulls the timelapse frames as the tile picture does:
 * {@code dot-<id>.png} and {@code dot-<id>-timelapse/frame_0001.png} on in the output folder.
 * Last it plays the HUD with taps where its controls are drawn: a swatch, the eraser and a swatch
 * that turns it off, a free texture, the locked gold texture through "ask_gift" and a video, the
 * screen written as {@code dot-<id>-screen.png}, share (the share screen with the picture, which
 * replays; written once the replay is over as {@code dot-<id>-share.png}; its back button returns
 * to the HUD), and back (the picture's own image, then onBack).
 */
public final class DotMode implements Mode {
    static final int PALETTE = 24;
    /** Taps between two frame steps while drawing headless. */
    static final int TAPS_PER_FRAME = 64;
    // GLFW key codes.
    static final int KEY_RIGHT = 262, KEY_LEFT = 263, KEY_LEFT_BRACKET = 91, KEY_RIGHT_BRACKET = 93;
    static final int KEY_0 = 48, KEY_9 = 57, KEY_E = 69, KEY_H = 72, KEY_R = 82;

    private boolean chosen;
    private int side;
    private int pictureId;
    private int colour;
    private boolean eraser;
    private Map<String, String> opened = new LinkedHashMap<>();
    private Map<String, String> now = new LinkedHashMap<>();
    private String drawing;
    private String capture;
    private String timelapse;
    private int taps;
    private Map<String, String> hudOpened = new LinkedHashMap<>();
    /** What the headless HUD visit did, step by step, and what went wrong in the run. */
    private final List<String> hudVisit = new ArrayList<>();
    private final List<String> problems = new ArrayList<>();
    private String screen;
    private String shareScreen;

    @Override public String name() { return "dot"; }

    @Override
    public int option(String[] args, int i) {
        if (!"--dot".equals(args[i])) return -1;
        side = Launcher.Options.positive(Launcher.Options.value(args, i + 1, "--dot"), "--dot");
        chosen = true;
        return i + 1;
    }

    @Override public boolean chosen() { return chosen; }

    @Override public String usage() { return "[--dot N]"; }

    @Override
    public void open(Launcher.Run run) {
        pictureId = HostActivity.initDotMap(0, side);
        run.step(1);
        opened = report();
        now = opened;
        hudOpened = hudReport();
        if (run.window) {
            System.out.println("desktop host: dot picture " + pictureId + "; Left/Right or [ ] colour, 1-9 0 the first"
                    + " ten, E eraser, R replay, H hint");
        }
    }

    @Override
    public void headless(Launcher.Run run, Path output) {
        if (!isOpen()) return;
        drawPattern(run);
        notWritten = TileMode.writeImages(run, output, "dot-" + pictureId);
        visitHud(run, output);
    }

    @Override
    public void key(Launcher.Run run, int key) {
        if (key == KEY_RIGHT || key == KEY_RIGHT_BRACKET) colour = (colour + 1) % PALETTE;
        else if (key == KEY_LEFT || key == KEY_LEFT_BRACKET) colour = (colour + PALETTE - 1) % PALETTE;
        else if (key >= KEY_0 && key <= KEY_9) colour = key == KEY_0 ? 9 : key - KEY_0 - 1;
        else if (key == KEY_E) eraser = !eraser;
        else if (key == KEY_R) {
            DesktopDot.replay();
            return;
        } else if (key == KEY_H) {
            HostActivity.startGuide();
            return;
        } else {
            return;
        }
        DesktopDot.setBrush(colour, eraser);
        System.out.println("desktop host: " + (eraser ? "eraser" : "colour " + colour));
    }

    @Override
    public void finish(Launcher.Run run) {
        // The host leaves the picture here, as the dot HUD's back button does: saved.
        if (isOpen()) HostActivity.saveToXML();
        now = report();
        capture = run.report.capture;
        timelapse = run.report.timelapse;
    }

    @Override
    public Map<String, String> lines() {
        Map<String, String> out = new LinkedHashMap<>();
        if (!isOpen()) {
            out.put("dot picture", "did not open (initDotMap answered " + pictureId + ")");
            return out;
        }
        out.put("dot picture", String.format(Locale.ROOT, "%s, %s x %s cells (asked %d), smallest zoom %s, in %s",
                pictureId, opened.get("side"), opened.get("side"), side, opened.get("minScale"), opened.get("folder")));
        out.put("dots", String.format(Locale.ROOT, "%s on the grid, %s in the drawing history", now.get("dots"),
                now.get("history")));
        if (!hudOpened.isEmpty()) out.put("dot HUD", hudLine(hudOpened));
        if (drawing != null) out.put("drawing", drawing);
        if (capture != null) out.put("capture", capture);
        if (timelapse != null) out.put("timelapse", timelapse);
        if (!hudVisit.isEmpty()) out.put("HUD visit", String.join("; ", hudVisit));
        if (screen != null) out.put("screen", screen);
        if (shareScreen != null) out.put("share screen", shareScreen);
        if (!problems.isEmpty()) out.put("problems", String.join("; ", problems));
        if (!notWritten.isEmpty()) out.put("not written", String.join("; ", notWritten));
        return out;
    }

    @Override
    public boolean ok() { return isOpen() && notWritten.isEmpty() && problems.isEmpty(); }

    /** What the headless run could not write (the capture, timelapse frames). */
    private List<String> notWritten = new ArrayList<>();

    private boolean isOpen() { return pictureId > 0 && "true".equals(opened.get("open")); }

    private static Map<String, String> report() { return Launcher.parseState(DesktopDot.pictureReport()); }

    private static Map<String, String> hudReport() { return Launcher.parseState(DesktopDot.hudReport()); }

    /** "24 swatches in 12 rows, colour 0 ringed, eraser off, texture tex/def_.png (5 of 9 locked), panel at y 246.0". */
    static String hudLine(Map<String, String> hud) {
        if (!"true".equals(hud.get("present"))) return "none";
        return String.format(Locale.ROOT, "%s swatches in %s rows, colour %s ringed, eraser %s, texture %s (%s of %s locked),"
                + " panel at y %s%s", hud.get("swatches"), hud.get("paletteRows"), hud.get("ringColour"),
                "true".equals(hud.get("eraserMark")) ? "on" : "off", hud.get("texture"), hud.get("lockedTextures"),
                hud.get("textures"), hud.get("panelY"), "true".equals(hud.get("shown")) ? "" : ", hidden");
    }

    /** Taps a point of the frame; false (and a problem noted) when the lookup found none. */
    private boolean tapHud(float[] at, String what) {
        if (Launcher.tap(at)) return true;
        problems.add(what + " is not on the screen");
        return false;
    }

    private void expect(boolean good, String done, String problem) {
        if (good) hudVisit.add(done);
        else problems.add(problem);
    }

    private static Map<String, String> shareReport() { return Launcher.parseState(DesktopShare.report()); }

    /** Frames stepped at most while waiting for the share screen's replay to end. */
    static final int MAX_REPLAY_FRAMES = 20_000;

    /**
     * The share button: the screen opens with the picture, which replays; the screen is written
     * once the replay is over ({@code dot-<id>-share.png}); its back button returns to the HUD.
     */
    private void visitShare(Launcher.Run run, Path output) {
        DesktopDot.watchShareHooks();
        if (!tapHud(DesktopDot.controlPosition("dot", "or14"), "the share button")) return;
        run.step(3);  // the capture, then the screen
        Map<String, String> share = shareReport();
        boolean open = "true".equals(share.get("dot")) && "true".equals(share.get("picture"));
        boolean replaying = "true".equals(report().get("replaying"));
        expect(open && replaying && "false".equals(hudReport().get("shown")),
                "share: the screen holds the picture and replays it", "share did not open the screen with the picture");
        if (!open) return;
        int frames = 0;
        while ("true".equals(report().get("replaying")) && frames < MAX_REPLAY_FRAMES) {
            run.stepUndrawn(30);
            frames += 30;
        }
        run.step(1);
        Path shot = output.toAbsolutePath().resolve("dot-" + pictureId + "-share.png");
        if (DesktopEngine.writeScreen(shot.toString())) shareScreen = shot.toString();
        else notWritten.add("share screen: " + shot);
        if (tapHud(DesktopDot.controlPosition("share", "bt7"), "the share screen's back button")) {
            run.step(2);
            Map<String, String> hud = hudReport();
            expect("true".equals(hud.get("shown")) && "true".equals(hud.get("pictureInHud"))
                            && "tapNavBtnBackRight(true)".equals(shareReport().get("hooks")),
                    "its back button: tapNavBtnBackRight(true), the picture back in the HUD",
                    "the share screen's back button did not return to the HUD");
        }
    }

    /** Plays the HUD with taps: swatch, eraser, textures, the locked gold texture, the screen, back. */
    private void visitHud(Launcher.Run run, Path output) {
        if (!"true".equals(hudReport().get("present"))) {
            problems.add("no dot HUD");
            return;
        }
        if (tapHud(DesktopDot.swatchPosition(7), "swatch 7")) {
            run.step(1);
            expect("7".equals(report().get("selectedColour")) && "7".equals(hudReport().get("ringColour")),
                    "swatch 7 ringed and drawing", "swatch 7 did not select colour 7");
        }
        if (tapHud(DesktopDot.controlPosition("dot", "or15"), "the eraser")) {
            run.step(1);
            boolean on = "true".equals(report().get("eraser"));
            tapHud(DesktopDot.swatchPosition(12), "swatch 12");
            run.step(2);
            expect(on && "false".equals(report().get("eraser")) && "12".equals(report().get("selectedColour")),
                    "eraser on, and off again with swatch 12", "the eraser did not turn on and off");
        }
        if (tapHud(DesktopDot.textureRowPosition(1), "the wood texture")) {
            run.step(1);
            expect("tex/wood_.png".equals(hudReport().get("texture")), "texture tex/wood_.png",
                    "the wood texture was not chosen");
        }
        int lockedBefore = Integer.parseInt(hudReport().getOrDefault("lockedTextures", "0"));
        if (tapHud(DesktopDot.textureRowPosition(6), "the gold texture")) {
            run.step(20);  // "ask_gift" comes in, when the texture is still locked
            float[] watch = DesktopDot.controlPosition("ask_gift", "or3");
            if (watch.length == 2) {
                tapHud(watch, "the video button");
                run.step(2);
            }
            Map<String, String> hud = hudReport();
            int lockedAfter = Integer.parseInt(hud.getOrDefault("lockedTextures", "0"));
            String how = watch.length == 2 ? "unlocked by a video" : "already unlocked";
            expect("tex/gold_.png".equals(hud.get("texture")) && (watch.length != 2 || lockedAfter == lockedBefore - 1),
                    "texture tex/gold_.png " + how, "the gold texture was not chosen (" + how + ")");
        }
        Path shot = output.toAbsolutePath().resolve("dot-" + pictureId + "-screen.png");
        run.step(1);
        if (DesktopEngine.writeScreen(shot.toString())) screen = shot.toString();
        else notWritten.add("screen: " + shot);
        visitShare(run, output);
        int backs = HostRecorder.callsTo("onBack").size();
        if (tapHud(DesktopDot.controlPosition("dot", "bt2"), "the back button")) {
            run.step(3);
            Path image = Path.of(opened.getOrDefault("folder", ""), pictureId + ".png");
            expect(Files.isRegularFile(image) && HostRecorder.callsTo("onBack").size() == backs + 1,
                    "back: " + image.getFileName() + " written, then onBack", "back did not write the image and call onBack");
        }
    }

    /** Taps a cell, as a finger that touches and lifts at once; false when it is off the frame. */
    private boolean tapCell(Launcher.Run run, int row, int column) {
        if (!Launcher.tap(DesktopDot.cellPosition(row, column))) return false;
        if (++taps % TAPS_PER_FRAME == 0) run.step(1);
        return true;
    }

    private void drawPattern(Launcher.Run run) {
        int n = Integer.parseInt(opened.getOrDefault("side", "0"));
        int drawn = 0, erased = 0, missed = 0;
        for (int row = 0; row < n; row++) {
            for (int column = 0; column < n; column++) {
                if ((row * 7 + column * 3) % 5 == 0) continue;
                DesktopDot.setBrush((row + column) % PALETTE, false);
                if (tapCell(run, row, column)) drawn++;
                else missed++;
            }
        }
        run.step(1);
        for (int row = 0; row < n; row++) {
            for (int column = 0; column < n; column++) {
                if ((row + 2 * column) % 11 != 0 || (row * 7 + column * 3) % 5 == 0) continue;
                DesktopDot.setBrush(0, true);
                if (tapCell(run, row, column)) erased++;
            }
        }
        DesktopDot.setBrush(0, false);
        run.step(1);
        now = report();
        drawing = String.format(Locale.ROOT, "%d taps: %d dots drawn in %d colours, %d erased%s", taps, drawn,
                Math.min(PALETTE, 2 * n - 1), erased, missed > 0 ? ", " + missed + " cells off the screen" : "");
        // Every tap on the picture draws or erases its cell: a HUD control over the picture would
        // take some.
        int dots = Integer.parseInt(now.getOrDefault("dots", "0"));
        if (dots != drawn - erased) problems.add((drawn - erased) + " dots tapped, " + dots + " on the grid");
    }
}
