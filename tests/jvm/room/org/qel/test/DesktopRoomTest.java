package org.qel.test;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;

/**
 * The desktop host's room mode, headless: it opens the sample room "living" afresh, taps every
 * offered object through the touch glue and the first row of the pop-up that opens, builds the
 * room again until nothing is offered, and reports the progress file read back; the room and the
 * first pop-up are PNG files in the output folder. Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopRoomTest {
    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];

        Check.run("the living room is decorated object by object and saved", () -> {
            Path writable = Files.createTempDirectory("desktop-room");
            // Progress of an earlier run is removed: the run starts the room afresh.
            Files.write(writable.resolve("._r_.b.living"), new byte[] {1, 0, 0, 0, 9});
            Path output = writable.resolve("out");
            Launcher.Report r = DesktopRun.headless(library, assets, writable, "--room", "living", "--output", output.toString());
            Check.isTrue(r.ok(), "the run finished: " + r);
            Map<String, String> lines = r.played.lines();
            Check.equal("living: 6 objects; owned wall,rug,lamp,sofa,plant,frame; offered none", lines.get("room"), "room");
            Check.equal("decorated in 5 rounds: rug -> rug_round, lamp -> lamp_floor, sofa -> sofa_red, "
                    + "plant -> plant_fern, frame -> frame_sun", lines.get("decorating"), "decorating");
            Check.equal("owned frame,lamp,plant,rug,sofa,wall; offered rug,wall; chosen frame:frame_sun,lamp:lamp_floor,"
                    + "plant:plant_fern,rug:rug_round,sofa:sofa_red,wall:wall_cream ("
                    + writable.toAbsolutePath().resolve("._r_.b.living") + ")", lines.get("saved"), "saved");

            // The progress file: blocks 1, 2 and 3, keys in byte order.
            byte[] file = Files.readAllBytes(writable.resolve("._r_.b.living"));
            Check.equal(1, (int) file[0], "block 1 first");
            Check.equal(6, (int) file[4], "six owned objects");
            Check.equal("frame", new String(file, 20, 5, "UTF-8"), "the first owned key");

            Path image = output.resolve("room-living.png").toAbsolutePath();
            Check.equal(image.toString(), lines.get("image"), "image");
            BufferedImage room = ImageIO.read(image.toFile());
            Check.equal(720, room.getWidth(), "image width");
            Check.equal(1280, room.getHeight(), "image height");
            // The red sofa stands at (380, 420) in the room, y up; its left arm at (230, 350).
            int sofa = room.getRGB(230, 1280 - 350);
            Check.isTrue(((sofa >> 16) & 0xFF) > 150 && ((sofa >> 8) & 0xFF) < 100 && (sofa & 0xFF) < 100,
                    "the sofa: " + Integer.toHexString(sofa));
            BufferedImage choosing = ImageIO.read(output.resolve("room-living-choosing.png").toFile());
            Check.equal(720, choosing.getWidth(), "the pop-up image");
            // The pop-up's panel across the top of the screen.
            int panel = choosing.getRGB(360, 1280 - 1150);
            Check.isTrue((panel & 0xFFFFFF) != (room.getRGB(360, 1280 - 1150) & 0xFFFFFF), "the panel shows");
        });

        Check.run("a room without files opens empty and says so", () -> {
            Launcher.Report r = DesktopRun.headless(library, assets, Files.createTempDirectory("desktop-room"), "--room", "nowhere");
            Check.isTrue(r.ok(), "still a run");
            Check.isTrue(r.note != null && r.note.contains("no objects"), "note: " + r.note);
            Check.equal("nothing offered", r.played.lines().get("decorating").split(":")[0], "nothing to do");
        });

        Check.run("room options", () -> {
            String[][] bad = {
                {"lib.so", "--room"}, {"lib.so", "--room", "../x"}, {"lib.so", "--room", "a/b"}, {"lib.so", "--room", ""},
                {"lib.so", "--room", "living", "picture.txt"}, {"lib.so", "--room", "living", "--no-picture"},
            };
            for (String[] b : bad) Check.refuses(() -> Launcher.Options.parse(b), "refused: " + Arrays.toString(b));
            Check.equal("room", Launcher.Options.parse(new String[] {"lib.so", "--room", "bedroom"}).mode.name(), "mode");
        });

        Check.finish();
    }
}
