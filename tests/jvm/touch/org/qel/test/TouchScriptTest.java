package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.qel.engine.EngineBridge;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * Touch scripts on the tile picture through the host's touch glue (frame pixels, top-left origin)
 * on a launched application with a 720 x 1280 headless surface, stepped frame by frame; and the
 * progress files written by the background, the natives and the replacement of the scene.
 * Arguments: libgame.so, the test library, the built assets, the checked-in assets.
 */
public final class TouchScriptTest {
    static float[] plus(float[] p, float dx, float dy) { return new float[] {p[0] + dx, p[1] + dy}; }

    static float[] tile(int r, int c) { return tileCentre(r, c); }

    // ---- the view: {scale, fitScale, maxScale, x, y, homeX, homeY, numberOpacity, shown, together} ----

    static float scale() { return TouchProbe.view()[0]; }

    static float fit() { return TouchProbe.view()[1]; }

    static float x() { return TouchProbe.view()[3]; }

    static float y() { return TouchProbe.view()[4]; }

    static boolean near(float a, float b) { return Math.abs(a - b) < 1e-3f; }

    /** 20 x 20 cells of colour 1 with a bottom row of colour 2: a 30 x 30 grid. */
    static String pictureText() {
        StringBuilder sb = new StringBuilder("line 0 0\n");
        for (int r = 0; r < 20; r++) {
            for (int c = 0; c < 20; c++) sb.append(r == 19 ? "2 " : "1 ");
            sb.append('\n');
        }
        return sb.append("line 2\n#FF0000FF 1\n#0000FFFF 2\n").toString();
    }

    static Path pictureFile;
    static int openings;

    /** Opens the picture under a new save name as the host does; answers the save name. */
    static String open() {
        String name = "script" + openings++;
        HostActivity.initTileMap(pictureFile.toString(), name, false, 100, 200, 5, 360, 1280, 0.5f);
        steps(1);
        HostRecorder.clearCalls();
        return name;
    }

    static String read(Path file) throws java.io.IOException { return new String(Files.readAllBytes(file), StandardCharsets.UTF_8); }

    public static void main(String[] args) throws Exception {
        Path writable = launch(args, "touch-scripts");
        pictureFile = writePicture(writable, pictureText());

        Check.run("opening restores the view to (0, 0) as home at fitScale", () -> {
            open();
            float[] v = TouchProbe.view();
            Check.equal(2, tile(0, 0).length, "a grid");
            Check.isTrue(v[3] == 0 && v[4] == 0 && v[5] == 0 && v[6] == 0, "at home (0, 0): " + java.util.Arrays.toString(v));
            Check.isTrue(near(v[0], 720f / (30 * 128)), "fitScale");
        });

        Check.run("a finger lifted after 0.05 s colours by tap, without vibration", () -> {
            open();
            HostActivity.setVibrate(true);
            float[] p = tile(10, 10);
            began(1, p);
            steps(3);
            Check.equal(0, applied(10, 10), "not yet coloured");
            ended(1, p);
            Check.equal(1, applied(10, 10), "coloured by the tap");
            Check.equal(1, HostRecorder.callsTo("getData").size(), "one progress report");
            Check.equal(0, HostRecorder.callsTo("vibrate").size(), "no vibration");
        });

        Check.run("held 0.1 s a finger colours by the press and vibrates when enabled", () -> {
            for (boolean vibrate : new boolean[] {true, false}) {
                open();
                HostActivity.setVibrate(vibrate);
                float[] p = tile(10, 10);
                began(1, p);
                steps(6);
                Check.equal(1, applied(10, 10), "coloured while held (vibration " + vibrate + ")");
                List<HostRecorder.Call> v = HostRecorder.callsTo("vibrate");
                Check.equal(vibrate ? 1 : 0, v.size(), "vibrations: " + v);
                if (vibrate) Check.equal(0.2f, v.get(0).args.get(0), "0.2 s");
                // Dragging on paints the tiles the finger crosses.
                moved(1, tile(10, 11));
                moved(1, tile(10, 12));
                ended(1, tile(10, 12));
                Check.equal(1, applied(10, 12), "painted by dragging");
                Check.equal(3, TouchProbe.historySize(), "three steps");
            }
        });

        Check.run("moves of 4 units never pan; 6 units pan by 1.2 times the delta", () -> {
            open();
            spread(100, 250);  // zoomed in
            Check.isTrue(scale() > fit(), "zoomed in");
            float x0 = x(), y0 = y();
            float[] p = at(300, 600);
            began(1, p);
            for (int i = 0; i < 10; i++) {
                p = plus(p, 4, -4);
                moved(1, p);
            }
            Check.isTrue(x() == x0 && y() == y0, "4-unit moves leave the picture");
            p = plus(p, 6, 0);
            moved(1, p);
            Check.isTrue(near(x(), x0 + 7.2f) && y() == y0, "6 units pan by 7.2: " + (x() - x0));
            Check.isTrue(TouchProbe.view()[9] == 1, "layers together");
            ended(1, p);
        });

        Check.run("a finger lifted 11 units away is no tap; 10 units is", () -> {
            open();
            spread(100, 533);  // tiles about 64 units wide
            float[] p = plus(tile(14, 14), -20, 0);
            began(1, p);
            steps(2);
            ended(1, plus(p, 11, 0));
            Check.equal(0, applied(14, 14), "11 units: no tap");
            began(1, p);
            steps(2);
            ended(1, plus(p, 10, 0));
            Check.equal(1, applied(14, 14), "10 units: a tap");
        });

        Check.run("a pinch is clamped to its range and pinching out lands exactly home", () -> {
            open();
            began(1, at(400, 700));
            began(2, at(500, 700));
            moved2(at(0, 700), at(720, 700));
            float[] v = TouchProbe.view();
            Check.equal(v[2], v[0], "clamped to maxScale");
            Check.isTrue(v[3] != v[5] || v[4] != v[6], "moved off home");
            moved2(at(359, 700), at(361, 700));
            v = TouchProbe.view();
            Check.equal(v[1], v[0], "clamped to fitScale");
            Check.isTrue(v[3] == v[5] && v[4] == v[6], "exactly home: " + java.util.Arrays.toString(v));
            Check.isTrue(v[9] == 1, "layers together");
            ended(1, at(359, 700));
            ended(2, at(361, 700));
        });

        Check.run("after one of two fingers lifts the other neither pans nor paints until all are up", () -> {
            open();
            float[] a = tile(12, 12), b = tile(12, 16);
            began(1, a);
            began(2, b);
            b = plus(b, 80, 0);
            moved2(a, b);
            ended(2, b);
            float x0 = x(), y0 = y();
            for (int i = 0; i < 6; i++) {
                a = plus(a, 30, 20);
                moved(1, a);
                steps(3);
            }
            Check.isTrue(x() == x0 && y() == y0, "no pan");
            ended(1, a);
            Check.equal(0, TouchProbe.historySize(), "no paint, no tap");
            began(3, at(300, 600));
            moved(3, at(290, 600));
            ended(3, at(290, 600));
            Check.isTrue(x() != x0, "a new gesture pans");
        });

        Check.run("the numbers fade in as the example of maxScale 0.667 says", () -> {
            open();
            float[][] cases = {
                {0.667f, 0.1f, 0.1333f, -1}, {0.667f, 0.1f, 0.1334f, 0}, {0.667f, 0.1f, 0.2400f, 250},
                {0.667f, 0.1f, 0.2402f, 255}, {0.667f, 0.14f, 0.14f, 0}, {0.3f, 0.3f, 0.3f, 255},
            };
            for (float[] c : cases) {
                Check.equal((int) c[3], TouchProbe.numberFade(c[0], c[1], c[2]), "opacity at " + c[2] + " (fit " + c[1] + ")");
            }
        });

        Check.run("a complete picture ignores taps but pans", () -> {
            open();
            for (int r = 5; r < 25; r++)
                for (int c = 5; c < 25; c++) TouchProbe.paint(r == 24 ? 2 : 1, r, c);
            Check.equal(fit(), scale(), "completion shows the whole picture");
            HostRecorder.clearCalls();
            spread(100, 250);
            String before = TouchProbe.state();
            began(1, tile(10, 10));
            ended(1, tile(10, 10));
            Check.equal(before, TouchProbe.state(), "the tap changed nothing");
            Check.equal(0, HostRecorder.callsTo("getData").size(), "no report");
            float x0 = x();
            began(1, at(300, 600));
            moved(1, at(320, 600));
            ended(1, at(320, 600));
            Check.isTrue(near(x(), x0 + 24), "panned");
        });

        Check.run("the background, the saveToXML native and a replaced scene write the files", () -> {
            String name = open();
            began(1, tile(10, 10));
            ended(1, tile(10, 10));
            Path grid = writable.resolve(name + ".xml");
            Check.isTrue(!Files.exists(grid), "nothing saved yet");
            EngineBridge.enterBackground();
            EngineBridge.enterForeground();
            StringBuilder row10 = new StringBuilder("<string>");
            for (int c = 0; c < 30; c++) row10.append(c == 10 ? "1 " : "0 ");
            String gridText = read(grid);
            Check.isTrue(gridText.contains(row10.append("</string>").toString()), "background wrote the grid");
            Check.equal(30, gridText.split("<string>", -1).length - 1, "30 rows");
            Check.equal("0", read(writable.resolve(name + ".xml_w.xml")), "wrong count");
            Check.isTrue(read(writable.resolve(name + ".xml_r.xml")).contains("<string>10 10 1 0 0 </string>"), "history");

            TouchProbe.paint(2, 11, 11);  // a wrong tile
            HostActivity.saveToXML();
            Check.equal("1", read(writable.resolve(name + ".xml_w.xml")), "the native wrote the count");

            TouchProbe.paint(1, 12, 12);
            String other = open();  // replaces the scene
            Check.isTrue(!other.equals(name), "another picture");
            Check.isTrue(read(writable.resolve(name + ".xml_r.xml")).contains("<string>12 12 1 0 0 </string>"),
                         "the replaced scene saved");
        });

        Check.run("reopening restores colours, the wrong count and home; readFormXML again changes nothing", () -> {
            String name = "script1000";
            HostActivity.initTileMap(pictureFile.toString(), name, false, 100, 200, 5, 360, 1280, 0.5f);
            steps(1);
            TouchProbe.paint(1, 10, 10);
            TouchProbe.paint(2, 11, 11);
            HostActivity.initTileMap(pictureFile.toString(), name, false, 100, 200, 5, 360, 1280, 0.5f);
            steps(1);
            Check.equal(1, applied(10, 10), "right tile");
            Check.equal(-2, applied(11, 11), "wrong tile");
            Check.equal(1, TouchProbe.errorCount(), "wrong count");
            float[] v = TouchProbe.view();
            Check.isTrue(v[3] == 0 && v[4] == 0 && v[5] == 0 && v[6] == 0, "home (0, 0)");
            String restored = TouchProbe.state();
            HostActivity.readFormXML();
            HostActivity.readFormXML();
            Check.equal(restored, TouchProbe.state(), "a second restore changes nothing");
            HostActivity.clearScene();
            Check.equal(0, TouchProbe.view().length, "cleared: no grid");
            began(1, at(360, 640));
            steps(6);
            ended(1, at(360, 640));
        });

        Check.run("a destroyDirector from inside the tap's getData ends the engine once the tap is handled", () -> {
            open();
            HostRecorder.setListener(call -> {
                if (call.method.equals("getData")) HostActivity.destroyDirector();
            });
            float[] p = tile(10, 10);
            began(1, p);
            ended(1, p);
            HostRecorder.setListener(null);
            Check.equal(1, HostRecorder.callsTo("getData").size(), "the tap reported its progress");
            Check.equal("none", engineState().get("scene"), "the engine shut down after the tap");
            Check.equal("false", engineState().get("animating"), "the loop stopped");
            Check.isTrue(EngineBridge.surfaceCreated(720, 1280), "launched again");
            steps(1);
        });

        Check.finish();
    }
}
