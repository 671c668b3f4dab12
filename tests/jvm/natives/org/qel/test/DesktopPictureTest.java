package org.qel.test;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.List;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's main job: opening a picture (the bundled sample, or a file given on the
 * command line) through the host activity's initTileMap, its report, and the headless colouring
 * by taps through the engine's touch glue. Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopPictureTest {
    /** Two colours over five tiles. */
    static final String PICTURE = "line 0 0\n1 1 0 \n2 1 2 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n";

    static Launcher.Report headless(String library, String assets, String... more) throws IOException {
        return DesktopRun.headless(library, assets, Files.createTempDirectory("desktop-picture"), more);
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];
        Path dir = Files.createTempDirectory("desktop-pictures");

        Check.run("options: a picture after the library, or none", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {"lib.so", "my pic.txt"});
            Check.equal("lib.so", o.library, "library");
            Check.equal("my pic.txt", o.picture, "picture");
            Check.isTrue(Launcher.Options.parse(new String[] {"lib.so", "--no-picture"}).noPicture, "--no-picture");
            Check.equal(null, Launcher.Options.parse(new String[] {"lib.so"}).picture, "the sample by default");
            for (String[] bad : new String[][] {{"a.so", "b.txt", "c.txt"}, {"a.so", "b.txt", "--no-picture"}}) {
                Check.refuses(() -> Launcher.Options.parse(bad), "refused: " + String.join(" ", bad));
            }
        });

        Check.run("save names are made of letters, digits and '_' from the file name", () -> {
            String[][] cases = {
                {"/x/sample.txt", "sample"}, {"heart", "heart"}, {"/a/my pic-2.v1.txt", "my_pic_2_v1"},
                {"../../etc/passwd", "passwd"}, {"/p/.txt", "_txt"}, {"/p/\u00e9t\u00e9.txt", "_t_"},
                {"/p/a..b.txt", "a__b"}, {"/", "picture"},
            };
            for (String[] c : cases) Check.equal(c[1], Launcher.saveNameOf(Paths.get(c[0])), "save name of " + c[0]);
            // Cut so that its longest file, "<save>.xml_r.xml", keeps within 255 bytes.
            String longName = Launcher.saveNameOf(Paths.get("/p/" + "a".repeat(300) + ".txt"));
            Check.equal("a".repeat(245), longName, "a long file name's save name");
        });

        Check.run("a picture file that does not exist is refused before the run", () -> {
            boolean refused = false;
            try {
                headless(library, assets, dir.resolve("none.txt").toString());
            } catch (IOException e) {
                refused = e.getMessage().contains("none.txt");
            }
            Check.isTrue(refused, "refused with the file's name");
        });

        Check.run("the bundled sample opens by default and is reported", () -> {
            Launcher.Report r = headless(library, assets);
            Check.isTrue(r.ok(), "run finished: " + r);
            Check.isTrue(r.pictureFile.endsWith("pictures/sample.txt"), "the sample: " + r.pictureFile);
            Check.equal("sample", r.saveName, "save name");
            Check.equal("40", r.pictureOpened.get("width"), "width");
            Check.equal("40", r.pictureOpened.get("height"), "height");
            Check.equal("1600", r.pictureOpened.get("tiles"), "tiles");
            Check.equal("19", r.pictureOpened.get("colours"), "colours");
            Check.equal("0", r.pictureOpened.get("coloured"), "a fresh opening");
            String text = r.toString();
            Check.isTrue(text.contains("as \"sample\": 40 x 40 cells, 1600 tiles, 19 colours"), "report line: " + text);
            Check.equal("complete after 1600 taps on 1600 tiles", r.colouring, "coloured by taps");
            Check.equal("true", r.picture.get("complete"), "complete");
            Check.equal("1600", r.picture.get("coloured"), "every tile coloured");
            Check.equal("0", r.picture.get("wrong"), "no wrong tile");
            Check.equal(1600, HostRecorder.callsTo("getData").size(), "one progress report per tap");
            // Headless, only the frames written as images of the share screen and the last frame
            // (whose centre pixel is reported) are drawn.
            Check.equal(3, r.drawnFrames, "frames drawn");
            Check.isTrue(r.frames > 5, "frames stepped: " + r.frames);
            Check.isTrue(text.contains(" stepped (3 drawn)"), "report frames: " + text);
        });

        Check.run("a picture file given on the command line is coloured to completion by taps", () -> {
            Path file = dir.resolve("two-colours.txt");
            Files.write(file, PICTURE.getBytes("UTF-8"));
            Launcher.Report r = headless(library, assets, file.toString());
            Check.isTrue(r.ok(), "run finished: " + r);
            Check.equal("two_colours", r.saveName, "save name");
            Check.equal("5", r.pictureOpened.get("tiles"), "tiles");
            Check.equal("2", r.pictureOpened.get("colours"), "colours");
            Check.equal("complete after 5 taps on 5 tiles", r.colouring, "colouring");
            Check.equal("true", r.picture.get("complete"), "complete");
            Check.equal("0", r.picture.get("wrong"), "no wrong tile");
            List<HostRecorder.Call> reports = HostRecorder.callsTo("getData");
            Check.equal(5, reports.size(), "one progress report per tile: " + reports);
            Check.equal(1.0f, reports.get(reports.size() - 1).args.get(2), "the last report says complete");
            Check.isTrue(r.toString().contains("5 of 5 tiles coloured (100.0 %), 0 wrong, complete"), "report: " + r);
        });

        Check.run("a malformed picture file does not open and fails the run", () -> {
            Path file = dir.resolve("junk.txt");
            Files.write(file, "not a picture".getBytes("UTF-8"));
            Launcher.Report r = headless(library, assets, file.toString());
            Check.isTrue(r.launched, "launched");
            Check.isTrue(!r.ok(), "the run failed");
            Check.isTrue(r.toString().contains("did not open"), "report: " + r);
        });

        Check.run("--no-picture leaves the launched application alone", () -> {
            Launcher.Report r = headless(library, assets, "--no-picture");
            Check.isTrue(r.ok(), "run finished");
            Check.equal(null, r.pictureFile, "no picture");
            Check.equal(5, r.frames, "only the asked frames");
            Check.equal(0xFFFFFFFF, r.centrePixel, "blank");
        });

        Check.finish();
    }
}
