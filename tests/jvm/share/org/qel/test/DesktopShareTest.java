package org.qel.test;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's share screen: a tile picture coloured headless to completion, its share
 * button tapped on the colouring HUD, the share screen shown over the picture filled for it
 * (score, drawing time, gold), the gold doubled through the rewarded video once, and the screen
 * written as PNG files. Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopShareTest {
    /** Two colours over 20 x 10 tiles: 200 tiles make a score of 200 and 2 gold. */
    static String picture() {
        StringBuilder sb = new StringBuilder("line 0 0\n");
        for (int row = 0; row < 10; row++) {
            for (int column = 0; column < 20; column++) sb.append(column < 10 ? "1 " : "2 ");
            sb.append('\n');
        }
        return sb.append("line 2\n#E53935FF 1\n#43B05CFF 2\n").toString();
    }

    static Launcher.Report play(String library, String assets, Path writable, Path file) throws Exception {
        return DesktopRun.headless(library, assets, writable, file.toString());
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];
        Path writable = Files.createTempDirectory("desktop-share");
        Path file = writable.resolve("share-pic.txt");
        Files.write(file, picture().getBytes("UTF-8"));

        Check.run("the finished picture's share button opens the share screen filled for that picture", () -> {
            Launcher.Report r = play(library, assets, writable, file);
            Check.isTrue(r.ok(), "run finished: " + r);
            Map<String, String> lines = r.played.lines();
            String share = lines.get("share");
            Check.isTrue(share != null && share.startsWith(
                    "opened by the share button over the replaying picture \"share_pic\": score 200, time 00:00:"),
                    "share: " + share);
            Check.isTrue(share != null && share.endsWith(", gold 2, watermark shown"), "gold and watermark: " + share);
            Check.equal("video watched: gold 2 -> 4, total 102 -> 104; the pop-up shows 4 (\"  OK\")",
                    lines.get("double gold"), "double gold");
            Check.equal("\"save the video\" chosen: tapDownloadBtnInBottomShareIsVideo(true)", lines.get("save choice"),
                    "the save choice reaches its hook");
            Check.equal(1, HostRecorder.callsTo("onShare").size(), "one tap on the share button");
            Check.equal(1, HostRecorder.callsTo("showRewardAd").size(), "one rewarded video");
            Check.isTrue(r.toString().contains("double gold"), "the report lists the share screen: " + r);

            Path images = writable.resolve("output").resolve("share_pic-share");
            Check.equal(images.resolve("offer.png") + ", " + images.resolve("screen.png"), lines.get("share screen"),
                    "share screen images");
            BufferedImage offer = ImageIO.read(images.resolve("offer.png").toFile());
            BufferedImage shot = ImageIO.read(images.resolve("screen.png").toFile());
            Check.isTrue(offer != null && offer.getWidth() == 720 && offer.getHeight() == 1280, "the offer's screen");
            Check.isTrue(shot != null && shot.getWidth() == 720 && shot.getHeight() == 1280, "the screen");
            // The replayed picture shows in the screen's window: its left half red, its right half green.
            int left = shot.getRGB(330, 640), right = shot.getRGB(390, 640);
            Check.isTrue(red(left) > 150 && green(left) < 120, String.format("red on the left: #%08X", left));
            Check.isTrue(green(right) > 120 && red(right) < 120, String.format("green on the right: #%08X", right));
        });

        Check.run("a second run shows the doubled gold and offers no second doubling", () -> {
            Launcher.Report r = play(library, assets, writable, file);
            Check.isTrue(r.ok(), "run finished: " + r);
            Map<String, String> lines = r.played.lines();
            Check.isTrue(lines.get("share").contains(", gold 4"), "the doubled gold: " + lines.get("share"));
            Check.equal("no offer (the picture's gold was doubled before)", lines.get("double gold"), "no offer");
            Check.equal(0, HostRecorder.callsTo("showRewardAd").size(), "no video asked for");
        });

        Check.finish();
    }

    static int red(int argb) { return (argb >> 16) & 0xFF; }

    static int green(int argb) { return (argb >> 8) & 0xFF; }
}
