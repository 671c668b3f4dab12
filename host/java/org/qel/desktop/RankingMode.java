package org.qel.desktop;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.function.BooleanSupplier;
import org.qel.host.HostRecorder;
import org.qel.host.RankingActivity;

/**
 * The leaderboard, opened through the ranking activity's {@code initTileMap} as the phone's host
 * does ({@code --ranking}). The desktop plays the host's social login: the player is signed in
 * with the record {@code --player} gives (JSON as the host's {@code me} answers it, or
 * {@code @file}) and the friends {@code --friends} gives (a JSON array); {@code --signed-out}
 * starts signed out, so the login form shows and its button signs in ({@code --login-fails}: the
 * login fails). Each of these options chooses the mode. The boards load from the server
 * {@code --leaderboard URL} names.
 *
 * <p>Headless it signs in (tapping the login button when signed out), waits for the three boards,
 * shows each page by tapping its tab and writes the screen as {@code ranking-week.png},
 * {@code ranking-alltime.png} and {@code ranking-friends.png} in the output folder, and reports the
 * rows. Without a server the registration fails as it would on a phone (the login form and the
 * toast); the desktop then opens the boards anyway, where each shows the player alone. In a window
 * the boards take the mouse: tabs, scrolling, the buttons; the B key opens the boards the same way
 * when the sign-in ended on the login form.
 */
public final class RankingMode implements Mode {
    static final String DEFAULT_PLAYER = "{\"id\":\"desktop-player\",\"name\":\"Desktop Player\",\"picture\":\"\"}";
    static final String DEFAULT_FRIENDS = "[{\"id\":\"desktop-friend-1\",\"name\":\"Robin\",\"picture\":\"\"},"
            + "{\"id\":\"desktop-friend-2\",\"name\":\"Sam\",\"picture\":\"\"}]";
    /** Frames the headless run waits for the server at most (10 s of game time). */
    static final int MAX_WAIT_FRAMES = 600;
    /** Frames for a pop-up's in action and a tab's indicator to settle. */
    static final int SETTLE_FRAMES = 40;
    /** Rows listed per board in the report. */
    static final int REPORTED_ROWS = 5;
    static final int GLFW_KEY_B = 66;
    /** Pages in the order the headless run shows them: this week (the first shown), all time, friends. */
    static final int[] PAGES = {1, 2, 0};
    static final String[] PAGE_NAMES = {"friends", "this week", "all time"};
    static final String[] PAGE_FILES = {"friends", "week", "alltime"};
    static final String[] TABS = {"or8", "or9", "or51"};

    private boolean chosen;
    private boolean signedOut;
    private boolean loginFails;
    private String player = DEFAULT_PLAYER;
    private String friends = DEFAULT_FRIENDS;
    private boolean failed;
    private final Map<String, String> lines = new LinkedHashMap<>();

    @Override public String name() { return "ranking"; }

    @Override
    public int option(String[] args, int i) {
        switch (args[i]) {
            case "--ranking": break;
            case "--signed-out": signedOut = true; break;
            case "--login-fails": loginFails = true; break;
            case "--player": player = Launcher.Options.value(args, i + 1, args[i]); chosen = true; return i + 1;
            case "--friends": friends = Launcher.Options.value(args, i + 1, args[i]); chosen = true; return i + 1;
            default: return -1;
        }
        // Each of the mode's options chooses the mode.
        chosen = true;
        return i;
    }

    @Override public boolean chosen() { return chosen; }

    @Override
    public void check(Launcher.Options o) {
        if (loginFails && !signedOut) throw new IllegalArgumentException("--login-fails needs --signed-out");
    }

    @Override
    public String usage() { return "[--ranking [--signed-out [--login-fails]] [--player JSON|@FILE] [--friends JSON|@FILE]]"; }

    @Override
    public void prepare(Launcher.Run run) throws IOException {
        player = textOrFile(player);
        friends = textOrFile(friends);
    }

    /** The text itself, or the content of the file after '@'. */
    static String textOrFile(String value) throws IOException {
        if (!value.startsWith("@")) return value;
        return new String(Files.readAllBytes(Path.of(value.substring(1))), StandardCharsets.UTF_8);
    }

    @Override
    public void open(Launcher.Run run) {
        HostRecorder.answerIsLogin(!signedOut);
        HostRecorder.answerMe(player);
        HostRecorder.answerFriends(friends);
        HostRecorder.answerLoginAtOnce(!loginFails);
        RankingActivity.initTileMap();
        run.step(1);
        if (!report().get("scene").equals("RankScene")) {
            failed = true;
            run.note("the ranking scene did not open");
        }
    }

    @Override
    public void headless(Launcher.Run run, Path output) {
        if (failed) return;
        waitFrames(run, () -> !report().get("popups").isEmpty());
        if (popUps().contains("lb_login") && signedOut) {
            run.step(SETTLE_FRAMES);
            int toasts = HostRecorder.callsTo("toast").size();
            if (!tap(run, "lb_login", "or4")) {
                lines.put("sign-in", "the login form has no login button");
                failed = true;
                return;
            }
            waitFrames(run, () -> popUps().contains("lb") || HostRecorder.callsTo("toast").size() > toasts);
        }
        lines.put("sign-in", signInOutcome());
        if (!popUps().contains("lb")) {
            if (!signedInWithoutServer()) {
                writeScreen(run, output.resolve("ranking-login.png"), "login screen");
                return;
            }
            DesktopRanking.openBoards();
            run.note("no leaderboard server: the desktop opened the boards after the failed registration");
        }
        waitFrames(run, () -> {
            Map<String, String> r = report();
            return !"-1".equals(r.get("board0")) && !"-1".equals(r.get("board1")) && !"-1".equals(r.get("board2"));
        });
        run.step(SETTLE_FRAMES);
        StringBuilder screens = new StringBuilder();
        for (int page : PAGES) {
            if (!String.valueOf(page).equals(report().get("page"))) {
                tap(run, "lb", TABS[page]);
                run.step(SETTLE_FRAMES);
            }
            Path file = output.resolve("ranking-" + PAGE_FILES[page] + ".png");
            if (writeScreen(run, file, null)) screens.append(screens.length() == 0 ? "" : ", ").append(file.getFileName());
        }
        lines.put("board screens", screens.length() == 0 ? "none written" : screens + " in " + output.toAbsolutePath());
    }

    @Override
    public void key(Launcher.Run run, int key) {
        if (key == GLFW_KEY_B && !popUps().contains("lb")) DesktopRanking.openBoards();
    }

    @Override
    public void finish(Launcher.Run run) {
        if (failed && lines.isEmpty()) return;
        lines.putIfAbsent("sign-in", signInOutcome());
        Map<String, String> r = report();
        if ("-1".equals(r.get("page"))) return;  // no leaderboard form: no boards to tell of
        String screens = lines.remove("board screens");
        for (int page : PAGES) lines.put(PAGE_NAMES[page], boardLine(r, page));
        lines.put("board screens", screens != null ? screens : run.window ? "none (in a window)" : "none written");
    }

    @Override public Map<String, String> lines() { return lines; }

    @Override public boolean ok() { return !failed; }

    // ---- reading the scene ----

    static Map<String, String> report() { return Launcher.parseState(DesktopRanking.report()); }

    static List<String> popUps() {
        String names = report().getOrDefault("popups", "");
        return names.isEmpty() ? List.of() : List.of(names.split(","));
    }

    private boolean signedInWithoutServer() {
        return !report().getOrDefault("me", "").isEmpty() && DesktopLeaderboard.server().isEmpty();
    }

    /** What the sign-in came to: the player, the boards or the login form, and the toasts shown. */
    private String signInOutcome() {
        Map<String, String> r = report();
        StringBuilder sb = new StringBuilder();
        // The host's side: signed in from the start, or by a login that succeeded.
        boolean hostSignedIn = !signedOut || (!loginFails && !HostRecorder.callsTo("login").isEmpty());
        String me = r.getOrDefault("me", "");
        sb.append(!hostSignedIn ? "not signed in" : me.isEmpty() ? "signed in without a player id" : "signed in as " + me);
        sb.append(popUps().contains("lb") ? "; the boards are open" : popUps().contains("lb_login") ? "; the login form shows" : "");
        List<HostRecorder.Call> toasts = HostRecorder.callsTo("toast");
        for (HostRecorder.Call t : toasts) sb.append("; toast \"").append(t.args.get(0)).append('"');
        return sb.toString();
    }

    /** One board: the player's rank and score, the top entry and the first rows. */
    static String boardLine(Map<String, String> r, int page) {
        String key = "board" + page;
        String count = r.get(key);
        if (count == null || "-1".equals(count)) return "not arrived";
        String[] own = r.getOrDefault(key + ".own", "0|0").split("\\|", -1);
        String[] top = r.getOrDefault(key + ".top", "0||0").split("\\|", -1);
        StringBuilder sb = new StringBuilder();
        String rank = own[0].startsWith("-") ? "not on the list" : "#" + own[0];
        sb.append(String.format(Locale.ROOT, "you %s with %s; top %s with %s", rank, own[1], top[1], top[2]));
        int rows = Math.max(0, Integer.parseInt(count) - 2);
        sb.append("; ").append(rows).append(rows == 1 ? " row" : " rows");
        for (int i = 0; i < Math.min(rows, REPORTED_ROWS); i++) {
            String[] row = r.getOrDefault(key + ".row" + i, "").split("\\|", -1);
            if (row.length < 4) continue;
            sb.append(i == 0 ? ": " : ", ").append('#').append(row[0]).append(' ').append(row[1]).append(' ').append(row[2]);
            if ("own".equals(row[3])) sb.append(" (you)");
        }
        if (rows > REPORTED_ROWS) sb.append(", ...");
        return sb.toString();
    }

    // ---- playing it ----

    private static void waitFrames(Launcher.Run run, BooleanSupplier done) {
        for (int i = 0; i < MAX_WAIT_FRAMES && !done.getAsBoolean(); i++) run.step(1);
    }

    /** Taps the centre of a control of an open pop-up; false when it is not there. */
    static boolean tap(Launcher.Run run, String form, String control) {
        if (!Launcher.tap(DesktopRanking.controlCentre(form, control))) return false;
        run.step(1);
        return true;
    }

    private boolean writeScreen(Launcher.Run run, Path file, String what) {
        try {
            Files.createDirectories(file.toAbsolutePath().getParent());
        } catch (IOException e) {
            lines.put("board screens", "no output folder: " + e.getMessage());
            failed = true;
            return false;
        }
        run.step(1);
        // The library reads a relative path against its writable directory, not the working one.
        boolean written = DesktopEngine.writeScreen(file.toAbsolutePath().toString());
        if (!written) failed = true;
        if (what != null) lines.put(what, written ? file.toAbsolutePath().toString() : "could not write " + file);
        return written;
    }
}
