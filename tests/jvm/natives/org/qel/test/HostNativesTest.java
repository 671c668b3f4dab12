package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.Map;
import org.qel.desktop.DesktopEngine;
import org.qel.desktop.DesktopGame;
import org.qel.engine.EngineBridge;
import org.qel.host.HostActivity;
import org.qel.host.HostRecorder;

/**
 * The host activity's natives through a real JVM: which picture scene each one reaches, opening
 * the sample picture, and the engine's shut-down, on a launched application with a 720 x 1280
 * headless surface. Arguments: libgame.so, the test library, the built assets, the checked-in
 * assets.
 */
public final class HostNativesTest {
    /** Two colours over five tiles. */
    static final String PICTURE = "line 0 0\n1 1 0 \n2 1 2 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n";

    static Map<String, String> dotPicture() { return org.qel.desktop.Launcher.parseState(org.qel.desktop.DesktopDot.pictureReport()); }

    /** A touch that begins and ends at one point, then a frame. */
    static void tap(float x, float y) {
        touchFrame(x, y);
        steps(1);
    }

    /** Every native but the two openers, with arguments. */
    static void callEveryActingNative(String capturePath) {
        HostActivity.receiveGifts(3, 4);
        HostActivity.setVibrate(true);
        HostActivity.setClickColor();
        HostActivity.capture(capturePath);
        HostActivity.saveToXML();
        HostActivity.readFormXML();
        HostActivity.clearScene();
        HostActivity.startGuide();
    }

    public static void main(String[] args) throws Exception {
        Path writable = launch(args, "host-natives");
        Path picture = writePicture(writable, PICTURE);
        String shot = writable.resolve("shot.png").toString();

        Check.run("with no picture scene every native does nothing and drawFrame answers true", () -> {
            HostRecorder.clearCalls();
            callEveryActingNative(shot);
            Check.isTrue(HostActivity.drawFrame(), "drawFrame with nothing to draw");
            steps(2);
            Check.equal("none", engineState().get("scene"), "no scene");
            Check.isTrue(NativesProbe.nothingHeld(), "no scene held");
            Check.equal(0, HostRecorder.calls().size(), "no host calls: " + HostRecorder.calls());
            Check.isTrue(!Files.exists(writable.resolve("shot.png")), "no capture");
        });

        Check.run("setHasAd and isGuideComplete answer from game data while no scene exists", () -> {
            Check.isTrue(NativesProbe.hasAd(), "a banner at start");
            HostActivity.setHasAd(false);
            Check.isTrue(!NativesProbe.hasAd(), "banner off");
            HostActivity.setHasAd(true);
            Check.isTrue(NativesProbe.hasAd(), "banner on");
            Check.isTrue(!HostActivity.isGuideComplete(), "a new installation has not done the tutorial");
            NativesProbe.storeGuideCompleted(true);
            Check.isTrue(HostActivity.isGuideComplete(), "a remembered tutorial");
            NativesProbe.storeGuideCompleted(false);
            Check.isTrue(!HostActivity.isGuideComplete(), "and forgotten again");
        });

        Check.run("initDotMap opens a new dot picture, and the shared natives reach it", () -> {
            HostRecorder.clearCalls();
            Check.equal(1, HostActivity.initDotMap(0, 8), "the first id on a fresh install");
            Check.isTrue(!NativesProbe.nothingHeld(), "dotScene_ set at once");
            steps(1);
            Check.equal("1", dotPicture().get("pictureId"), "the held dot picture");
            HostActivity.saveToXML();
            Path file = writable.resolve("dot").resolve("1.bin");
            Check.equal(4L + 2 * 64 + 8, Files.size(file), "an empty 8 x 8 picture file");
            Check.isTrue(!HostActivity.isGuideComplete(), "the hint was never shown");
            HostActivity.startGuide();
            Check.isTrue(HostActivity.isGuideComplete(), "the hint counts as complete once shown");
            Check.isTrue(!HostActivity.drawFrame(), "the timelapse's first frame");
            HostActivity.capture(shot);
            steps(1);
            Check.equal(1, HostRecorder.callsTo("onPictureComplete").size(), "the capture was reported");
            Check.isTrue(Files.exists(writable.resolve("shot.png")), "and written");
            Files.delete(writable.resolve("shot.png"));
            HostActivity.receiveGifts(3, 4);
            HostActivity.readFormXML();
            HostActivity.clearScene();
            Check.equal(-2, NativesProbe.gridSide(), "the tile-only natives found no tile scene");
        });

        Check.run("initTileMap opens the sample picture: held at once, running from the next frame", () -> {
            HostRecorder.clearCalls();
            Path heart = Path.of(args[3], "pictures", "heart.txt");
            HostActivity.initTileMap(heart.toString(), "heart", false, 100, 200, 3, 360, 1280, 0.5f);
            Check.isTrue(NativesProbe.tileSceneHeld(), "_gameMainScene set");
            Check.isTrue(!NativesProbe.tileSceneRunning(), "not running before the next frame");
            Check.isTrue(NativesProbe.gameDataHoldsTheTileScene(), "the game data knows the scene");
            Check.equal(26, NativesProbe.gridSide(), "16 x 16 picture cells in a grid with margins");
            Check.equal("heart", NativesProbe.saveName(), "save name");
            steps(1);
            Check.isTrue(NativesProbe.tileSceneRunning(), "the director's running scene");
            Check.equal(0, HostRecorder.callsTo("getData").size(), "getData not called yet");
            float[] at = NativesProbe.layerPosition();
            Check.equal("0.0,0.0,0.0,0.0", at[0] + "," + at[1] + "," + at[2] + "," + at[3],
                        "restoring set the layers home to (0, 0)");
        });

        Check.run("with a tile picture the tile-only natives reach it", () -> {
            HostActivity.initTileMap(picture.toString(), "pic", false, 0, 0, 1, 0, 0, 1);
            steps(1);
            Check.isTrue(NativesProbe.tileSceneRunning(), "the small picture runs");
            Check.equal(13, NativesProbe.gridSide(), "3 x 3 cells in a 13 x 13 grid");
            HostRecorder.clearCalls();

            HostActivity.setVibrate(true);
            Check.isTrue(NativesProbe.vibrationEnabled(), "vibration on");
            HostActivity.setVibrate(false);
            Check.isTrue(!NativesProbe.vibrationEnabled(), "vibration off");

            NativesProbe.moveLayers(40, -30);
            HostActivity.readFormXML();
            float[] at = NativesProbe.layerPosition();
            Check.equal("0.0,0.0", at[0] + "," + at[1], "readFormXML brought the layers home");

            NativesProbe.selectColour(2);
            HostActivity.setClickColor();
            Check.equal(1, NativesProbe.selectedColour(), "the HUD selected the first unfinished colour");

            // saveToXML writes the progress that readFormXML restores; tiles are coloured by taps.
            float[] reds = DesktopGame.openTiles(1);
            Check.equal(6, reds.length, "three open tiles of colour 1");
            tap(reds[0], reds[1]);
            Check.equal("1", picture().get("coloured"), "a tap coloured a tile");
            Check.isTrue(!Files.exists(writable.resolve("pic.xml")), "no progress file yet");
            HostActivity.saveToXML();
            Check.isTrue(Files.exists(writable.resolve("pic.xml")), "saveToXML wrote the progress file");
            tap(reds[2], reds[3]);
            Check.equal("2", picture().get("coloured"), "a second tile");
            HostActivity.readFormXML();
            Check.equal("1", picture().get("coloured"), "readFormXML restored the saved progress");
            Check.equal(2, HostRecorder.callsTo("getData").size(), "one progress report per tap");
            HostRecorder.clearCalls();

            HostActivity.receiveGifts(2, 1);
            HostActivity.capture(shot);
            Check.isTrue(!HostActivity.drawFrame(), "drawFrame draws the first frame of the picture's timelapse");
            steps(2);
            Check.isTrue(NativesProbe.tileSceneRunning(), "the scene still runs");

            HostActivity.clearScene();
            Check.equal(-1, NativesProbe.gridSide(), "clearScene tore the picture down");
            steps(1);
            Check.isTrue(NativesProbe.tileSceneRunning(), "the torn-down scene stays the running one");
            List<HostRecorder.Call> calls = HostRecorder.callsTo("getData");
            Check.equal(0, calls.size(), "nothing more was coloured");
        });

        Check.run("destroyDirector shuts the engine down and forgets every scene", () -> {
            NativesProbe.holdStandInRankScene();
            HostActivity.destroyDirector();
            Map<String, String> s = engineState();
            Check.equal("none", s.get("scene"), "no running scene");
            Check.equal("false", s.get("animating"), "the loop stopped");
            Check.isTrue(NativesProbe.nothingHeld(), "the three globals are clear");
            HostRecorder.clearCalls();
            callEveryActingNative(shot);
            Check.isTrue(HostActivity.drawFrame(), "drawFrame after the shut-down");
            Check.equal(0, HostRecorder.calls().size(), "no host calls");
            // The host can launch again on its surface.
            Check.isTrue(EngineBridge.surfaceCreated(720, 1280), "launched again");
            steps(1);
            Check.equal("true", engineState().get("animating"), "the loop runs again");
        });

        DesktopEngine.destroySurface();
        Check.finish();
    }
}
