package org.qel.desktop;

import org.qel.engine.EngineBridge;

/**
 * Turns the mouse into touches: the left button is one finger (id 0). Pressed with a modifier key
 * it is two fingers for pinching: the second (id 1) mirrors the first through the centre of the
 * frame, so dragging away from the centre spreads them and dragging towards it closes them.
 * Positions are frame pixels from the top left.
 */
public final class MouseTouches {
    /** Where the touches go. */
    public interface Sink {
        void began(int[] ids, float[] xs, float[] ys);

        void moved(int[] ids, float[] xs, float[] ys);

        void ended(int[] ids, float[] xs, float[] ys);

        void cancelled(int[] ids, float[] xs, float[] ys);
    }

    /** The engine's touch input. */
    public static Sink engine() {
        return new Sink() {
            @Override public void began(int[] ids, float[] xs, float[] ys) { EngineBridge.touchesBegan(ids, xs, ys); }
            @Override public void moved(int[] ids, float[] xs, float[] ys) { EngineBridge.touchesMoved(ids, xs, ys); }
            @Override public void ended(int[] ids, float[] xs, float[] ys) { EngineBridge.touchesEnded(ids, xs, ys); }
            @Override public void cancelled(int[] ids, float[] xs, float[] ys) { EngineBridge.touchesCancelled(ids, xs, ys); }
        };
    }

    private final Sink sink;
    private float width;
    private float height;
    private boolean down;
    private boolean pinching;
    private float lastX;
    private float lastY;

    public MouseTouches(Sink sink, int frameWidth, int frameHeight) {
        this.sink = sink;
        setFrameSize(frameWidth, frameHeight);
    }

    /** The frame's size, whose centre the pinching finger mirrors through. */
    public void setFrameSize(int frameWidth, int frameHeight) {
        width = frameWidth;
        height = frameHeight;
    }

    public boolean isDown() { return down; }

    public void press(float x, float y, boolean pinch) {
        if (down) return;
        down = true;
        pinching = pinch;
        lastX = x;
        lastY = y;
        sink.began(ids(), xs(x), ys(y));
    }

    public void drag(float x, float y) {
        if (!down || (x == lastX && y == lastY)) return;
        lastX = x;
        lastY = y;
        sink.moved(ids(), xs(x), ys(y));
    }

    public void release(float x, float y) {
        if (!down) return;
        down = false;
        sink.ended(ids(), xs(x), ys(y));
    }

    /** The touches stop without ending (the window went away or was minimised). */
    public void cancel() {
        if (!down) return;
        down = false;
        sink.cancelled(ids(), xs(lastX), ys(lastY));
    }

    private int[] ids() { return pinching ? new int[] {0, 1} : new int[] {0}; }

    private float[] xs(float x) { return pinching ? new float[] {x, width - x} : new float[] {x}; }

    private float[] ys(float y) { return pinching ? new float[] {y, height - y} : new float[] {y}; }
}
