package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The tile picture's tutorial run by the host: the sample picture opened through initTileMap,
 * the tutorial started through startGuide and stepped frame by frame, fingers through the touch
 * glue (frame pixels, top-left origin) on a launched application with a 720 x 1280 headless
 * surface, completion read through isGuideComplete. Arguments: libgame.so, the test library, the
 * built assets, the checked-in assets.
 */
public final class GuideScriptTest {
    // The sample's target cells (grid row, column): colour 17 for the tap step, colour 3 for the drag.
    static final int[][] TAP_CELLS = {{24, 37}, {24, 38}, {25, 36}, {25, 37}, {25, 38}, {26, 36}, {26, 37}, {26, 38}};
    static final int[][][] DRAG_ROWS = {
        {{24, 23}, {24, 24}, {24, 25}}, {{25, 23}, {25, 24}, {25, 25}}, {{26, 23}, {26, 24}, {26, 25}}};

    static void tap(float[] p) {
        began(1, p);
        ended(1, p);
        steps(1);
    }

    /** A spread about the middle from `from` to `to` apart, then a frame. */
    static void pinch(float from, float to) {
        spread(from, to);
        steps(1);
    }

    /** Holds on the first cell until it paints, drags over the others, lifts. */
    static void drag(int[][] cells) {
        began(1, tile(cells[0]));
        steps(6);
        for (int i = 1; i < cells.length; i++) {
            moved(1, tile(cells[i]));
            steps(1);
        }
        ended(1, tile(cells[cells.length - 1]));
        steps(1);
    }

    static float[] tile(int[] cell) { return tileCentre(cell[0], cell[1]); }

    static int step() { return (int) GuideProbe.state()[0]; }

    static float[] state() { return GuideProbe.state(); }

    static List<List<Object>> guideEvents() {
        List<List<Object>> out = new ArrayList<>();
        for (HostRecorder.Call c : HostRecorder.callsTo("trackEvent")) {
            if (c.args.size() == 4) out.add(c.args);
        }
        return out;
    }

    static Path sample;
    static int openings;

    /** Opens the sample picture under a new save name as the host does, then starts the tutorial. */
    static void openAndStart() {
        HostActivity.initTileMap(sample.toString(), "guide" + openings++, false, 0, 0, 1, 0, 0, 1);
        steps(1);
        HostActivity.startGuide();
        steps(1);
        HostRecorder.clearCalls();
    }

    static void toTapStep() {
        pinch(100, 300);
    }

    static void toDragStep() {
        toTapStep();
        for (int[] c : TAP_CELLS) tap(tile(c));
    }

    static void toTextureStep() {
        toDragStep();
        for (int[][] row : DRAG_ROWS) drag(row);
    }

    static void toRowStep() {
        toTextureStep();
        tap(GuideProbe.textureButton());
        steps(15);
    }

    public static void main(String[] args) throws Exception {
        launch(args, "guide-scripts");
        sample = Path.of(args[3], "pictures", "sample.txt");

        Check.run("a fresh install has not completed the tutorial", () -> {
            Check.isTrue(!HostActivity.isGuideComplete(), "isGuideComplete false");
            Check.isTrue(!GuideProbe.storedComplete(), "nothing stored");
        });

        Check.run("the pinch step: 2.9 times fitScale stays, 3.0 times moves on", () -> {
            openAndStart();
            float[] s = state();
            Check.equal(1, step(), "the pinch step shown");
            Check.isTrue(s[4] == 1 && s[6] == 1, "the scene follows the tutorial, the overlay is open");
            float[] holes = GuideProbe.holes();
            Check.isTrue(holes.length == 5 && holes[4] == 1, "one circle hole");
            pinch(100, 290);
            Check.equal(1, step(), "2.9 times fitScale: still the pinch step");
            Check.isTrue(Math.abs(state()[8] - 2.9f) < 1e-4, "zoomed to 2.9 x fitScale: " + state()[8]);
            // The fingers go down 290 apart and spread to 300: 3.0 times fitScale.
            began(1, at(215, 640));
            began(2, at(505, 640));
            moved2(at(210, 640), at(510, 640));
            Check.equal(2, step(), "3.0 times fitScale: the tap step");
            ended(1, at(210, 640));
            ended(2, at(510, 640));
            steps(1);
            Check.isTrue(Math.abs(state()[8] - 4) < 1e-4, "the tap step zooms to 4 x fitScale");
            Check.equal(17, (int) state()[5], "target 1's colour selected");
        });

        Check.run("the tap step: the target cells, taps outside the holes stay out, inside they count", () -> {
            openAndStart();
            toTapStep();
            float[] holes = GuideProbe.holes();
            Check.isTrue(holes.length == 13 && holes[12] == 0, "three rectangle holes");
            Check.equal(8, (int) state()[2], "eight target cells");
            tap(tile(new int[] {25, 35}));
            Check.equal(0, applied(25, 35), "a tap outside the holes colours nothing");
            for (int i = 0; i < TAP_CELLS.length; i++) {
                Check.equal(2, step(), "still the tap step before tap " + i);
                tap(tile(TAP_CELLS[i]));
                Check.equal(17, applied(TAP_CELLS[i][0], TAP_CELLS[i][1]), "tap " + i + " coloured");
            }
            Check.equal(3, step(), "the drag step after the eighth tap");
            Check.equal(3, (int) state()[5], "target 2's colour selected");
            Check.equal(9, (int) state()[2], "nine target cells");
        });

        Check.run("the drag step: painted cells count, a drag out of the holes paints nothing there", () -> {
            openAndStart();
            toDragStep();
            drag(new int[][] {{25, 23}, {25, 22}});
            Check.equal(3, applied(25, 23), "painted inside the hole");
            Check.equal(0, applied(25, 22), "nothing painted outside");
            Check.equal(1, (int) state()[1], "one counted");
            drag(new int[][] {{25, 24}, {25, 25}});
            drag(DRAG_ROWS[0]);
            drag(DRAG_ROWS[2]);
            Check.equal(4, step(), "the texture button step after nine cells");
            Check.isTrue(guideEvents().isEmpty(), "no analytics yet");
        });

        Check.run("the texture button and row 1 move on; the closing message; a touch closes", () -> {
            openAndStart();
            toTextureStep();
            float[] button = GuideProbe.textureButton();
            float[] holes = GuideProbe.holes();
            Check.isTrue(button.length == 2 && holes.length == 5 && holes[4] == 1, "a circle hole at the texture button");
            Check.isTrue(Math.abs(holes[0] - button[0]) < 1e-3 && Math.abs(holes[1] - button[1]) < 1e-3, "centred on it");
            tap(button);
            Check.equal(4, step(), "the panel slides first");
            steps(15);
            Check.equal(5, step(), "the texture row step after the slide");
            float[] row = GuideProbe.textureRow(1);
            holes = GuideProbe.holes();
            Check.isTrue(row.length == 2 && Math.abs(holes[0] - row[0]) < 1e-3, "a circle hole at row 1");
            Check.isTrue(!HostActivity.isGuideComplete(), "not complete before the row");
            tap(row);
            float[] s = state();
            Check.isTrue(s[0] == 0 && s[3] == 1 && s[4] == 0, "complete: " + java.util.Arrays.toString(s));
            Check.isTrue(HostActivity.isGuideComplete(), "isGuideComplete");
            Check.isTrue(GuideProbe.storedComplete(), "\"_g_s_y_\" stored true");
            Check.equal(List.of(List.of("Guide", "complete", "complete", 1)), guideEvents(), "the complete event");
            Check.isTrue(s[6] == 1 && s[7] == 0, "the closing message shows, not closable yet");
            tap(at(360, 640));
            Check.equal(1f, state()[6], "a touch before the bubble arrives does nothing");
            steps(32);
            Check.equal(1f, state()[7], "closable once the bubble arrived");
            tap(at(360, 640));
            Check.equal(0f, state()[6], "the touch closed the overlay");
            Check.equal(1, (int) state()[5], "colour 1 selected");
            Check.equal(1, guideEvents().size(), "one event only");
        });

        Check.run("a skip at each step sends skip and remembers the tutorial", () -> {
            for (int at = 1; at <= 5; at++) {
                openAndStart();
                if (at == 2) toTapStep();
                if (at == 3) toDragStep();
                if (at == 4) toTextureStep();
                if (at == 5) toRowStep();
                Check.equal(at, step(), "at step " + at);
                tap(GuideProbe.skipButton());
                float[] s = state();
                Check.isTrue(s[0] == 0 && s[3] == 1 && s[4] == 0, "skipped at step " + at + ": " + java.util.Arrays.toString(s));
                Check.equal(0f, s[6], "the overlay closed at step " + at);
                Check.equal(1, (int) s[5], "colour 1 selected at step " + at);
                List<List<Object>> events = guideEvents();
                Check.equal(1, events.size(), "one event at step " + at);
                Check.equal(List.of("Guide", "skip", "skip", 1), events.isEmpty() ? null : events.get(0), "the skip event");
                Check.isTrue(HostActivity.isGuideComplete(), "isGuideComplete after a skip at step " + at);
                steps(1);
            }
        });

        Check.finish();
    }
}
