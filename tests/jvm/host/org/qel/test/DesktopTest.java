package org.qel.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.qel.desktop.Launcher;
import org.qel.desktop.MouseTouches;

/**
 * The desktop host: a headless run of the launched application alone, the option parser, and the
 * mouse turned into touches. Arguments: libgame.so, the test library.
 */
public final class DesktopTest {
    /** Notes every touch batch as "began 0@100,200 1@980,1720". */
    static final class RecordingSink implements MouseTouches.Sink {
        final List<String> lines = new ArrayList<>();

        void add(String what, int[] ids, float[] xs, float[] ys) {
            StringBuilder sb = new StringBuilder(what);
            for (int i = 0; i < ids.length; i++) sb.append(' ').append(ids[i]).append('@').append((int) xs[i]).append(',').append((int) ys[i]);
            lines.add(sb.toString());
        }

        @Override public void began(int[] ids, float[] xs, float[] ys) { add("began", ids, xs, ys); }
        @Override public void moved(int[] ids, float[] xs, float[] ys) { add("moved", ids, xs, ys); }
        @Override public void ended(int[] ids, float[] xs, float[] ys) { add("ended", ids, xs, ys); }
        @Override public void cancelled(int[] ids, float[] xs, float[] ys) { add("cancelled", ids, xs, ys); }
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];

        Check.run("a headless run steps its frames and reports them", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {
                library, "--no-picture", "--headless", "--frames", "30", "--size", "720x1280",
                "--writable", Files.createTempDirectory("desktop").toString()});
            Launcher.Report r = Launcher.run(o);
            Check.isTrue(r.ok(), "launched");
            Check.equal("headless", r.mode, "mode");
            Check.equal(30, r.frames, "frames");
            Check.equal(720, r.width, "width");
            Check.equal(1280, r.height, "height");
            Check.equal("720x1280", r.state.get("design"), "design resolution");
            Check.equal("fixedWidth", r.state.get("policy"), "policy");
            Check.equal("30", r.state.get("frames"), "the engine counted the frames");
            Check.equal(0xFFFFFFFF, r.centrePixel, "white");
            Check.isTrue(Math.abs(r.gameSeconds - 0.5) < 1e-4, "half a second of game time");
            String text = r.toString();
            Check.isTrue(text.startsWith("desktop host: headless run finished"), "report headline: " + text);
            Check.isTrue(text.contains("30 stepped"), "report frames");
            Check.isTrue(text.contains("#FFFFFFFF"), "report pixel");
        });

        Check.run("options", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {"lib.so"});
            Check.equal("lib.so", o.library, "library");
            Check.equal(null, o.frames, "frames unset");
            Check.isTrue(!o.headless, "window when a display is present");
            String[][] bad = {
                {}, {"--headless"}, {"lib.so", "--frames"}, {"lib.so", "--frames", "0"}, {"lib.so", "--frames", "x"},
                {"lib.so", "--size", "100"}, {"lib.so", "--size", "0x10"}, {"lib.so", "--what"}, {"a.so", "b.txt", "c.txt"},
                {"lib.so", "--leaderboard"}, {"lib.so", "--leaderboard", "ftp://127.0.0.1"}, {"lib.so", "--leaderboard", "http://"},
                {"lib.so", "--leaderboard", "127.0.0.1:8080"}, {"lib.so", "--leaderboard", "https:///index"},
            };
            for (String[] b : bad) Check.refuses(() -> Launcher.Options.parse(b), "refused: " + Arrays.toString(b));
        });

        Check.run("--leaderboard points the game at a server for that run only", () -> {
            Path writable = Files.createTempDirectory("desktop-leaderboard");
            String[] base = {library, "--no-picture", "--headless", "--frames", "1", "--size", "720x1280",
                             "--writable", writable.toString()};
            String[] withServer = Arrays.copyOf(base, base.length + 2);
            withServer[base.length] = "--leaderboard";
            withServer[base.length + 1] = "HTTP://127.0.0.1:9/";
            Launcher.Options o = Launcher.Options.parse(withServer);
            Check.equal("HTTP://127.0.0.1:9/", o.leaderboard, "option");
            Launcher.Report r = Launcher.run(o);
            Check.isTrue(r.ok(), "launched");
            Check.equal("HTTP://127.0.0.1:9", r.leaderboard, "the server the game uses");
            Check.isTrue(r.toString().contains("leaderboard   HTTP://127.0.0.1:9"), "reported: " + r);
            Check.isTrue(Files.readString(writable.resolve("UserDefault.json")).contains("HTTP://127.0.0.1:9/"),
                         "kept in the settings store");
            r = Launcher.run(Launcher.Options.parse(base));
            Check.equal("", r.leaderboard, "a run without the option has none");
            Check.isTrue(r.toString().contains("leaderboard   no server"), "reported: " + r);
        });

        Check.run("one finger", () -> {
            RecordingSink sink = new RecordingSink();
            MouseTouches m = new MouseTouches(sink, 1080, 1920);
            m.drag(5, 5);  // no button down: nothing
            m.press(100, 200, false);
            m.press(1, 1, false);  // already down: ignored
            m.drag(150, 250);
            m.drag(150, 250);  // no movement: nothing
            m.release(160, 260);
            m.release(160, 260);
            Check.equal(Arrays.asList("began 0@100,200", "moved 0@150,250", "ended 0@160,260"), sink.lines, "touches");
        });

        Check.run("a mirrored second finger for pinching", () -> {
            RecordingSink sink = new RecordingSink();
            MouseTouches m = new MouseTouches(sink, 1080, 1920);
            m.press(440, 860, true);
            m.drag(340, 760);
            m.cancel();
            m.setFrameSize(100, 100);
            m.press(10, 20, true);
            m.release(30, 40);
            Check.equal(Arrays.asList("began 0@440,860 1@640,1060", "moved 0@340,760 1@740,1160",
                                      "cancelled 0@340,760 1@740,1160", "began 0@10,20 1@90,80", "ended 0@30,40 1@70,60"),
                        sink.lines, "two fingers through the centre");
        });

        Check.run("the mouse reaches the engine as touches", () -> {
            System.load(args[1]);
            HostProbe.runCountingScene();
            org.qel.engine.EngineBridge.step(1f / 60);
            HostProbe.takeEvents();
            MouseTouches m = new MouseTouches(MouseTouches.engine(), 720, 1280);
            m.press(100, 200, true);
            m.release(110, 210);
            Check.equal("began 0@100,1080 1@620,200\nended 0@110,1070 1@610,210\n", HostProbe.takeEvents(),
                        "design units, bottom-left origin");
        });

        Check.finish();
    }
}
