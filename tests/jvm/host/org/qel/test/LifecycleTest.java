package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.util.Map;
import org.qel.desktop.DesktopEngine;
import org.qel.engine.EngineBridge;
import org.qel.host.SdkBridge;

/**
 * Background and foreground, touches and the entry hook, on a launched application with a
 * 1080 x 1920 headless surface. Arguments: libgame.so, the test library.
 */
public final class LifecycleTest {
    static String frames() { return engineState().get("frames"); }

    public static void main(String[] args) throws Exception {
        load(args);
        HostProbe.installSlots();
        int[] attrs = EngineBridge.glContextAttrs();
        if (!DesktopEngine.createHeadlessSurface(1080, 1920, attrs) || !EngineBridge.surfaceCreated(1080, 1920)) {
            Check.isTrue(false, "launch on a headless surface");
            Check.finish();
        }

        Check.run("background with no running scene only stops the frame loop", () -> {
            steps(2);
            Check.equal("2", frames(), "two frames");
            EngineBridge.enterBackground();
            Map<String, String> s = engineState();
            Check.equal("false", s.get("animating"), "loop stopped");
            Check.equal("none", s.get("scene"), "still no scene");
            steps(3);
            Check.equal("2", frames(), "a stopped loop steps nothing");
            EngineBridge.enterForeground();
            Check.equal("true", engineState().get("animating"), "loop restarted");
            steps(1);
            Check.equal("3", frames(), "frames step again");
        });

        Check.run("background with a running scene pauses it; foreground resumes it", () -> {
            HostProbe.runCountingScene();
            steps(1);  // the scene takes the stage at this step
            int first = HostProbe.sceneUpdates();
            steps(3);
            Map<String, String> s = engineState();
            Check.equal("counting", s.get("scene"), "the scene runs");
            Check.equal("false", s.get("scenePaused"), "not paused");
            int updates = HostProbe.sceneUpdates();
            Check.equal(first + 3, updates, "one update per frame");

            EngineBridge.enterBackground();
            s = engineState();
            Check.equal("false", s.get("animating"), "loop stopped");
            Check.equal("true", s.get("scenePaused"), "scene paused");
            SdkBridge.sns(1, true, 7);
            String framesBefore = frames();
            steps(5);
            Check.equal(framesBefore, frames(), "no frames in the background");
            Check.equal(updates, HostProbe.sceneUpdates(), "no updates in the background");
            Check.equal("", HostProbe.takeEvents(), "queued answers wait for the loop");
            Check.equal(1, HostProbe.pendingEngineClosures(), "the answer is still queued");

            EngineBridge.enterForeground();
            s = engineState();
            Check.equal("true", s.get("animating"), "loop restarted");
            Check.equal("false", s.get("scenePaused"), "scene resumed");
            steps(2);
            Check.equal(updates + 2, HostProbe.sceneUpdates(), "updates resume");
            Check.equal("sns 1 true 7\n", HostProbe.takeEvents(), "the queued answer arrives at the next frame");
        });

        Check.run("touches in frame pixels reach the scene in design units", () -> {
            HostProbe.takeEvents();
            EngineBridge.touchesBegan(new int[] {0}, new float[] {540}, new float[] {960});
            EngineBridge.touchesMoved(new int[] {0}, new float[] {0}, new float[] {0});
            EngineBridge.touchesEnded(new int[] {0}, new float[] {1080}, new float[] {1920});
            EngineBridge.touchesBegan(new int[] {1, 2}, new float[] {0, 1080}, new float[] {1920, 0});
            EngineBridge.touchesCancelled(new int[] {1, 2}, new float[] {0, 1080}, new float[] {1920, 0});
            // Only as many touches as the shortest array holds; null arrays are no touches.
            EngineBridge.touchesBegan(new int[] {5, 6}, new float[] {108}, new float[] {192, 384});
            EngineBridge.touchesEnded(new int[] {5}, new float[] {108}, new float[] {192});
            EngineBridge.touchesBegan(null, null, null);
            Check.equal("began 0@360,640\nmoved 0@0,1280\nended 0@720,0\n"
                    + "began 1@0,0 2@720,1280\ncancelled 1@0,0 2@720,1280\n"
                    + "began 5@72,1152\nended 5@72,1152\n", HostProbe.takeEvents(), "touch events in order");
        });

        Check.run("a surface made again keeps the view and the scene", () -> {
            String before = frames();
            Check.isTrue(EngineBridge.surfaceCreated(1080, 1920), "surface created again");
            Map<String, String> s = engineState();
            Check.equal("counting", s.get("scene"), "the scene still runs");
            Check.equal("fixedWidth", s.get("policy"), "the view keeps its policy");
            steps(1);
            Check.equal(String.valueOf(Integer.parseInt(before) + 1), frames(), "frames carry on");
        });

        Check.run("the entry hook replaces the application object", () -> {
            long first = HostProbe.applicationId();
            HostProbe.runEntryHook();
            long second = HostProbe.applicationId();
            Check.isTrue(second != 0 && second != first, "a new application object");
            EngineBridge.enterBackground();
            Check.equal("true", engineState().get("scenePaused"), "the new object handles the background");
            EngineBridge.enterForeground();
            Check.equal("false", engineState().get("scenePaused"), "and the foreground");
        });

        DesktopEngine.destroySurface();
        Check.finish();
    }
}
