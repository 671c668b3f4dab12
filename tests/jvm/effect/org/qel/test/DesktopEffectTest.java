package org.qel.test;

import java.awt.image.BufferedImage;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Map;
import javax.imageio.ImageIO;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's effect mode (--effect): every group of the sample effect file played headless
 * with its screens written as PNG files and reported, a single group by --group, and the refusals.
 * Arguments: libgame.so, the checked-in assets.
 */
public final class DesktopEffectTest {
    static final String[] GROUPS = {"burst", "comet", "events", "flipbook", "flipbook_packed", "fountain", "knobs",
                                    "orbit", "path", "zone"};

    static Launcher.Report play(String library, String assets, Path writable, String... more) throws Exception {
        HostRecorder.reset();
        String[] base = {library, "--headless", "--frames", "2", "--size", "360x640", "--assets", assets,
                         "--writable", writable.toString()};
        String[] args = new String[base.length + more.length];
        System.arraycopy(base, 0, args, 0, base.length);
        System.arraycopy(more, 0, args, base.length, more.length);
        return Launcher.run(Launcher.Options.parse(args));
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];

        Check.run("--effect chooses the effect mode; --group needs it", () -> {
            Launcher.Options o = Launcher.Options.parse(new String[] {"lib.so", "--effect", "samples.effect", "--group", "zone"});
            Check.equal("effect", o.mode.name(), "mode");
            Check.refuses(() -> Launcher.Options.parse(new String[] {"lib.so", "--group", "zone"}),
                    "--group without --effect is refused");
        });

        Path writable = Files.createTempDirectory("desktop-effect");
        Check.run("headless, every sample group plays, draws and is reported", () -> {
            Launcher.Report r = play(library, assets, writable, "--effect", "samples.effect");
            Check.isTrue(r.ok(), "run finished: " + r);
            Map<String, String> lines = r.played.lines();
            Check.isTrue(lines.get("effect").contains(GROUPS.length + " groups"), "groups: " + lines.get("effect"));
            for (String group : GROUPS) {
                String line = lines.get("group " + group);
                Check.isTrue(line != null, group + " reported: " + lines);
                // Particles live a second in (the burst's first comes at 0.5 s; it is gone by 7 s).
                Check.isTrue(!line.contains("1.0 s: 0 live"), group + " has particles: " + line);
                Check.isTrue(line.contains("7.0 s: "), group + " screens: " + line);
                for (int ms : new int[] {500, 1000, 2000, 4000, 7000}) {
                    Path png = writable.resolve("output").resolve(String.format("effect-%s-%04d.png", group, ms));
                    BufferedImage image = ImageIO.read(png.toFile());
                    Check.isTrue(image != null && image.getWidth() == 360, "screen " + png);
                }
            }
            Check.isTrue(lines.get("group fountain").contains("2 systems"), lines.get("group fountain"));
            Check.isTrue(lines.get("group fountain").contains("0.5 s: ") && lines.get("group fountain").contains("2 draw calls"),
                    "one draw call per system: " + lines.get("group fountain"));
            // Counted loops finish; the burst's emitter then leaves its group.
            Check.isTrue(lines.get("group burst").contains("finished burst\\pop\\stars (removed)"), lines.get("group burst"));
            Check.isTrue(lines.get("group knobs").contains("finished none"), lines.get("group knobs"));
            // The events group's emitter fires its sound (type 0) in each of its two loops and its
            // spawn (type 1) events; the event type 7 has no handler.
            String events = lines.get("group events");
            Check.isTrue(events.contains("events 0:2,1:"), "events reach the handlers: " + events);
            // The groups whose emitters end play to their end and leave the scene, with every group
            // they spawned; the nested comet leaves once its last trail has faded.
            for (String ending : new String[] {"burst", "comet", "events"}) {
                Check.isTrue(lines.get("group " + ending).contains("left the scene after"), lines.get("group " + ending));
            }
            Check.isTrue(lines.get("group comet").startsWith("85 systems"), "heads, tails and sparks: " + lines.get("group comet"));
            Check.isTrue(lines.get("group fountain").endsWith("loops on"), lines.get("group fountain"));
            Check.isTrue(lines.get("images").startsWith(GROUPS.length * 5 + " PNG files"), lines.get("images"));
        });

        Check.run("--group plays the nested and the event group to their end", () -> {
            for (String group : new String[] {"comet", "events"}) {
                Launcher.Report r = play(library, assets, writable, "--effect", "samples.effect", "--group", group);
                Check.isTrue(r.ok(), "run finished: " + r);
                String line = r.played.lines().get("group " + group);
                Check.isTrue(line.contains("finished") && line.contains("(removed)") && line.contains("left the scene after"), line);
                // The events group's spawned and death groups all left with it; the comet spawns none.
                Check.isTrue(line.matches(".*left the scene after [0-9.]+ s, as did the [1-9][0-9]* groups it spawned")
                        == group.equals("events"), line);
            }
        });

        Check.run("--group plays one group; an unknown one or a missing file fails", () -> {
            Launcher.Report r = play(library, assets, writable, "--effect", "samples.effect", "--group", "orbit");
            Check.isTrue(r.ok(), "run finished: " + r);
            Check.isTrue(r.played.lines().containsKey("group orbit"), "orbit played");
            Check.isTrue(!r.played.lines().containsKey("group zone"), "alone");
            Check.isTrue(r.played.lines().get("playing").startsWith("orbit: 1 systems"), r.played.lines().get("playing"));

            Launcher.Report unknown = play(library, assets, writable, "--effect", "samples.effect", "--group", "nope");
            Check.isTrue(!unknown.ok(), "an unknown group fails");
            Check.isTrue(unknown.note.contains("no group \"nope\""), unknown.note);

            boolean missing = false;
            try {
                play(library, assets, writable, "--effect", "no-such.effect");
            } catch (java.io.IOException e) {
                missing = e.getMessage().contains("no effect file");
            }
            Check.isTrue(missing, "a missing file is refused");
        });

        Check.finish();
    }
}
