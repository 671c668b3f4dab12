package org.qel.desktop;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import org.qel.host.HostActivity;

/**
 * The dot picture: {@code --dot N} opens a new N x N dot picture through the host activity's
 * {@code initDotMap} (the game holds the side to 1..181 and gives the picture the next free id).
 *
 * <p>In a window the mouse draws: a click puts a dot, a press held a moment paints the cells the
 * pointer crosses, a quick drag pans once zoomed in, Ctrl or Shift + drag pinches. In place of the
 * dot HUD the keys choose the brush: Left and Right (or [ and ]) the previous and next of the 24
 * colours, 1 to 9 and 0 the first ten, E the eraser; R replays the drawing, H shows the hint. The
 * picture is saved as the game saves it (going to the background) and when the run ends.
 *
 * <p>Headless it draws a fixed pattern by tapping cells through the engine's touch glue: every
 * cell but one in five, row by row, the colour walking through the palette along the diagonals
 * (all 24 colours from a side of 12 up), then erases every dot on one diagonal in eleven. It then
 * asks for a capture and pulls the timelapse frames as the tile picture does:
 * {@code dot-<id>.png} and {@code dot-<id>-timelapse/frame_0001.png} on in the output folder.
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
        if (drawing != null) out.put("drawing", drawing);
        if (capture != null) out.put("capture", capture);
        if (timelapse != null) out.put("timelapse", timelapse);
        if (!notWritten.isEmpty()) out.put("not written", String.join("; ", notWritten));
        return out;
    }

    @Override
    public boolean ok() { return isOpen() && notWritten.isEmpty(); }

    /** What the headless run could not write (the capture, timelapse frames). */
    private List<String> notWritten = new ArrayList<>();

    private boolean isOpen() { return pictureId > 0 && "true".equals(opened.get("open")); }

    private static Map<String, String> report() { return Launcher.parseState(DesktopDot.pictureReport()); }

    /** Taps a cell, as a finger that touches and lifts at once; false when it is off the frame. */
    private boolean tapCell(Launcher.Run run, int row, int column) {
        float[] at = DesktopDot.cellPosition(row, column);
        if (at == null || at.length < 2) return false;
        Launcher.tap(at[0], at[1]);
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
    }
}
