package org.qel.test;

import java.io.IOException;
import java.nio.file.Path;
import org.qel.desktop.Launcher;
import org.qel.host.HostRecorder;

/** The headless run of the desktop host that the desktop tests make: 720 x 1280 pixels, five frames. */
final class DesktopRun {
    private DesktopRun() {}

    /** Runs the host headless with the writable directory and the further arguments, host calls reset. */
    static Launcher.Report headless(String library, String assets, Path writable, String... more) throws IOException {
        String[] base = {library, "--headless", "--frames", "5", "--size", "720x1280", "--assets", assets,
                         "--writable", writable.toString()};
        String[] all = new String[base.length + more.length];
        System.arraycopy(base, 0, all, 0, base.length);
        System.arraycopy(more, 0, all, base.length, more.length);
        HostRecorder.reset();
        return Launcher.run(Launcher.Options.parse(all));
    }
}
