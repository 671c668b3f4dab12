package org.qel.test;

import static org.qel.test.HostedGame.*;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.List;
import org.qel.engine.EngineBridge;
import org.qel.host.HostRecorder;
import org.qel.host.SdkBridge;

/**
 * The SDK bridge end to end: natives queued to the engine thread, rewarded videos, analytics, the
 * notch, failed lookups and text that crosses in both directions. No surface is needed: the frame
 * steps run the queued work. Arguments: libgame.so, the test library.
 */
public final class SdkBridgeTest {
    static final String TRICKY = "\u00e9\ud83d\ude00";  // é and 😀 (outside the basic plane)

    static List<Object> args(Object... values) { return Arrays.asList(values); }

    public static void main(String[] args) throws Exception {
        load(args);
        HostProbe.installSlots();

        Check.run("two requests get ids 1 and 2", () -> {
            HostProbe.requestReward("first");
            HostProbe.requestReward("second");
            List<HostRecorder.Call> shown = HostRecorder.callsTo("showRewardAd");
            Check.equal(2, shown.size(), "two showRewardAd calls");
            Check.equal(args("rewards", 1), shown.get(0).args, "first request");
            Check.equal(args("rewards", 2), shown.get(1).args, "second request");
            Check.equal(2, HostProbe.rewardIndex(), "rewardIndex_");
            Check.isTrue(HostProbe.rewardWaiting(1) && HostProbe.rewardWaiting(2), "both wait for their answer");
        });

        Check.run("the answer (true, 2) runs the second action only", () -> {
            SdkBridge.rr(true, 2);
            Check.equal("", HostProbe.takeEvents(), "nothing runs on the calling thread");
            steps(1);
            Check.equal("rewardAd true 2\nreward second\n", HostProbe.takeEvents(), "callback, then the action");
            Check.isTrue(!HostProbe.rewardWaiting(2), "entry 2 removed");
            Check.isTrue(HostProbe.rewardWaiting(1), "entry 1 still waits");
        });

        Check.run("a repeated answer runs the action once", () -> {
            SdkBridge.rr(true, 1);
            SdkBridge.rr(true, 1);
            steps(1);
            Check.equal("rewardAd true 1\nreward first\nrewardAd true 1\n", HostProbe.takeEvents(),
                        "the second answer finds no entry");
        });

        Check.run("false then true runs nothing", () -> {
            HostProbe.requestReward("third");
            Check.equal(3, HostProbe.rewardIndex(), "id 3");
            SdkBridge.rr(false, 3);
            SdkBridge.rr(true, 3);
            steps(1);
            Check.equal("rewardAd false 3\nrewardAd true 3\n", HostProbe.takeEvents(), "no action ran");
            Check.isTrue(!HostProbe.rewardWaiting(3), "entry removed by the false answer");
        });

        Check.run("without the callback slot the stored action still runs", () -> {
            HostProbe.clearSlots();
            HostProbe.requestReward("fourth");
            SdkBridge.rr(true, 4);
            steps(1);
            Check.equal("reward fourth\n", HostProbe.takeEvents(), "the action alone");
            HostProbe.installSlots();
        });

        Check.run("a desktop host that answers at once", () -> {
            HostRecorder.answerRewardsAtOnce(true);
            HostProbe.requestReward("auto");
            HostRecorder.answerRewardsAtOnce(null);
            steps(1);
            Check.equal("rewardAd true 5\nreward auto\n", HostProbe.takeEvents(), "answered through rr");
        });

        Check.run("rr and sns from a second Java thread arrive in order at the next frame", () -> {
            HostProbe.requestReward("threaded");
            Thread other = new Thread(() -> {
                SdkBridge.sns(1, true, 0);
                SdkBridge.rr(true, 6);
                SdkBridge.sns(5, false, 3);
                SdkBridge.rr(false, 99);
            }, "sdk-answers");
            other.start();
            other.join();
            Check.equal(4, HostProbe.pendingEngineClosures(), "four closures queued");
            Check.equal("", HostProbe.takeEvents(), "nothing ran before the frame");
            steps(1);
            Check.equal("sns 1 true 0\nrewardAd true 6\nreward threaded\nsns 5 false 3\nrewardAd false 99\n",
                        HostProbe.takeEvents(), "in posting order");
            Check.equal(0, HostProbe.pendingEngineClosures(), "queue empty");
        });

        Check.run("every native reaches its slot with its arguments", () -> {
            SdkBridge.lb(true, false, "a " + TRICKY, null);
            SdkBridge.sr(-3, true, TRICKY);
            SdkBridge.url(7, false, "http://x/?q=1");
            SdkBridge.aws(1, "shown");
            SdkBridge.awc(2, "clicked");
            SdkBridge.awd(3, "");
            SdkBridge.lar("rewards", true);
            SdkBridge.nd("{\"k\":\"" + TRICKY + "\"}");
            steps(1);
            Check.equal("lb true false [a " + TRICKY + "] []\nsr -3 true [" + TRICKY + "]\n"
                    + "url 7 false [http://x/?q=1]\naws 1 [shown]\nawc 2 [clicked]\nawd 3 []\n"
                    + "lar [rewards] true\nnd [{\"k\":\"" + TRICKY + "\"}]\n", HostProbe.takeEvents(),
                    "slots called in order, texts unchanged, null as empty");
        });

        Check.run("empty slots do nothing", () -> {
            HostProbe.clearSlots();
            SdkBridge.sns(1, true, 1);
            SdkBridge.nd("x");
            steps(1);
            Check.equal("", HostProbe.takeEvents(), "nothing noted");
            Check.equal(0, HostProbe.pendingEngineClosures(), "the closures ran and did nothing");
            HostProbe.installSlots();
        });

        Check.run("pv queues nothing", () -> {
            SdkBridge.pv();
            Check.equal(0, HostProbe.pendingEngineClosures(), "no closure queued");
            steps(1);
            Check.equal("", HostProbe.takeEvents(), "no slot called");
        });

        Check.run("a missing method gives false or {} and leaves no pending exception", () -> {
            int before = HostRecorder.calls().size();
            Check.isTrue(!HostProbe.callSdkBool("noSuchMethod", "()Z"), "missing boolean method");
            Check.isTrue(!HostProbe.callSdkBool("isLogin", "(I)Z"), "wrong descriptor");
            Check.equal("{}", HostProbe.callSdkString("noSuchMethod", "()Ljava/lang/String;"), "missing text method");
            Check.equal("{}", HostProbe.callSdkString("isLogin", "()Ljava/lang/String;"), "text lookup of a boolean method");
            Check.equal(before, HostRecorder.calls().size(), "no host method ran");
            // Java code runs on normally after the natives: no exception was left pending.
            Check.equal("ok", String.valueOf("ok"), "Java still runs");
        });

        Check.run("the recording host answers as scripted", () -> {
            Check.isTrue(!HostProbe.callSdkBool("isLogin", "()Z"), "not signed in at start");
            Check.equal("{}", HostProbe.callSdkString("me", "()Ljava/lang/String;"), "null player reads as {}");
            HostRecorder.answerIsLogin(true);
            HostRecorder.answerMe("{\"id\":\"p" + TRICKY + "\"}");
            HostRecorder.answerFriends("[]");
            Check.isTrue(HostProbe.callSdkBool("isLogin", "()Z"), "signed in");
            Check.equal("{\"id\":\"p" + TRICKY + "\"}", HostProbe.callSdkString("me", "()Ljava/lang/String;"), "player");
            Check.equal("[]", HostProbe.callSdkString("friends", "()Ljava/lang/String;"), "friends");
            HostRecorder.answerHasRewardAd(true);
            Check.isTrue(!HostProbe.callSdkBool("hasRewardAd", "(Ljava/lang/String;)Z"),
                         "hasRewardAd without its argument is not called");
            Check.equal(0, HostRecorder.callsTo("hasRewardAd").size(), "no hasRewardAd call");
            Check.equal(2, HostRecorder.callsTo("isLogin").size(), "isLogin calls recorded");
        });

        Check.run("the notch is asked once and cached", () -> {
            HostRecorder.answerHasNotch(true);
            Check.equal(0, HostProbe.notchCache(), "not asked yet");
            Check.isTrue(HostProbe.hasNotch(), "notch");
            Check.equal(1, HostProbe.notchCache(), "cached as 1");
            HostRecorder.answerHasNotch(false);
            Check.isTrue(HostProbe.hasNotch(), "the cached answer holds");
            Check.equal(1, HostRecorder.callsTo("hasNotch").size(), "hasNotch called once");
        });

        Check.run("trackEventJni sends (event, \"default,default\")", () -> {
            HostProbe.trackEvent("color_bomb");
            HostProbe.trackEvent("color_pop_up " + TRICKY);
            List<HostRecorder.Call> events = HostRecorder.callsTo("trackEvent");
            Check.equal(2, events.size(), "two events");
            Check.equal(args("color_bomb", "default,default"), events.get(0).args, "first event");
            Check.equal(args("color_pop_up " + TRICKY, "default,default"), events.get(1).args, "text unchanged");
            Check.equal("main", events.get(0).thread, "sent on the engine thread");
        });

        Check.run("a path with \u00e9 and \ud83d\ude00 reaches Java unchanged and comes back unchanged", () -> {
            Path dir = Files.createTempDirectory("sdk").resolve("caf" + TRICKY + " dir");
            Files.createDirectories(dir);
            EngineBridge.setWritablePath(dir.toString());
            Check.equal(dir + "/", HostProbe.writablePath(), "the writable directory comes back");
            Check.isTrue(HostProbe.reportWrittenFile("capture " + TRICKY + ".png"), "onPictureComplete called");
            List<HostRecorder.Call> done = HostRecorder.callsTo("onPictureComplete");
            Check.equal(args(dir + "/capture " + TRICKY + ".png"), done.get(done.size() - 1).args,
                        "the path Java received");
        });

        Check.run("a null or empty writable directory is refused: none is set until a real one comes", () -> {
            EngineBridge.setWritablePath(null);
            Check.equal("", HostProbe.writablePath(), "not the working directory for null");
            EngineBridge.setWritablePath("");
            Check.equal("", HostProbe.writablePath(), "nor for an empty text");
            Path dir = Files.createTempDirectory("sdk-again");
            EngineBridge.setWritablePath(dir.toString());
            Check.equal(dir + "/", HostProbe.writablePath(), "a real one is taken");
        });

        Check.run("vibration and the device language", () -> {
            HostProbe.vibrate(0.2f);
            HostProbe.vibrate(0f);
            List<HostRecorder.Call> v = HostRecorder.callsTo("vibrate");
            Check.equal(1, v.size(), "one vibration (a zero duration is ignored)");
            Check.equal("EngineBridge", v.get(0).owner, "EngineBridge.vibrate");
            Check.equal(args(0.2f), v.get(0).args, "0.2 s");
            EngineBridge.setLanguage("pt-BR");
            Check.equal("pt", HostProbe.languageCode(), "pt-BR gives pt");
            EngineBridge.setLanguage(null);
            Check.equal("en", HostProbe.languageCode(), "null gives en");
        });

        Check.finish();
    }
}
