package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import org.qel.desktop.DesktopEngine;
import org.qel.desktop.DesktopGame;
import org.qel.engine.EngineBridge;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The colouring HUD and the boosters through a real JVM: a picture opened by initTileMap on a
 * 720 x 1280 headless surface, played with touches where the HUD's controls and the tiles are
 * drawn: colour blocks and tiles, the wand's and the bomb's ring-by-ring progress, the booster
 * settings after each use, the tenth use's event, the rewarded video at 0, the host's gifts, the
 * completion panel's buttons and the back button. Arguments: libgame.so, the test library, the
 * built assets, the checked-in assets.
 */
public final class HudBoostersTest {
    /**
     * Ten rows of eight: a row of five 1s (the wand fills it one tile per ring from its left end),
     * a column of five 3s (the bomb reaches one per ring from its top), 4s and 5s on a checkerboard
     * (every 4 a region of its own), 2s around.
     */
    static final String[] ROWS = {
        "1 1 1 1 1 2 3 2", "2 2 2 2 2 2 3 2", "2 2 2 2 2 2 3 2", "2 2 2 2 2 2 3 2", "2 2 2 2 2 2 3 2",
        "2 2 2 2 2 2 2 2", "4 5 4 5 4 5 4 5", "5 4 5 4 5 4 5 4", "4 5 4 5 4 5 4 5", "5 4 5 4 5 4 5 4",
    };
    static final String[] COLOURS = {"E53935", "43A047", "1E88E5", "FDD835", "8E24AA"};

    static String pictureText() {
        StringBuilder text = new StringBuilder("line 0 0\n");
        for (String row : ROWS) text.append(row).append(" \n");
        text.append("line ").append(COLOURS.length).append('\n');
        for (int i = 0; i < COLOURS.length; i++) text.append('#').append(COLOURS[i]).append("FF ").append(i + 1).append('\n');
        return text.toString();
    }

    /** A finger put down and lifted at once at a point of the frame. */
    static void touch(float[] at, String what) {
        Check.isTrue(at != null && at.length == 2, what + " is on the screen");
        if (at == null || at.length != 2) return;
        touchFrame(at[0], at[1]);
    }

    static void press(String name) { touch(HudProbe.controlAt("game", name), "control " + name); }

    /** The n-th open tile of a colour in reading order, on the screen. */
    static float[] tile(int colour, int n) {
        float[] all = DesktopGame.openTiles(colour);
        return all.length >= 2 * (n + 1) ? new float[] {all[2 * n], all[2 * n + 1]} : new float[0];
    }

    static int openTiles(int colour) { return DesktopGame.openTiles(colour).length / 2; }

    static int coloured() { return Integer.parseInt(picture().get("coloured")); }

    static int[] state() { return HudProbe.boosterState(); }

    static boolean running() { return state()[2] != 0; }

    /** Steps frames of dt until the running fill or sweep has ended (at most a limit). */
    static void runToEnd(float dt) {
        for (int i = 0; i < 400 && running(); i++) EngineBridge.step(dt);
        Check.isTrue(!running(), "the booster ended");
    }

    /** The four booster settings. */
    static String settings() {
        return settingInt("_w_d_", -1) + "," + settingInt("_b_b_", -1) + ","
                + settingBool("_w_g_") + "," + settingBool("_sb_g_");
    }

    static int eventCount(String event) {
        int n = 0;
        for (HostRecorder.Call c : HostRecorder.callsTo("trackEvent"))
            if (event.equals(c.args.get(0))) n++;
        return n;
    }

    /** Closes the boosters' first-use pop-up through its button. */
    static void closeIntro() {
        Check.isTrue(HudProbe.popUpOpen("item"), "the first use shows the pop-up \"item\"");
        steps(20);  // its in-animation
        touch(HudProbe.controlAt("item", "or3"), "the pop-up's button");
        steps(20);
        Check.isTrue(!HudProbe.popUpOpen("item"), "the pop-up's button closed it");
    }

    /** One wand use on a single-tile region of colour 4 (the wand armed): two ticks. */
    static void wandOnALonelyFour() {
        int before = coloured();
        touch(tile(4, openTiles(4) - 1), "the last open 4");
        steps(3, 0.016f);
        Check.isTrue(!running(), "the one-tile fill ended");
        Check.equal(before + 1, coloured(), "the wand coloured its one tile");
    }

    public static void main(String[] args) throws Exception {
        Path writable = launch(args, "hud-boosters");
        Path file = writePicture(writable, pictureText());
        HostRecorder.reset();
        HostActivity.initTileMap(file.toString(), "hud", false, 0, 0, 1, 0, 0, 1);
        steps(2);

        Check.run("the HUD shows the counts and selects the first colour", () -> {
            Check.equal("80", picture().get("tiles"), "80 tiles");
            Check.equal("5", HudProbe.labelText("or10"), "wands");
            Check.equal("5", HudProbe.labelText("or11"), "bombs");
            Check.equal("Error:0", HudProbe.labelText("or37"), "no wrong tile");
            Check.equal("1", picture().get("selectedColour"), "colour 1 selected");
            Check.equal("-1,-1,false,false", settings(), "nothing stored before the first change");
            Check.equal(5, state()[3], "five wands at first");
            Check.equal(5, state()[4], "five bombs at first");
            touch(HudProbe.blockAt(3), "block 3");
            Check.equal("3", picture().get("selectedColour"), "the block selected colour 3");
            HostActivity.setClickColor();
            Check.equal("1", picture().get("selectedColour"), "setClickColor selected the first open colour");
            Check.equal(1, state()[6], "in the HUD too");
        });

        Check.run("a colour block, then a tile; a wrong tile is counted", () -> {
            HostRecorder.clearCalls();
            touch(HudProbe.blockAt(2), "block 2");
            Check.equal("2", picture().get("selectedColour"), "the block selected colour 2");
            touch(tile(2, 0), "an open 2");
            steps(1);
            Check.equal(1, coloured(), "the tap coloured it");
            List<HostRecorder.Call> data = HostRecorder.callsTo("getData");
            Check.equal(1, data.size(), "one progress report");
            Check.equal(2, data.get(0).args.get(0), "for colour 2");
            touch(tile(4, 0), "an open 4");
            steps(1);
            Check.equal("1", picture().get("wrong"), "a wrong tile");
            Check.equal("Error:1", HudProbe.labelText("or37"), "the counter");
        });

        Check.run("the wand fills one ring every 0.016 s and costs one wand", () -> {
            press("or7");
            Check.equal(1, state()[0], "wand armed");
            Check.equal(0, state()[1], "bomb not armed");
            Check.equal("5,5,true,false", settings(), "the wand's introduction is remembered");
            closeIntro();
            HostRecorder.clearCalls();
            int before = coloured();
            touch(tile(1, 0), "the row's left end");
            Check.equal(before, coloured(), "nothing before the first tick");
            for (int ring = 1; ring <= 5; ring++) {
                EngineBridge.step(0.016f);
                Check.equal(before + ring, coloured(), "tick " + ring);
            }
            Check.isTrue(running(), "one more tick finds the region's end");
            EngineBridge.step(0.016f);
            Check.isTrue(!running(), "the fill ended");
            Check.equal("4,5,true,false", settings(), "one wand used and stored");
            Check.equal("4", HudProbe.labelText("or10"), "wand count");
            Check.equal(1, state()[5], "one use in this picture");
            Check.equal(1, HostRecorder.callsTo("getData").size(), "one report for the fill");
            Check.equal(0, openTiles(1), "the row is coloured");
        });

        Check.run("the bomb reaches one ring every 0.032 s and costs one bomb", () -> {
            press("or6");
            Check.equal(0, state()[0], "wand disarmed");
            Check.equal(1, state()[1], "bomb armed");
            closeIntro();
            Check.equal("4,5,true,true", settings(), "the bomb's introduction is remembered");
            int before = coloured();
            touch(tile(3, 0), "the column's top");
            for (int ring = 1; ring <= 5; ring++) {
                EngineBridge.step(0.032f);
                Check.equal(before + ring, coloured(), "tick " + ring);
            }
            runToEnd(0.032f);
            Check.equal("4,4,true,true", settings(), "one bomb used and stored");
            Check.equal("4", HudProbe.labelText("or11"), "bomb count");
            Check.equal(2, state()[5], "two uses in this picture");
        });

        Check.run("the last wand: the AD state, the toast, then a rewarded video", () -> {
            press("or7");
            Check.isTrue(!HudProbe.popUpOpen("item"), "no introduction the second time");
            for (int left = 3; left >= 0; left--) {
                wandOnALonelyFour();
                Check.equal(left + ",4,true,true", settings(), "wands left");
            }
            Check.equal(6, state()[5], "six uses");
            Check.equal("AD", HudProbe.labelText("or10"), "the wand button offers a video");
            Check.equal(0, state()[0], "the last wand disarmed it");
            Check.equal(2, state()[6], "and the first open colour is selected");

            HostRecorder.clearCalls();
            HostRecorder.answerHasRewardAd(false);
            press("or7");
            Check.equal(1, eventCount("color_bomb"), "the analytics event");
            Check.equal(1, HostRecorder.callsTo("toast").size(), "a toast");
            Check.equal("No reward ads", HostRecorder.callsTo("toast").get(0).args.get(0), "its text");
            Check.equal(0, HostRecorder.callsTo("showRewardAd").size(), "no video asked for");
            Check.equal(0, state()[0], "nothing armed");

            HostRecorder.clearCalls();
            HostRecorder.answerHasRewardAd(true);
            HostRecorder.answerRewardsAtOnce(true);
            press("or7");
            List<HostRecorder.Call> shows = HostRecorder.callsTo("showRewardAd");
            Check.equal(1, shows.size(), "a video asked for");
            Check.equal("rewards", shows.isEmpty() ? null : shows.get(0).args.get(0), "for the rewards placement");
            Check.equal(0, HostRecorder.callsTo("toast").size(), "no toast");
            steps(1);  // the answer reaches the engine thread
            int[] s = state();
            int granted = s[3];
            Check.isTrue(granted >= 2 && granted <= 4, "2 to 4 wands granted, got " + granted);
            Check.equal(4 + granted, s[4], "as many bombs");
            Check.equal(granted + "," + (4 + granted) + ",true,true", settings(), "stored");
            steps(90);  // the gift-box animation and the icons' flight come before the counts
            Check.equal(String.valueOf(granted), HudProbe.labelText("or10"), "the wand button counts again");
            HostRecorder.answerRewardsAtOnce(null);
        });

        Check.run("the tenth use of the picture sends \"color_bomb_10\" once", () -> {
            HostRecorder.clearCalls();
            press("or7");
            wandOnALonelyFour();
            wandOnALonelyFour();
            Check.equal(8, state()[5], "eight uses");
            press("or6");
            touch(tile(5, 0), "an open 5");
            runToEnd(0.032f);
            Check.equal(0, openTiles(5), "the bomb coloured every 5");
            Check.equal(0, eventCount("color_bomb_10"), "not before the tenth");
            touch(tile(2, 0), "an open 2");
            runToEnd(0.032f);
            Check.equal(10, state()[5], "ten uses");
            Check.equal(1, eventCount("color_bomb_10"), "the tenth use reported");
            List<HostRecorder.Call> events = HostRecorder.callsTo("trackEvent");
            Check.equal("default,default", events.isEmpty() ? null : events.get(events.size() - 1).args.get(1), "its value");
        });

        Check.run("receiveGifts (2, 3) adds and saves", () -> {
            int[] s = state();
            HostActivity.receiveGifts(2, 3);
            int[] t = state();
            Check.equal(s[3] + 2, t[3], "two wands more");
            Check.equal(s[4] + 3, t[4], "three bombs more");
            Check.equal(t[3] + "," + t[4] + ",true,true", settings(), "stored");
            steps(90);  // the gift-box animation and the icons' flight come before the counts
            Check.equal(String.valueOf(t[3]), HudProbe.labelText("or10"), "wand label");
            Check.equal(String.valueOf(t[4]), HudProbe.labelText("or11"), "bomb label");
            HostActivity.receiveGifts(-3, 0);
            Check.equal(t[3] + "," + t[4], state()[3] + "," + state()[4], "counts of 0 or less change nothing");
        });

        Check.run("the completion panel's buttons reach the host", () -> {
            touch(tile(4, 0), "an open 4");  // the bomb is still armed
            runToEnd(0.032f);
            Check.equal("true", picture().get("complete"), "every tile coloured");
            Check.equal("Error:0", HudProbe.labelText("or37"), "the wrong tile was coloured right");
            HostActivity.saveToXML();
            HostActivity.readFormXML();
            Check.isTrue(HudProbe.completionShown(), "the restore of a finished picture shows the panel");
            steps(2);
            HostRecorder.clearCalls();
            press("or15");
            press("or16");
            List<HostRecorder.Call> calls = HostRecorder.calls();
            Check.equal(2, calls.size(), "two host calls: " + calls);
            Check.equal("onDownload", calls.size() > 0 ? calls.get(0).method : null, "download");
            Check.equal("onShare", calls.size() > 1 ? calls.get(1).method : null, "share");
            press("or17");
            Check.equal(1, HostRecorder.callsTo("onRestartGame").size(), "replay restarts the picture");
            Check.equal(0, coloured(), "every tile open again");
            Check.equal("1", picture().get("selectedColour"), "colour 1 selected again");
            steps(70);
            Check.isTrue(!HudProbe.completionShown(), "the panel went away");
        });

        Check.run("back saves and leaves; from the find mission it hands the progress over", () -> {
            Path save = writable.resolve("hud.xml");
            Files.deleteIfExists(save);
            HostRecorder.clearCalls();
            press("bt1");
            Check.isTrue(Files.isRegularFile(save), "the picture was saved");
            Check.equal(1, HostRecorder.callsTo("onBack").size(), "onBack");

            HostRecorder.clearCalls();
            Files.deleteIfExists(save);
            HudProbe.openedFromFind("find_hud", 0.375f);
            press("bt1");
            Check.equal(0, HostRecorder.callsTo("onBack").size(), "no onBack");
            Check.isTrue(!HudProbe.fromFind(), "the hand-over flag is cleared");
            Check.equal(0.375f, settingFloat("find_hud", -1), "the progress under the picture key");
            Check.isTrue(!Files.exists(save), "the HUD saved nothing itself");
        });

        DesktopEngine.destroySurface();
        Check.finish();
    }
}
