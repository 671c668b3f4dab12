package org.qel.test;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;
import java.util.stream.Stream;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/**
 * The desktop host's ranking mode end to end: headless runs signed in against the sample
 * leaderboard server (tools/lbserver), without a server, and signed out with a failing login;
 * the board screens it writes and the rows it reports. Arguments: libgame.so, the checked-in
 * assets, the sample server's script, the Python interpreter.
 */
public final class DesktopRankingTest {
    static Launcher.Report headless(String library, String assets, Path output, String... more) throws IOException {
        String[] all = Stream.concat(Stream.of("--ranking", "--output", output.toString()), Arrays.stream(more))
                .toArray(String[]::new);
        return DesktopRun.headless(library, assets, Files.createTempDirectory("desktop-ranking"), all);
    }

    /** A PNG file of 720 x 1280 pixels (its header's width and height). */
    static boolean screenPng(Path file) throws IOException {
        if (!Files.isRegularFile(file)) return false;
        byte[] b = Files.readAllBytes(file);
        if (b.length < 24 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
        int width = ((b[16] & 0xFF) << 24) | ((b[17] & 0xFF) << 16) | ((b[18] & 0xFF) << 8) | (b[19] & 0xFF);
        int height = ((b[20] & 0xFF) << 24) | ((b[21] & 0xFF) << 16) | ((b[22] & 0xFF) << 8) | (b[23] & 0xFF);
        return width == 720 && height == 1280;
    }

    static void refused(String... args) {
        Check.refuses(() -> Launcher.Options.parse(args), "refused: " + String.join(" ", args));
    }

    public static void main(String[] args) throws Exception {
        final String library = args[0];
        final String assets = args[1];
        Process server = new ProcessBuilder(args[3], args[2], "--port", "0").redirectErrorStream(false).start();
        BufferedReader out = new BufferedReader(new InputStreamReader(server.getInputStream(), StandardCharsets.UTF_8));
        String first = out.readLine();
        try {
            Check.isTrue(first != null && first.startsWith("listening on "), "the sample server started: " + first);
            String url = "http://127.0.0.1:" + first.substring("listening on ".length()).trim();

            Check.run("signed in against a server: the three boards, their screens and rows", () -> {
                Path output = Files.createTempDirectory("ranking-out");
                Launcher.Report r = headless(library, assets, output, "--leaderboard", url, "--friends",
                        "[{\"id\":\"desktop-friend-1\",\"name\":\"Robin\",\"picture\":\"\"}]");
                Check.isTrue(r.ok(), "the run finished: " + r);
                Map<String, String> lines = r.played.lines();
                Check.isTrue(lines.get("sign-in").startsWith("signed in as desktop-player Desktop Player; the boards are open"),
                        "sign-in: " + lines.get("sign-in"));
                Check.isTrue(lines.get("this week").contains("top Ada with 9800"), "this week: " + lines.get("this week"));
                Check.isTrue(lines.get("this week").contains("#2 Bo 8700"), "this week's rows: " + lines.get("this week"));
                Check.isTrue(lines.get("all time").contains("top Ada with 120000"), "all time: " + lines.get("all time"));
                Check.isTrue(lines.get("friends").startsWith("you #2 with 0; top Robin with 88000; 1 row: #2 Desktop Player 0 (you)"),
                        "friends: " + lines.get("friends"));
                for (String name : new String[] {"week", "alltime", "friends"}) {
                    Check.isTrue(screenPng(output.resolve("ranking-" + name + ".png")), "board screen " + name);
                }
                Check.isTrue(r.toString().contains("this week"), "the report lists the boards");
            });

            Check.run("signed out, a failing login: the toast and the login screen", () -> {
                // A folder named relative to the working directory, as ./play.sh names its own.
                Path output = Files.createTempDirectory(Path.of(""), "ranking-out");
                Launcher.Report r = headless(library, assets, output, "--leaderboard", url, "--signed-out", "--login-fails");
                Map<String, String> lines = r.played.lines();
                Check.equal("not signed in; the login form shows; toast \"login fails error 2\"", lines.get("sign-in"), "sign-in");
                Check.isTrue(screenPng(output.resolve("ranking-login.png")), "login screen");
                Check.isTrue(!lines.containsKey("this week"), "no boards reported");
                Check.equal(1, HostRecorder.callsTo("login").size(), "the login button was tapped once");
                Files.deleteIfExists(output.resolve("ranking-login.png"));
                Files.deleteIfExists(output);
            });
        } finally {
            server.destroy();
        }

        Check.run("without a server: the registration fails as on a phone, then the boards show the player alone", () -> {
            Path output = Files.createTempDirectory("ranking-out");
            Launcher.Report r = headless(library, assets, output);
            Check.isTrue(r.ok(), "the run finished");
            Map<String, String> lines = r.played.lines();
            Check.isTrue(lines.get("sign-in").contains("toast \"login fails error 3. try again later\""), "sign-in: " + lines.get("sign-in"));
            for (String page : new String[] {"this week", "all time", "friends"}) {
                Check.equal("you #1 with 0; top Desktop Player with 0; 0 rows", lines.get(page), page);
            }
            Check.isTrue(r.note != null && r.note.contains("no leaderboard server"), "noted: " + r.note);
            Check.isTrue(screenPng(output.resolve("ranking-week.png")), "board screen");
        });

        Check.run("the ranking mode's options", () -> {
            for (String option : new String[] {"--ranking", "--signed-out"}) {
                Check.equal("ranking", Launcher.Options.parse(new String[] {"lib.so", option}).mode.name(), option + " chooses the mode");
            }
            Check.equal("ranking", Launcher.Options.parse(new String[] {"lib.so", "--player", "{}"}).mode.name(), "--player too");
            refused("lib.so", "--ranking", "--login-fails");
            refused("lib.so", "--ranking", "picture.txt");
            refused("lib.so", "--ranking", "--player");
        });

        Check.finish();
    }
}
