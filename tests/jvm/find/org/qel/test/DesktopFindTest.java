package org.qel.test;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Map;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's find mission (--find): the bundled mission entered through the find entry
 * point and played headless to success through card taps, the tile picture and the colouring
 * HUD's back button, with the screens written as PNG files. Arguments: libgame.so, the checked-in
 * assets.
 */
public final class DesktopFindTest {
    static final String[] PICTURES = {"garden_sun", "garden_flower", "garden_heart", "garden_tree", "garden_fish",
                                      "garden_house", "garden_moon", "garden_mushroom", "garden_boat"};
    /** The pictures the scripted run finishes, whose images the host writes. */
    static final String[] FINISHED = {"garden_flower", "garden_sun", "garden_fish", "garden_mushroom"};

    static Launcher.Report play(String library, String assets, Path writable) throws Exception {
        return DesktopRun.headless(library, assets, writable, "--find");
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];

        Check.run("--find chooses the find mission, which takes no picture file", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {"lib.so", "--find"});
            Check.equal("find", o.mode.name(), "mode");
            Check.refuses(() -> Launcher.Options.parse(new String[] {"lib.so", "--find", "pic.txt"}),
                    "a picture file with --find is refused");
        });

        Path writable = Files.createTempDirectory("desktop-find");
        Check.run("headless, the mission is played to success and every outcome is reported", () -> {
            // Progress files of the set from an earlier visit, which the completed mission removes.
            for (String key : PICTURES) Files.write(writable.resolve(key + ".xml"), "<plist/>".getBytes("UTF-8"));
            Launcher.Report r = play(library, assets, writable);
            Check.isTrue(r.ok(), "run finished: " + r);
            Map<String, String> lines = r.played.lines();
            Check.equal("view intro, the three targets flipping over", lines.get("intro"), "intro");
            Check.equal("ended in the main view with find_tapgo open, clock 24:00:00 stopped", lines.get("shuffle"),
                    "shuffle");
            Check.equal("started; 23:59:59 one second later", lines.get("clock"), "clock");
            // The clock runs on while the player colours: four seconds a visit, taken off on coming back.
            String[][] visits = {
                {"garden_flower (a target), 100 % coloured", "found, ", "clock 23:59:55"},
                {"garden_sun (no target), 50 % coloured", "the card shows 50%", "clock 23:59:51"},
                {"garden_sun (no target), 100 % coloured", "a miss, \"Not this one!", "clock 23:59:47"},
                {"garden_fish (a target), 100 % coloured", "2 of 3", "clock 23:59:43"},
                {"garden_mushroom (a target), 100 % coloured", "mission complete, \"Congratulations!", ""},
            };
            for (int i = 0; i < visits.length; i++) {
                String line = lines.get("visit " + (i + 1));
                Check.isTrue(line != null, "visit " + (i + 1) + " reported: " + lines);
                for (String part : visits[i]) Check.isTrue(line.contains(part), "visit " + (i + 1) + " says " + part + ": " + line);
            }
            Check.isTrue(lines.get("reward").startsWith("+10000 all-time"), "the reward, once: " + lines.get("reward"));
            Check.equal("mission complete", lines.get("outcome"), "outcome");
            Check.isTrue(lines.get("score").endsWith("targets found 3"), "score: " + lines.get("score"));
            Check.equal("face,face,back,back,face,back,back,back,back (the main view last shown)", lines.get("cards"),
                    "cards");

            // The host wrote the finished pictures' images where the mission shows them from ...
            for (String key : FINISHED) {
                Path image = writable.resolve("_QEL_FINDSCENE\\" + key + ".png");
                Check.isTrue(Files.isRegularFile(image), "finished image " + image);
            }
            Check.equal(4, HostRecorder.callsTo("onPictureComplete").size(), "one capture per finished picture");
            // ... and the completed mission removed the nine pictures' progress files.
            for (String key : PICTURES) Check.isTrue(!Files.exists(writable.resolve(key + ".xml")), "removed " + key);

            for (String name : new String[] {"find-intro.png", "find-start.png", "find-visit-1.png", "find-visit-5.png"}) {
                BufferedImage shot = ImageIO.read(writable.resolve("output").resolve(name).toFile());
                Check.isTrue(shot != null && shot.getWidth() == 720 && shot.getHeight() == 1280, name + " is the screen");
            }
            Check.isTrue(r.toString().contains("visit 5"), "the report lists the visits: " + r);
        });

        Check.run("a second headless run starts the mission afresh and is rewarded again", () -> {
            // The writable directory named relative to the working directory, as ./play.sh names it.
            Path relative = Paths.get("").toAbsolutePath().relativize(writable);
            Launcher.Report r = play(library, assets, relative);
            Check.isTrue(r.ok(), "run finished: " + r);
            Map<String, String> lines = r.played.lines();
            Check.equal("view intro, the three targets flipping over", lines.get("intro"), "the intro again");
            Check.isTrue(lines.get("reward").startsWith("+10000 all-time"), "rewarded: " + lines.get("reward"));
            Check.equal("face,face,back,back,face,back,back,back,back (the main view last shown)", lines.get("cards"),
                    "the finished cards show their images again");
            for (String key : FINISHED) {
                Path image = writable.resolve("_QEL_FINDSCENE\\" + key + ".png");
                Check.isTrue(Files.isRegularFile(image), "finished image written again " + image);
            }
        });

        Check.run("a mission file that cannot be read stops the run before it starts", () -> {
            Path bad = Files.createTempDirectory("desktop-find-assets");
            Files.createDirectories(bad.resolve("find/garden"));
            // A broken unicode escape, which Properties refuses.
            Files.write(bad.resolve("find/garden/mission.properties"),
                    "folder=find/garden\nname=Spring \\u12\n".getBytes("UTF-8"));
            String message = null;
            try {
                play(library, bad.toString(), writable);
            } catch (IOException e) {
                message = e.getMessage();
            }
            Check.isTrue(message != null && message.contains("mission.properties"),
                    "the run fails with the mission file named: " + message);
        });

        Check.finish();
    }
}
