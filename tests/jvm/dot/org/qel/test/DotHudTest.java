package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicReference;
import org.qel.desktop.DesktopDot;
import org.qel.desktop.DesktopShare;
import org.qel.desktop.Launcher;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;
import org.qel.host.SdkBridge;

/**
 * The dot HUD through a real JVM: dot pictures opened by initDotMap on a 720 x 1280 headless
 * surface, played with touches where the HUD's controls are drawn: the host's getData at opening,
 * swatches and the eraser, the texture list on a fresh install, a locked texture unlocked through
 * "ask_gift" with the host's rr answers, share (the share screen over the picture, which replays),
 * back (the picture's image, then onBack) and the banner offset of setHasAd. Arguments: libgame.so, the test library, the built assets, the checked-in
 * assets.
 */
public final class DotHudTest {
    static Map<String, String> hud() { return Launcher.parseState(DesktopDot.hudReport()); }

    static Map<String, String> dots() { return Launcher.parseState(DesktopDot.pictureReport()); }

    static void touch(float[] at, String what) {
        Check.isTrue(at != null && at.length == 2, what + " is on the screen");
        if (at == null || at.length != 2) return;
        touchFrame(at[0], at[1]);
        steps(1);
    }

    static void swatch(int colour) { touch(DesktopDot.swatchPosition(colour), "swatch " + colour); }

    static void control(String name) { touch(DesktopDot.controlPosition("dot", name), "control " + name); }

    static void textureRow(int index) { touch(DesktopDot.textureRowPosition(index), "texture row " + index); }

    /** A tap on a locked texture's row, "ask_gift" let in and its video button tapped. */
    static void askVideoFor(int index) {
        textureRow(index);
        steps(20);
        touch(DesktopDot.controlPosition("ask_gift", "or3"), "the video button of \"ask_gift\"");
        steps(2);
    }

    static int lastRewardId() {
        List<HostRecorder.Call> shows = HostRecorder.callsTo("showRewardAd");
        return shows.isEmpty() ? -1 : (Integer) shows.get(shows.size() - 1).args.get(1);
    }

    static int openPicture(int side) {
        int id = HostActivity.initDotMap(0, side);
        steps(2);
        return id;
    }

    public static void main(String[] args) throws Exception {
        Path writable = launch(args, "dot-hud");
        HostRecorder.reset();
        HostActivity.setHasAd(false);
        final int id = openPicture(20);

        Check.run("opening sends getData(0, false, 0, 0, 0) once and selects colour 0", () -> {
            List<HostRecorder.Call> data = HostRecorder.callsTo("getData");
            Check.equal(1, data.size(), "one getData");
            Check.equal(List.of(0, false, 0.0f, 0, 0), data.get(0).args, "its arguments");
            Map<String, String> h = hud();
            Check.equal("24", h.get("swatches"), "24 swatches");
            Check.equal("12", h.get("paletteRows"), "in 12 rows");
            Check.equal("0", h.get("ringColour"), "colour 0 has the ring");
            Check.equal("false", h.get("eraserMark"), "the eraser is off");
        });

        Check.run("swatch and eraser taps reach the scene", () -> {
            swatch(9);
            Check.equal("9", dots().get("selectedColour"), "the scene draws with colour 9");
            Check.equal("9", hud().get("ringColour"), "swatch 9 has the ring");
            control("or15");
            Check.equal("true", dots().get("eraser"), "the eraser is on in the scene");
            Check.equal("true", hud().get("eraserMark"), "and its mark shows");
            swatch(3);
            steps(1);
            Check.equal("false", dots().get("eraser"), "a swatch turns it off on the next tick");
            Check.equal("false", hud().get("eraserMark"), "with its mark");
            Check.equal("3", dots().get("selectedColour"), "and selects its colour");
        });

        Check.run("a fresh install lists five locked textures of nine, the default marked", () -> {
            Map<String, String> h = hud();
            Check.equal("9", h.get("textures"), "nine textures");
            Check.equal("5", h.get("lockedTextures"), "five locked");
            Check.equal("0", h.get("markedTexture"), "the default is marked");
            Check.equal("tex/dot_def_.png", h.get("dotTexture"), "the dots draw the dot texture");
        });

        Check.run("a locked texture: no video, a video not watched, then one watched", () -> {
            HostRecorder.clearCalls();
            askVideoFor(3);
            Check.equal(1, HostRecorder.callsTo("toast").size(), "no video ready: a toast");
            Check.equal("No reward ads", HostRecorder.callsTo("toast").get(0).args.get(0), "its text");
            Check.equal(0, HostRecorder.callsTo("showRewardAd").size(), "and no request");

            HostRecorder.answerHasRewardAd(true);
            askVideoFor(3);
            int first = lastRewardId();
            Check.isTrue(first > 0, "a request with an id");
            Check.equal("rewards", HostRecorder.callsTo("showRewardAd").get(0).args.get(0), "for the placement rewards");
            SdkBridge.rr(false, first);
            steps(1);
            Check.equal("5", hud().get("lockedTextures"), "rr(false) leaves it locked");
            Check.equal("tex/def_.png", hud().get("texture"), "and the texture as it was");

            askVideoFor(3);
            int second = lastRewardId();
            Check.isTrue(second > first, "a new request id");
            SdkBridge.rr(true, second);
            steps(1);
            Map<String, String> h = hud();
            Check.equal("4", h.get("lockedTextures"), "rr(true) unlocks it");
            Check.equal("tex/flower_.png", h.get("texture"), "and makes it current");
            Check.equal("tex/flower_.png", h.get("dotTexture"), "for the dots too");
            Check.equal("3", h.get("markedTexture"), "its row is marked");
            SdkBridge.rr(true, second);
            steps(1);
            Check.equal("4", hud().get("lockedTextures"), "the same answer again changes nothing");
        });

        Check.run("share opens \"share\" with the picture moved into it and replays it", () -> {
            for (int column = 0; column < 10; column++) touch(DesktopDot.cellPosition(4, column), "cell (4, " + column + ")");
            Check.equal("10", dots().get("dots"), "ten dots drawn");
            HostRecorder.clearCalls();
            control("or14");
            steps(3);
            Map<String, String> share = Launcher.parseState(DesktopShare.report());
            Check.equal("true", share.get("dot"), "the dot picture's share screen is open");
            Check.equal("true", share.get("picture"), "with the picture in it");
            Check.equal("share", share.get("popUps"), "alone, no gold offer");
            Check.equal("false", hud().get("shown"), "the HUD is hidden");
            Check.equal("true", dots().get("replaying"), "the drawing replays");
            Check.isTrue(Files.isRegularFile(writable.resolve("dot").resolve(id + ".png")), "the image was written first");
            float[] cell = DesktopDot.cellPosition(8, 8);
            touch(cell, "cell (8, 8) on the share screen");
            steps(20);
            Check.equal("false", dots().get("replaying"), "the replay ended");
            Check.equal("10", dots().get("dots"), "touches on the share screen draw nothing");
            touch(DesktopDot.controlPosition("share", "bt7"), "the share screen's back button");
            steps(2);
            Check.equal("true", hud().get("shown"), "its back button shows the HUD again");
            Check.equal("true", hud().get("pictureInHud"), "with the picture");
        });

        Check.run("back writes the picture's image, then calls onBack", () -> {
            Path image = writable.resolve("dot").resolve(id + ".png");
            AtomicReference<Boolean> writtenAtBack = new AtomicReference<>();
            HostRecorder.setListener(call -> {
                if ("onBack".equals(call.method)) writtenAtBack.set(Files.isRegularFile(image));
            });
            HostRecorder.clearCalls();
            control("bt2");
            steps(3);
            HostRecorder.setListener(null);
            Check.equal(1, HostRecorder.callsTo("onBack").size(), "onBack once");
            Check.equal(Boolean.TRUE, writtenAtBack.get(), "the image was there when onBack came");
            Check.isTrue(Files.isRegularFile(writable.resolve("dot").resolve(id + ".bin")), "the picture was saved");
        });

        Check.run("the unlock stays: a new picture lists four locked textures", () -> {
            openPicture(12);
            Check.equal("4", hud().get("lockedTextures"), "four locked");
        });

        Check.run("setHasAd(true) puts the bottom panel 96 units higher", () -> {
            float low = Float.parseFloat(hud().get("panelY"));
            HostActivity.setHasAd(true);
            openPicture(12);
            float high = Float.parseFloat(hud().get("panelY"));
            Check.isTrue(Math.abs(high - low - 96) < 0.01f, "96 units: " + low + " -> " + high);
        });

        Check.finish();
    }
}
