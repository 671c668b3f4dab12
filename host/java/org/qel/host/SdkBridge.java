package org.qel.host;

/**
 * The host's SDK bridge: advertising, sign-in, analytics and the screen notch.
 *
 * <p>The natives answer the game and may be called on any Java thread; the game handles each
 * answer on the engine thread at its next frame. The static methods are what the library calls
 * (looked up by name and descriptor); on the desktop they record the call and answer what
 * {@link HostRecorder} was told.
 */
public final class SdkBridge {
    static final String NAME = "SdkBridge";

    private SdkBridge() {}

    // ---- natives: answers to the game ----

    /** A rewarded video ended: {@code ok} when it was watched, for the request {@code id}. */
    public static native void rr(boolean ok, int id);

    /** Social login: event 1 the sign-in result, event 5 the friends list arrived. */
    public static native void sns(int event, boolean ok, int value);

    public static native void lb(boolean a, boolean b, String c, String d);

    public static native void sr(int a, boolean b, String c);

    public static native void url(int a, boolean b, String c);

    /** An advertisement was shown. */
    public static native void aws(int a, String b);

    /** An advertisement was clicked. */
    public static native void awc(int a, String b);

    /** An advertisement was closed. */
    public static native void awd(int a, String b);

    /** An advertisement finished loading. */
    public static native void lar(String a, boolean b);

    /** Data of a notification the player opened. */
    public static native void nd(String text);

    /** Does nothing. */
    public static native void pv();

    // ---- called by the library ----

    /** "()Z": a player is signed in. */
    public static boolean isLogin() {
        HostRecorder.record(NAME, "isLogin");
        return HostRecorder.isLoginAnswer();
    }

    /** "()V": starts the sign-in; the outcome comes back through {@link #sns}. */
    public static void login() {
        HostRecorder.record(NAME, "login");
        Boolean answer = HostRecorder.loginAnswer();
        if (answer == null) return;
        if (answer) HostRecorder.answerIsLogin(true);
        sns(1, answer, 0);
        if (answer) sns(5, true, 0);
    }

    /** "()Ljava/lang/String;": the signed-in player as JSON text. */
    public static String me() {
        HostRecorder.record(NAME, "me");
        return HostRecorder.meAnswer();
    }

    /** "()Ljava/lang/String;": the player's friends as JSON text. */
    public static String friends() {
        HostRecorder.record(NAME, "friends");
        return HostRecorder.friendsAnswer();
    }

    /** "()V": opens sharing. */
    public static void share() {
        HostRecorder.record(NAME, "share");
    }

    /** "(Ljava/lang/String;)V": shows a text briefly. */
    public static void toast(String text) {
        HostRecorder.record(NAME, "toast", text);
    }

    /** "(Ljava/lang/String;)Z": a rewarded video of the placement ("rewards") is ready. */
    public static boolean hasRewardAd(String placement) {
        HostRecorder.record(NAME, "hasRewardAd", placement);
        return HostRecorder.hasRewardAdAnswer();
    }

    /** "(Ljava/lang/String;I)V": shows a rewarded video; {@link #rr} answers with the same id. */
    public static void showRewardAd(String placement, int id) {
        HostRecorder.record(NAME, "showRewardAd", placement, id);
        Boolean answer = HostRecorder.rewardAnswer();
        if (answer != null) rr(answer, id);
    }

    /** "(Ljava/lang/String;Ljava/lang/String;)V": records an analytics event. */
    public static void trackEvent(String event, String value) {
        HostRecorder.record(NAME, "trackEvent", event, value);
    }

    /** "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V": an event with two words and a count. */
    public static void trackEvent(String event, String first, String second, int count) {
        HostRecorder.record(NAME, "trackEvent", event, first, second, count);
    }

    /** "()Z": the screen has a notch. */
    public static boolean hasNotch() {
        HostRecorder.record(NAME, "hasNotch");
        return HostRecorder.hasNotchAnswer();
    }
}
