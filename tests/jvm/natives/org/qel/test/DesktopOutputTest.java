package org.qel.test;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's headless run writes the coloured picture's capture and its timelapse frames
 * as PNG files into the output folder: the capture through the host activity's capture native
 * (the host told through onPictureComplete), the frames through drawFrame, each into the
 * launcher's off-screen 512 x 512 frame buffer. A JVM of its own, so the run has the engine's GL
 * caches to itself. Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopOutputTest {
    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];
        Path dir = Files.createTempDirectory("desktop-output");

        Check.run("the coloured picture's capture and timelapse frames are PNG files in the output folder", () -> {
            Path file = dir.resolve("two-colours.txt");
            Files.write(file, DesktopPictureTest.PICTURE.getBytes("UTF-8"));
            Path output = dir.resolve("out");
            Launcher.Report r = DesktopPictureTest.headless(library, assets, file.toString(), "--output", output.toString());
            Check.equal("true", r.picture.get("complete"), "complete");
            Path capture = output.resolve("two_colours.png").toAbsolutePath();
            Check.equal(capture.toString(), r.capture, "capture: " + r);
            Check.equal(List.of(capture.toString()), pictureCompletions(), "the host was told the capture's path");
            // 3 x 2 cells fitted into 512 x 512: cells of 170.7 pixels in the middle band.
            BufferedImage shot = ImageIO.read(capture.toFile());
            Check.equal(512, shot.getWidth(), "capture width");
            Check.equal(512, shot.getHeight(), "capture height");
            Check.equal(0xFFFFFFFF, shot.getRGB(256, 40), "white above the picture");
            Check.isTrue(red(shot.getRGB(85, 170)), "the red tile: " + Integer.toHexString(shot.getRGB(85, 170)));

            // Five steps: the grey frame, one building frame, 20 fading, 30 of the logo.
            Path frames = output.resolve("two_colours-timelapse");
            Check.equal(52, r.timelapseFrames, "frames written: " + r.timelapse);
            Check.equal(52, new File(frames.toString()).list().length, "files in " + frames);
            BufferedImage grey = ImageIO.read(frames.resolve("frame_0001.png").toFile());
            Check.equal(512, grey.getWidth(), "frame width");
            int g = grey.getRGB(85, 170);
            Check.isTrue(((g >> 16) & 0xFF) == (g & 0xFF) && (g & 0xFF) < 100, "the red tile's grey first: "
                    + Integer.toHexString(g));
            Check.isTrue(red(ImageIO.read(frames.resolve("frame_0002.png").toFile()).getRGB(85, 170)), "then red");
            BufferedImage faded = ImageIO.read(frames.resolve("frame_0022.png").toFile());
            Check.equal(0xFFFFFFFF, faded.getRGB(85, 170), "faded out");
            BufferedImage logo = ImageIO.read(frames.resolve("frame_0052.png").toFile());
            // The logo is the frame's size, its badge in the middle: the badge's edge and first tile.
            Check.isTrue(logo.getRGB(67, 256) != 0xFFFFFFFF && logo.getRGB(100, 210) != 0xFFFFFFFF, "the logo");
            Check.equal(0xFFFFFFFF, logo.getRGB(256, 40), "white around the logo");
            Check.isTrue(r.toString().contains("timelapse     52 frames of 512 x 512 in "), "report: " + r);
        });

        Check.run("a file name too long for every path is cut to a save name that fits", () -> {
            Path file = dir.resolve("p".repeat(250) + ".txt");
            Files.write(file, DesktopPictureTest.PICTURE.getBytes("UTF-8"));
            Path writable = Files.createTempDirectory("desktop-long");
            Path output = dir.resolve("long-out");
            Launcher.Report r = DesktopPictureTest.headless(library, assets, file.toString(), "--output", output.toString(),
                                                            "--writable", writable.toString());
            Check.isTrue(r.ok(), "run finished: " + r);
            Check.equal(245, r.saveName.length(), "save name length");
            Check.isTrue(Files.isRegularFile(writable.resolve(r.saveName + ".xml_r.xml")), "the history was written");
            Check.isTrue(Files.isRegularFile(output.resolve(r.saveName + ".png")), "the capture was written");
            Check.equal(52, r.timelapseFrames, "the frames were written");
        });

        Check.run("what could not be written fails the run and the report says so", () -> {
            Path file = dir.resolve("blocked.txt");
            Files.write(file, DesktopPictureTest.PICTURE.getBytes("UTF-8"));
            String[][] blocks = {
                // where, what lies there, what the report names
                {"writable", "blocked.xml", "progress file"},
                {"output", "blocked.png", "capture"},
                {"output", "blocked-timelapse", "timelapse"},
                {"output", "blocked-share", "share screen"},
            };
            for (String[] b : blocks) {
                Path writable = Files.createTempDirectory("desktop-blocked");
                Path output = Files.createTempDirectory("desktop-blocked-out");
                Path blocker = ("writable".equals(b[0]) ? writable : output).resolve(b[1]);
                // A file where a folder goes, a folder where a file goes.
                if (!b[1].contains(".")) Files.write(blocker, new byte[] {1});
                else Files.createDirectories(blocker);
                Launcher.Report r = DesktopPictureTest.headless(library, assets, file.toString(), "--output",
                                                                output.toString(), "--writable", writable.toString());
                Check.equal("true", r.picture.get("complete"), b[1] + ": still coloured");
                Check.isTrue(!r.ok(), b[1] + ": the run failed");
                String text = r.toString();
                Check.isTrue(text.startsWith("desktop host: headless run failed"), b[1] + ": headline: " + text);
                Check.isTrue(text.contains("not written") && text.contains(b[2]), b[1] + ": says why: " + text);
            }
        });

        Check.finish();
    }

    static List<String> pictureCompletions() {
        List<String> paths = new java.util.ArrayList<>();
        for (HostRecorder.Call call : HostRecorder.callsTo("onPictureComplete")) paths.add(String.valueOf(call.args.get(0)));
        return paths;
    }

    /** Red within the paper texture's lightening. */
    static boolean red(int argb) {
        int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return r == 255 && g < 40 && b < 40;
    }
}
