package org.qel.test;

/**
 * Natives of the test library (tests/jvm/host/HostProbeNatives.cpp), which is linked against the
 * loaded libgame.so: it stands in for the game code around the host bridge.
 */
final class HostProbe {
    private HostProbe() {}

    /** Fills every QelSDK slot with a function that notes its call ("sns 1 true 7", ...). */
    static native void installSlots();

    static native void clearSlots();

    /** Everything noted since the last call, one line each ("" when nothing). */
    static native String takeEvents();

    /** showRewardAdWithCallback with an action that notes "reward <tag>". */
    static native void requestReward(String tag);

    static native int rewardIndex();

    static native boolean rewardWaiting(int id);

    /** trackEventJni(name). */
    static native void trackEvent(String name);

    /** QelSDK::hasNotch() and the cache QelSDK::hasNotch_. */
    static native boolean hasNotch();

    static native int notchCache();

    /** Closures waiting for the engine thread. */
    static native int pendingEngineClosures();

    /** A bridge call of org/qel/host/SdkBridge by name and descriptor. */
    static native boolean callSdkBool(String method, String descriptor);

    static native String callSdkString(String method, String descriptor);

    /** HostActivity.onPictureComplete(writable directory + name), as a finished capture does. */
    static native boolean reportWrittenFile(String name);

    static native String writablePath();

    static native String languageCode();

    /** engine::Device::vibrate(seconds). */
    static native void vibrate(float seconds);

    /** Replaces the running scene with one named "counting" that counts its updates and notes touches. */
    static native void runCountingScene();

    static native int sceneUpdates();

    static native long applicationId();

    /** The library's entry hook again, as a second load would run it. */
    static native void runEntryHook();
}
