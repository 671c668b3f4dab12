package org.qel.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's dot mode: "--dot N" opens a new dot picture through initDotMap; headless it
 * draws its pattern by taps, writes the capture (reported through onPictureComplete) and the
 * timelapse frames (pulled through drawFrame) as PNG files, then plays the dot HUD (swatches, the
 * eraser, textures, an unlock, share and back) and writes the screen and the share screen. A JVM of its own, so the run has the
 * engine's GL caches to itself. Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopDotTest {
    static void refused(String message, String... args) {
        Check.refuses(() -> Launcher.Options.parse(args), message);
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];

        Check.run("--dot N chooses the dot mode with its grid size", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {"lib.so", "--dot", "40"});
            Check.equal("dot", o.mode.name(), "the dot mode");
            Check.equal("tile", Launcher.Options.parse(new String[] {"lib.so"}).mode.name(), "the tile picture by default");
            refused("--dot needs its size", "lib.so", "--dot");
            refused("--dot takes a positive size", "lib.so", "--dot", "0");
            refused("no picture file with the dot mode", "lib.so", "--dot", "12", "pic.txt");
        });

        Check.run("headless the pattern is drawn, captured and pulled as timelapse frames", () -> {
            Path writable = Files.createTempDirectory("desktop-dot");
            Path output = writable.resolve("out");
            Launcher.Report r = DesktopRun.headless(library, assets, writable, "--dot", "12", "--output", output.toString());
            Check.isTrue(r.ok(), "the run finished: " + r);
            String text = r.toString();
            Check.isTrue(text.contains("dot picture   1, 12 x 12 cells (asked 12)"), "report: " + text);
            Check.isTrue(text.contains("dot HUD       24 swatches in 12 rows, colour 0 ringed, eraser off, texture"
                    + " tex/def_.png (5 of 9 locked)"), "the HUD as it opened: " + text);
            Check.isTrue(text.contains("HUD visit     swatch 7 ringed and drawing; eraser on, and off again with swatch 12;"
                    + " texture tex/wood_.png; texture tex/gold_.png unlocked by a video; share: the screen holds the picture"
                    + " and replays it; its back button: tapNavBtnBackRight(true), the picture back in the HUD; back: 1.png"
                    + " written, then onBack"), "the HUD visit: " + text);
            BufferedImage shared = ImageIO.read(output.resolve("dot-1-share.png").toFile());
            // The replayed picture in the middle of the share screen, at the smallest zoom (32.7 units
            // a cell): cell (6, 7) holds a dot of colour 13 (214, 34, 102), its neighbour (6, 6) none.
            int dotted = shared.getRGB(409, 1280 - 656);
            Check.isTrue(((dotted >> 16) & 0xFF) > 150 && ((dotted >> 8) & 0xFF) < 120,
                    "the dot of colour 13 on the share screen: " + Integer.toHexString(dotted));
            int empty = shared.getRGB(376, 1280 - 656);
            Check.isTrue(((empty >> 8) & 0xFF) > 200, "the empty cell beside it: " + Integer.toHexString(empty));
            Check.isTrue(!text.contains("problems"), "no problems: " + text);
            BufferedImage screen = ImageIO.read(output.resolve("dot-1-screen.png").toFile());
            Check.equal(720, screen.getWidth(), "the screen's width");
            // The eraser button's white face, right of the palette.
            Check.equal(0xFFFFFFFF, screen.getRGB(656 + 20, 1280 - 66 - 96), "the eraser button on the screen");
            Check.isTrue(Files.size(writable.resolve("dot").resolve("1.bin")) > 4 + 2 * 144 + 8, "the picture was saved");

            Path capture = output.resolve("dot-1.png").toAbsolutePath();
            Check.equal(capture.toString(), r.capture, "capture");
            Check.equal(1, HostRecorder.callsTo("onPictureComplete").size(), "the host was told the capture's path");
            BufferedImage shot = ImageIO.read(capture.toFile());
            Check.equal(512, shot.getWidth(), "capture width");
            // Cell (0, 1) holds colour 1 (34, 174, 214); cell (0, 0) is one the pattern leaves empty.
            int dot = shot.getRGB(64, 511 - 21);
            Check.isTrue(((dot & 0xFF) > 180) && ((dot >> 16) & 0xFF) < 90, "the dot of colour 1: " + Integer.toHexString(dot));
            Check.equal(0xFFFFFFFF, shot.getRGB(21, 511 - 21), "an empty cell is white");

            Path frames = output.resolve("dot-1-timelapse");
            Check.isTrue(r.timelapseFrames > 51, "set-up, dots, fade and logo frames: " + r.timelapse);
            Check.equal(r.timelapseFrames, new File(frames.toString()).list().length, "files in " + frames);
            BufferedImage first = ImageIO.read(frames.resolve("frame_0001.png").toFile());
            int grid = first.getRGB(64, 511 - 21);
            Check.isTrue((grid & 0xFF) == ((grid >> 16) & 0xFF) && (grid & 0xFF) > 200, "the grid first: "
                    + Integer.toHexString(grid));
            BufferedImage logo = ImageIO.read(frames.resolve(String.format("frame_%04d.png", r.timelapseFrames)).toFile());
            // From the lower-left corner, the frame's size: its badge in the middle.
            Check.isTrue(logo.getRGB(67, 256) != 0xFFFFFFFF && logo.getRGB(100, 210) != 0xFFFFFFFF, "the logo");
            Check.equal(0xFFFFFFFF, logo.getRGB(400, 100), "white around the logo");
        });

        Check.finish();
    }
}
