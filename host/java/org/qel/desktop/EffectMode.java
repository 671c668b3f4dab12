package org.qel.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * Editor-made particle effects ({@code --effect FILE [--group NAME]}): the groups of an effect file
 * (the particle editor's format; tools/effectgen writes the samples, build/assets/effects/
 * samples.effect) played one at a time in a scene of their own. FILE is a path, or the name of a
 * file in the effects folder of the assets the build makes ("samples.effect").
 *
 * <p>In a window the group (the first one without {@code --group}) plays for ever: R plays it
 * again from the start, N goes on to the next group of the file (after the last, the first).
 * Headless it plays the group, or every group of the file in turn without {@code --group}, for
 * seven seconds each and writes frames at 0.5, 1, 2, 4 and 7 seconds as PNG files in the output
 * folder ({@code effect-<group>-<ms>.png}); the report gives, for each group, its systems, the live
 * particles and draw calls at each of those frames, the events its handlers got, and which
 * emitters had finished.
 */
public final class EffectMode implements Mode {
    /** GLFW key codes. */
    static final int KEY_N = 78, KEY_R = 82;
    /**
     * The frames of a headless group's screens (60 a second); the last is its length, long enough
     * for the samples' counted loops (the burst's three of 1.5 s) to finish.
     */
    static final int[] SHOT_FRAMES = {30, 60, 120, 240, 420};

    private boolean chosen;
    private String fileOption;
    private String groupOption;
    private Path file;
    private final List<String> groups = new ArrayList<>();
    private int current;
    private boolean loaded;
    private boolean played;
    private boolean imagesWritten = true;
    private final Map<String, String> lines = new LinkedHashMap<>();

    @Override public String name() { return "effect"; }

    @Override
    public int option(String[] args, int i) {
        switch (args[i]) {
            case "--effect":
                fileOption = Launcher.Options.value(args, i + 1, "--effect");
                chosen = true;
                return i + 1;
            case "--group":
                groupOption = Launcher.Options.value(args, i + 1, "--group");
                chosen = true;  // --group alone is refused by check()
                return i + 1;
            default:
                return -1;
        }
    }

    @Override public boolean chosen() { return chosen; }

    @Override
    public void check(Launcher.Options o) {
        if (fileOption == null) throw new IllegalArgumentException("--group without --effect");
    }

    @Override public String usage() { return "[--effect FILE [--group NAME]]"; }

    @Override
    public void prepare(Launcher.Run run) throws IOException {
        Path given = Path.of(fileOption);
        Path built = Path.of(run.options.library).toAbsolutePath().getParent().resolve("assets").resolve("effects");
        for (Path candidate : new Path[] {given, built.resolve(fileOption), run.assets.resolve("effects").resolve(fileOption)}) {
            if (Files.isRegularFile(candidate)) {
                file = candidate.toAbsolutePath();
                return;
            }
        }
        throw new IOException("no effect file at " + fileOption);
    }

    @Override
    public void open(Launcher.Run run) {
        loaded = DesktopEffect.load(file.toString());
        String[] names = loaded ? DesktopEffect.groups() : new String[0];
        groups.addAll(Arrays.asList(names));
        lines.put("effect", file + ": " + (groups.isEmpty() ? "no group" : groups.size() + " groups, " + String.join(", ", groups)));
        if (groups.isEmpty()) {
            run.note("the effect file holds no group");
            return;
        }
        if (groupOption != null) {
            current = groups.indexOf(groupOption);
            if (current < 0) {
                run.note("no group \"" + groupOption + "\" in the effect file");
                return;
            }
        }
        played = play(run, current);
    }

    private boolean play(Launcher.Run run, int index) {
        boolean ok = DesktopEffect.play(groups.get(index));
        if (!ok) run.note("the group \"" + groups.get(index) + "\" did not play");
        return ok;
    }

    @Override
    public void key(Launcher.Run run, int key) {
        if (groups.isEmpty()) return;
        if (key == KEY_N) current = (current + 1) % groups.size();
        if (key == KEY_R || key == KEY_N) played = play(run, current);
    }

    @Override
    public void headless(Launcher.Run run, Path output) {
        if (!played) return;
        Path folder = output.toAbsolutePath();
        try {
            Files.createDirectories(folder);
        } catch (IOException e) {
            run.note("no output folder " + folder + ": " + e.getMessage());
            imagesWritten = false;
            folder = null;
        }
        List<Integer> order = new ArrayList<>();
        if (groupOption != null) {
            order.add(current);
        } else {
            for (int i = 0; i < groups.size(); i++) order.add(i);
        }
        int images = 0;
        for (int k = 0; k < order.size(); k++) {
            int index = order.get(k);
            if (k > 0) {  // the first one plays since open()
                current = index;
                if (!play(run, index)) continue;
            }
            String group = groups.get(index);
            StringBuilder shots = new StringBuilder();
            Map<String, String> r = Map.of();
            int stepped = 0;
            for (int frame : SHOT_FRAMES) {
                run.step(frame - stepped);
                stepped = frame;
                r = Launcher.parseState(DesktopEffect.report());
                if (shots.length() > 0) shots.append("; ");
                shots.append(String.format(Locale.ROOT, "%.1f s: %s live, %s draw calls", frame / 60.0, r.get("live"),
                        r.get("drawCalls")));
                if (folder != null) {
                    Path png = folder.resolve(String.format(Locale.ROOT, "effect-%s-%04d.png", group, frame * 1000 / 60));
                    if (DesktopEngine.writeScreen(png.toString())) {
                        images++;
                    } else {
                        imagesWritten = false;
                    }
                }
            }
            String finished = r.getOrDefault("finished", "");
            String events = r.getOrDefault("events", "");
            lines.put("group " + group, String.format(Locale.ROOT, "%s systems; %s; events %s; finished %s", r.get("systems"),
                    shots, events.isEmpty() ? "none" : events, finished.isEmpty() ? "none" : finished));
        }
        if (folder != null) lines.put("images", images + " PNG files in " + folder);
    }

    @Override
    public void finish(Launcher.Run run) {
        if (!played) return;
        Map<String, String> r = Launcher.parseState(DesktopEffect.report());
        lines.put("playing", String.format(Locale.ROOT, "%s: %s systems, %s live particles, %s draw calls in the last frame",
                r.get("group"), r.get("systems"), r.get("live"), r.get("drawCalls")));
    }

    @Override public Map<String, String> lines() { return lines; }

    @Override public boolean ok() { return loaded && played && imagesWritten; }
}
