package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import org.qel.desktop.DesktopDot;
import org.qel.host.HostActivity;

/**
 * Touch scripts on the dot picture through the host's touch glue (frame pixels, top-left origin),
 * on a launched application with a 720 x 1280 headless surface, stepped frame by frame: ids from
 * initDotMap, a tap, a held press that paints, a pan, the pinch's limits, the eraser, and two
 * fingers then one. The brush is set as the dot HUD sets it. Arguments: libgame.so, the test
 * library, the built assets, the checked-in assets.
 */
public final class DotScriptTest {
    /** A cell's centre in design points (bottom-left origin), as the fingers take them. */
    static float[] cell(int row, int column) {
        float[] px = DesktopDot.cellPosition(row, column);
        Check.equal(2, px.length, "cell (" + row + ", " + column + ") is on the frame");
        return at(px[0], HEIGHT - px[1]);
    }

    static float scale() { return DotProbe.view()[0]; }

    static float minScale() { return DotProbe.view()[1]; }

    static float x() { return DotProbe.view()[2]; }

    static float y() { return DotProbe.view()[3]; }

    static void tap(float[] p) {
        began(0, p);
        ended(0, p);
    }

    static int counter(Path writable) throws java.io.IOException {
        byte[] bytes = Files.readAllBytes(writable.resolve("dot").resolve("____"));
        return ByteBuffer.wrap(bytes).order(ByteOrder.LITTLE_ENDIAN).getInt();
    }

    public static void main(String[] args) throws Exception {
        Path writable = launch(args, "dot-scripts");

        Check.run("initDotMap on a fresh install gives ids 1 and 2 and leaves 3 in the counter", () -> {
            Check.equal(1, HostActivity.initDotMap(0, 20), "first id");
            steps(1);
            Check.equal(2, HostActivity.initDotMap(0, 20), "second id");
            steps(1);
            Check.equal(3, counter(writable), "the counter");
            DesktopDot.setBrush(6, false);
        });

        Check.run("a quick tap draws one dot", () -> {
            tap(cell(3, 4));
            steps(10);
            Check.equal(6, DotProbe.cell(3, 4), "the tapped cell");
            Check.equal("[64]", Arrays.toString(DotProbe.history()), "one history entry");
        });

        Check.run("a press held 0.09 s draws at once and paints the cells dragged over", () -> {
            began(0, cell(10, 1));
            steps(6);
            Check.equal(6, DotProbe.cell(10, 1), "drawn after the delay, before any move");
            moved(0, cell(10, 2));
            moved(0, cell(10, 3));
            moved(0, cell(11, 3));
            ended(0, cell(11, 3));
            Check.equal("[64, 201, 202, 203, 223]", Arrays.toString(DotProbe.history()), "painted in order");
        });

        Check.run("the eraser takes a dot away and its history entry with it", () -> {
            DesktopDot.setBrush(0, true);
            tap(cell(10, 2));
            Check.equal(-1, DotProbe.cell(10, 2), "erased");
            tap(cell(15, 15));  // an empty cell stays empty
            Check.equal(-1, DotProbe.cell(15, 15), "nothing to erase");
            DesktopDot.setBrush(6, false);
            tap(cell(10, 2));
            Check.equal("[64, 201, 203, 223, 202]", Arrays.toString(DotProbe.history()), "drawn again: at the end");
        });

        Check.run("a pinch zooms between the smallest zoom and 1", () -> {
            Check.equal(minScale(), scale(), "opened at the smallest zoom");
            spread(40, 1200);
            Check.equal(1.0f, scale(), "wide apart: 1");
            spread(1200, 10);
            Check.equal(minScale(), scale(), "close together: the smallest zoom");
            Check.equal("0.0,0.0", x() + "," + y(), "home at the smallest zoom");
            Check.equal(5, DotProbe.history().length, "a pinch draws nothing");
        });

        Check.run("a drag that moves before the delay pans and draws nothing", () -> {
            spread(40, 240);  // zoomed in
            float before = x();
            float[] start = at(360, 640);
            began(0, start);
            moved(0, at(390, 640));
            moved(0, at(450, 660));
            steps(10);
            ended(0, at(450, 660));
            Check.equal(before + 90, x(), "moved by the drag");
            Check.equal(5, DotProbe.history().length, "nothing drawn");
            spread(1200, 10);
            began(0, start);
            moved(0, at(420, 700));
            ended(0, at(420, 700));
            Check.equal("0.0,0.0", x() + "," + y(), "at the smallest zoom a pan brings the picture home");
        });

        Check.run("after two fingers a held press waits for a one-finger move; its release still draws", () -> {
            spread(100, 120);
            began(0, cell(5, 5));
            steps(10);
            Check.equal(-1, DotProbe.cell(5, 5), "no painting after the pinch");
            ended(0, cell(5, 5));
            Check.equal(6, DotProbe.cell(5, 5), "the release drew the dot");
            began(0, cell(6, 6));
            moved(0, cell(6, 6));
            ended(0, cell(6, 6));
            began(0, cell(7, 7));
            steps(10);
            Check.equal(6, DotProbe.cell(7, 7), "a one-finger move since: the held press paints again");
            ended(0, cell(7, 7));
        });

        org.qel.desktop.DesktopEngine.destroySurface();
        Check.finish();
    }
}
