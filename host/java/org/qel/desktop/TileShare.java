package org.qel.desktop;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The share screen of a finished tile picture, as the desktop host plays it for {@link TileMode}.
 * On the phone the host answers the colouring HUD's share button (the host activity's
 * {@code onShare}) with screens of its own; the desktop host shows the game's share screen
 * instead, through its entry point {@code GameMainScene::creatShareFormHandleUI}, with the
 * picture's stored drawing time and score: the screen pops up over a replay of the colouring and
 * opens its double-gold offer.
 *
 * <p>The colouring HUD offers the share button on the completion panel it shows for a finished
 * picture when the picture is restored, so the host restores the picture once it is finished
 * ({@code readFormXML}, as when it reopens a finished picture). In a window every press of the
 * share button opens the screen ({@link #frame}). Headless ({@link #headless}) the run taps the
 * share button, shows the screen, watches the double-gold video (the desktop answers every
 * rewarded video as watched at once), closes the offer, chooses to save the video through the
 * save button (the answer reaches a hook of {@code ShareExternInterface}, which is the phone
 * host's part and empty here), lets the replay finish and writes the screen as
 * {@code <save name>-share/offer.png} (the offer open) and {@code <save name>-share/screen.png}
 * (the replay done). The report says what the screen showed.
 */
final class TileShare {
    /** Frames for a pop-up's in-action (0.25 s) and the rewarded video's answer. */
    static final int SETTLE_FRAMES = 30;
    /** The replay shows at most about 300 steps of 0.016 s. */
    static final int MAX_REPLAY_FRAMES = 330;

    private final Map<String, String> lines = new LinkedHashMap<>();
    /** onShare calls already answered with a share screen. */
    private int answered;
    /** The finished picture was restored, which shows the HUD's completion panel. */
    private boolean restored;

    /** The report's lines: share, double gold, save choice, share screen. */
    Map<String, String> lines() { return lines; }

    /**
     * In a window: once the picture is finished the host restores it, so that the HUD offers its
     * completion panel; a press of the share button since the last frame opens the share screen.
     */
    void frame(Launcher.Run run) {
        if (!restored && "true".equals(TileMode.pictureReport().get("complete"))) {
            restored = true;
            HostActivity.readFormXML();
        }
        int asked = HostRecorder.callsTo("onShare").size();
        if (asked <= answered) return;
        answered = asked;
        DesktopShare.open();
    }

    /**
     * Headless: the scripted visit of the share screen of the finished picture. Answers what could
     * not be written (the screen's images), or null.
     */
    String headless(Launcher.Run run, Path folder) {
        Launcher.Report report = run.report;
        if (!"true".equals(report.picture.get("complete"))) {
            lines.put("share", "not offered: the picture is not complete");
            return null;
        }
        // The colouring HUD shows its completion panel, with the share button, for a finished
        // picture as it is restored: the host reads the saved picture back, as when it reopens it.
        // A picture whose save failed would come back uncoloured.
        if (!Files.isRegularFile(run.writable.resolve(report.saveName + ".xml"))) {
            lines.put("share", "not offered: the finished picture was not saved, so it cannot be reopened");
            return null;
        }
        HostActivity.readFormXML();
        restored = true;
        run.stepUndrawn(1);
        if (!tap("game", "or16")) {
            lines.put("share", "no share button on the colouring HUD");
            return null;
        }
        run.stepUndrawn(1);
        if (HostRecorder.callsTo("onShare").size() <= answered) {
            lines.put("share", "the share button did not reach the host's onShare");
            return null;
        }
        answered = HostRecorder.callsTo("onShare").size();
        if (!DesktopShare.open()) {
            lines.put("share", "onShare came, but no share screen opened");
            return null;
        }
        stepToDrawnFrame(run, SETTLE_FRAMES);
        Map<String, String> shown = report();
        lines.put("share", String.format(Locale.ROOT, "opened by the share button%s \"%s\": score %s, time %s, gold %s%s",
                "true".equals(shown.get("popUp")) ? " over the replaying picture" : "", shown.get("saveName"),
                shown.get("score"), shown.get("time"), shown.get("gold"),
                "true".equals(shown.get("watermark")) ? ", watermark shown" : ""));
        Path images = folder.resolve(report.saveName + "-share");
        String offer = screen(images, "offer.png");

        int totalBefore = Launcher.number(shown, "goldTotal");
        if (!shown.get("popUps").endsWith("videopop")) {
            lines.put("double gold", "no offer (the picture's gold was doubled before)");
        } else if (!"true".equals(shown.get("doublingOffered"))) {
            lines.put("double gold", "offered without a video: the pop-up shows " + shown.get("goldPopUp"));
            tap("videopop", "bt1");
        } else {
            String before = shown.get("gold");
            tap("videopop", "bt1");
            run.stepUndrawn(SETTLE_FRAMES);
            Map<String, String> after = report();
            lines.put("double gold", String.format(Locale.ROOT,
                    "video watched: gold %s -> %s, total %d -> %s; the pop-up shows %s (\"%s\")", before, after.get("gold"),
                    totalBefore, after.get("goldTotal"), after.get("goldPopUp"), after.get("goldPopUpCaption")));
            tap("videopop", "bt1");
        }
        run.stepUndrawn(1);
        // The save button asks what to save; "save the video" goes to the host's hook.
        if (tap("share", "bt5")) {
            run.stepUndrawn(SETTLE_FRAMES);
            boolean chosen = tap("videosave", "bt1");
            run.stepUndrawn(2);
            Map<String, String> after = report();
            lines.put("save choice", (chosen ? "\"save the video\" chosen: " : "no choice offered: ")
                    + (after.get("hooks").isEmpty() ? "no hook called" : after.get("hooks"))
                    + (after.get("popUps").contains("videosave") ? "; the pop-up stays open" : ""));
        } else {
            lines.put("save choice", "no save button on the share screen");
        }
        stepToDrawnFrame(run, Math.min(report.taps / 10 + SETTLE_FRAMES, MAX_REPLAY_FRAMES));
        String done = screen(images, "screen.png");
        if (offer != null && done != null) {
            lines.put("share screen", offer + ", " + done);
            return null;
        }
        lines.put("share screen", "could not write the share screen's images to " + images);
        return "share screen images in " + images;
    }

    static Map<String, String> report() { return Launcher.parseState(DesktopShare.report()); }

    /** Steps that many frames, of which only the last is drawn: the one the screen's image shows. */
    private static void stepToDrawnFrame(Launcher.Run run, int frames) {
        run.stepUndrawn(frames - 1);
        run.step(1);
    }

    /** Taps the middle of a touchable control of the open pop-ups or the current form. */
    private static boolean tap(String layout, String name) {
        return Launcher.tap(DesktopFind.controlAt(layout, name));
    }

    /** Writes the last frame as a PNG in the folder (made when missing); its path, or null when it cannot. */
    private static String screen(Path folder, String name) {
        try {
            Files.createDirectories(folder);
        } catch (IOException e) {
            return null;
        }
        String path = folder.resolve(name).toString();
        return DesktopEngine.writeScreen(path) ? path : null;
    }
}
