package org.qel.host;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import java.util.function.Consumer;

/**
 * The desktop's stand-in for what stands behind the host classes on a phone (sign-in, advertising,
 * analytics, vibration, the activities' screens). Every static method the library calls on
 * {@link SdkBridge}, {@link HostActivity}, {@link RankingActivity} and
 * {@link org.qel.engine.EngineBridge} records itself here, in order, with its arguments, and
 * answers what was set here. Tests set the answers and read the calls back; the desktop launcher
 * prints them.
 *
 * <p>Thread-safe: the library calls on the engine thread, tests may read from any thread.
 */
public final class HostRecorder {
    /** One call the library made. */
    public static final class Call {
        /** The class called: "SdkBridge", "HostActivity", "RankingActivity" or "EngineBridge". */
        public final String owner;
        public final String method;
        /** The arguments as Java received them (boxed). */
        public final List<Object> args;
        /** The name of the thread that made the call. */
        public final String thread;

        Call(String owner, String method, Object[] args) {
            this.owner = owner;
            this.method = method;
            this.args = Collections.unmodifiableList(new ArrayList<>(Arrays.asList(args)));
            this.thread = Thread.currentThread().getName();
        }

        /** For example {@code SdkBridge.showRewardAd("rewards", 1)}. */
        @Override
        public String toString() {
            StringBuilder sb = new StringBuilder(owner).append('.').append(method).append('(');
            for (int i = 0; i < args.size(); i++) {
                if (i > 0) sb.append(", ");
                Object a = args.get(i);
                sb.append(a instanceof String ? "\"" + a + "\"" : String.valueOf(a));
            }
            return sb.append(')').toString();
        }
    }

    private static final List<Call> calls = new ArrayList<>();
    private static boolean isLogin;
    private static String me;
    private static String friends;
    private static boolean hasRewardAd;
    private static boolean hasNotch;
    private static Boolean rewardAnswer;
    private static Boolean loginAnswer;
    private static Consumer<Call> listener;

    private HostRecorder() {}

    // ---- answers ----

    /** What isLogin() answers (false at start). */
    public static synchronized void answerIsLogin(boolean answer) { isLogin = answer; }

    /** What me() answers (null at start, which the library reads as "{}"). */
    public static synchronized void answerMe(String json) { me = json; }

    /** What friends() answers (null at start). */
    public static synchronized void answerFriends(String json) { friends = json; }

    /** What hasRewardAd(placement) answers (false at start). */
    public static synchronized void answerHasRewardAd(boolean answer) { hasRewardAd = answer; }

    /** What hasNotch() answers (false at start). */
    public static synchronized void answerHasNotch(boolean answer) { hasNotch = answer; }

    /**
     * How the desktop "plays" a rewarded video: null (at start) leaves every request unanswered;
     * true or false answers each request at once through {@link SdkBridge#rr} with that result.
     */
    public static synchronized void answerRewardsAtOnce(Boolean watched) { rewardAnswer = watched; }

    /**
     * How the desktop "plays" the social login that {@link SdkBridge#login} starts: null (at start)
     * leaves it unanswered; true signs the player in at once (isLogin answers true from then on)
     * and reports through {@link SdkBridge#sns} the result (event 1) and the friends list (event
     * 5); false reports a failed login (event 1).
     */
    public static synchronized void answerLoginAtOnce(Boolean succeeds) { loginAnswer = succeeds; }

    /** Called with every call as it is recorded (null: nobody), on the caller's thread. */
    public static synchronized void setListener(Consumer<Call> onCall) { listener = onCall; }

    /** Forgets the calls and puts every answer back to its start value. */
    public static synchronized void reset() {
        calls.clear();
        isLogin = false;
        me = null;
        friends = null;
        hasRewardAd = false;
        hasNotch = false;
        rewardAnswer = null;
        loginAnswer = null;
        listener = null;
    }

    // ---- calls ----

    /** Every call so far, in order. */
    public static synchronized List<Call> calls() { return new ArrayList<>(calls); }

    /** The calls of one method (of any class), in order. */
    public static synchronized List<Call> callsTo(String method) {
        List<Call> out = new ArrayList<>();
        for (Call c : calls) {
            if (c.method.equals(method)) out.add(c);
        }
        return out;
    }

    public static synchronized void clearCalls() { calls.clear(); }

    /** Records one call; the host classes call this first thing in each method. */
    public static void record(String owner, String method, Object... args) {
        Call call = new Call(owner, method, args);
        Consumer<Call> onCall;
        synchronized (HostRecorder.class) {
            calls.add(call);
            onCall = listener;
        }
        if (onCall != null) onCall.accept(call);
    }

    static synchronized boolean isLoginAnswer() { return isLogin; }
    static synchronized String meAnswer() { return me; }
    static synchronized String friendsAnswer() { return friends; }
    static synchronized boolean hasRewardAdAnswer() { return hasRewardAd; }
    static synchronized boolean hasNotchAnswer() { return hasNotch; }
    static synchronized Boolean rewardAnswer() { return rewardAnswer; }
    static synchronized Boolean loginAnswer() { return loginAnswer; }
}
