package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.Map;
import org.qel.desktop.DesktopEngine;
import org.qel.engine.EngineBridge;
import org.qel.host.HostRecorder;

/**
 * Launch on a headless surface of a given frame size, driven as the phone's host drives it.
 *
 * <p>Arguments: libgame.so, the test library, frame width, frame height, the expected policy
 * ("fixedWidth" or "fixedHeight").
 */
public final class StartupTest {
    public static void main(String[] args) throws Exception {
        load(args);
        final int width = Integer.parseInt(args[2]);
        final int height = Integer.parseInt(args[3]);
        final String policy = args[4];
        Path writable = Files.createTempDirectory("startup");

        Check.run("before the surface", () -> {
            Check.equal("none", engineState().get("view"), "no view before the surface exists");
            Check.isTrue(HostProbe.applicationId() != 0, "the entry hook made the application object at load");
            int[] attrs = EngineBridge.glContextAttrs();
            Check.equal("[8, 8, 8, 8, 24, 8]", Arrays.toString(attrs), "context attributes RGBA8 depth 24 stencil 8");
            Check.isTrue(DesktopEngine.createHeadlessSurface(width, height, attrs), "headless surface");
        });

        Check.run("launch on " + width + " x " + height, () -> {
            EngineBridge.setWritablePath(writable.toString());
            Check.isTrue(EngineBridge.surfaceCreated(width, height), "surfaceCreated launches and makes a view");
            Map<String, String> s = engineState();
            Check.equal("dorvanel", s.get("view"), "view name");
            Check.equal(width + "x" + height, s.get("frame"), "frame size");
            Check.equal(policy, s.get("policy"), "resolution policy");
            // The design resolution asked for is 720 x 1280: the policy keeps one side, the other
            // follows the frame's aspect.
            String[] design = s.get("design").split("x");
            float dw = Float.parseFloat(design[0]), dh = Float.parseFloat(design[1]);
            if (policy.equals("fixedWidth")) {
                Check.equal(720f, dw, "fixed width keeps 720");
                Check.equal((float) Math.ceil(height / (width / 720f)), dh, "height follows the frame");
            } else {
                Check.equal(1280f, dh, "fixed height keeps 1280");
                Check.equal((float) Math.ceil(width / (height / 1280f)), dw, "width follows the frame");
            }
            Check.equal("0.0166666675", s.get("interval"), "60 frames per second as the float 1/60");
            Check.equal("1,1,1,1", s.get("clear"), "clear colour opaque white");
            Check.equal("false", s.get("stats"), "no statistics overlay");
            Check.equal("1", s.get("contentScale"), "content scale factor");
            Check.equal("none", s.get("scene"), "the launch starts no scene");
            Check.equal("true", s.get("animating"), "the frame loop runs");
        });

        Check.run("the launched application draws white", () -> {
            steps(3);
            Check.equal("3", engineState().get("frames"), "three frames stepped");
            Check.equal(0xFFFFFFFF, DesktopEngine.readPixel(width / 2, height / 2), "centre pixel white");
            Check.equal(0xFFFFFFFF, DesktopEngine.readPixel(0, 0), "corner pixel white");
        });

        Check.run("the launch calls nothing in the host", () -> {
            Check.equal(0, HostRecorder.calls().size(), "no host calls");
        });

        DesktopEngine.destroySurface();
        Check.finish();
    }
}
