package org.qel.test;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Drives the engine's JNI bridge from a real JVM: the natives below (tests/jvm/bridge/*.cpp) call
 * back into the static methods of this class through engine::javaCallStatic*.
 *
 * Usage: java -Xcheck:jni -cp ... org.qel.test.BridgeTest /path/to/libjvmtest_bridge.so
 */
public final class BridgeTest {
    static final String SELF = "org/qel/test/BridgeTest";
    static final String OTHER = "org/qel/test/BridgeTest$Unregistered";
    static final String TRICKY = "\u00e9\ud83d\ude00 a\u0000b \u4e2d";  // é, 😀, NUL, a CJK letter

    // ---- natives: each makes one bridge call and hands back its answer ----
    static native boolean callBool(String cls, String method, String descriptor);
    static native String callString(String cls, String method, String descriptor);
    /** Calls echo(String) through the bridge with the text converted to UTF-8 and back. */
    static native String callEcho(String text);
    /** Calls record(int, boolean, float, String) "(IZFLjava/lang/String;)V"; answers whether it was made. */
    static native boolean callRecord(int i, boolean z, float f, String s);
    /** Calls record with arguments that do not fit the descriptor; answers whether it was made. */
    static native boolean callRecordWrongArguments();
    /** Calls threadName() from a thread that native code started (attached on demand). */
    static native String callFromNativeThread();
    /** The engine's UTF-8 for a Java string, and the Java string for UTF-8 bytes. */
    static native byte[] toUtf8(String s);
    static native String fromUtf8(byte[] bytes);

    // ---- static methods the natives call ----
    static volatile String lastEcho;
    static volatile String recorded;
    static volatile int calls;

    static boolean yes() { calls++; return true; }
    static boolean boom() { calls++; throw new IllegalStateException("thrown on purpose"); }
    static String hello() { return "hello"; }
    static String nothing() { return null; }
    static Object notAString() { return Integer.valueOf(3); }
    static String echo(String s) { lastEcho = s; return s; }
    static String threadName() { return Thread.currentThread().getName(); }
    static void record(int i, boolean z, float f, String s) { recorded = i + "," + z + "," + f + "," + s; }

    /** Not registered with the engine: found by name at the call. */
    static final class Unregistered {
        static boolean yes() { return true; }
        static String name() { return "unregistered"; }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);

        Check.run("answers of found methods", () -> {
            Check.isTrue(callBool(SELF, "yes", "()Z"), "yes() answers true");
            Check.equal("hello", callString(SELF, "hello", "()Ljava/lang/String;"), "hello()");
            Check.isTrue(callBool(OTHER, "yes", "()Z"), "unregistered class, boolean");
            Check.equal("unregistered", callString("org.qel.test.BridgeTest$Unregistered", "name",
                        "()Ljava/lang/String;"), "unregistered class in dotted form");
        });

        Check.run("failed lookups are skipped", () -> {
            int before = calls;
            Check.isTrue(!callBool(SELF, "noSuchMethod", "()Z"), "missing method answers false");
            Check.isTrue(!callBool("org/qel/test/NoSuchClass", "yes", "()Z"), "missing class answers false");
            Check.isTrue(!callBool(SELF, "yes", "(I)Z"), "wrong descriptor answers false");
            Check.equal("{}", callString(SELF, "noSuchMethod", "()Ljava/lang/String;"), "missing text method");
            Check.equal("{}", callString(SELF, "yes", "()Ljava/lang/String;"), "text lookup of a boolean method");
            Check.equal("{}", callString("", "hello", "()Ljava/lang/String;"), "empty class path");
            Check.equal(before, calls, "nothing was called");
        });

        Check.run("null, foreign and thrown answers", () -> {
            Check.equal("{}", callString(SELF, "nothing", "()Ljava/lang/String;"), "null answer");
            Check.equal("{}", callString(SELF, "notAString", "()Ljava/lang/Object;"), "answer not a String");
            int before = calls;
            Check.isTrue(!callBool(SELF, "boom", "()Z"), "a throwing method answers false");
            Check.equal(before + 1, calls, "the throwing method ran");
            // Reaching this line means no exception was left pending by the natives.
        });

        Check.run("arguments of every type", () -> {
            recorded = null;
            Check.isTrue(callRecord(-7, true, 0.25f, TRICKY), "record call made");
            Check.equal("-7,true,0.25," + TRICKY, recorded, "arguments arrive unchanged");
            recorded = null;
            Check.isTrue(!callRecordWrongArguments(), "mismatched arguments are not sent");
            Check.equal(null, recorded, "record not called with mismatched arguments");
        });

        Check.run("text round trip", () -> {
            lastEcho = null;
            Check.equal(TRICKY, callEcho(TRICKY), "echo answer");
            Check.equal(TRICKY, lastEcho, "text as Java received it");
            Check.equal("", callEcho(""), "empty text");
            Check.equal("", callEcho(null), "null text reads as empty");
            Check.isTrue(Arrays.equals(TRICKY.getBytes(StandardCharsets.UTF_8), toUtf8(TRICKY)),
                         "real UTF-8 (four-byte emoji, one-byte NUL)");
            Check.isTrue(Arrays.equals(new byte[] {(byte) 0xEF, (byte) 0xBF, (byte) 0xBD, 'x'},
                                       toUtf8("\ud800x")), "unpaired surrogate becomes U+FFFD");
        });

        Check.run("invalid UTF-8 is replaced as Java's decoder does", () -> {
            int[][] cases = {
                {0xFF}, {0x80, 0x80}, {0xC0, 0x80}, {0xED, 0xA0, 0x80}, {0xE2, 0x82},
                {0xF4, 0x90, 0x80, 0x80}, {0xF0, 0x9F, 0x98, 'A'}, {0xE1, 0x80, 'A'},
                {'o', 'k', 0xC3}, {0xF8, 0x88, 0x80, 0x80, 0x80}, {0xED, 0xA0, 'A'}, {0xED, 0xA0},
                {0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}, {0xED, 0x9F, 0xBF}, {0xE0, 0x9F, 0x80},
                {0xF0, 0x8F, 0xBF, 0xBF}, {0xC2}, {0xC2, 'A'}, {0xFE, 0xFF},
            };
            for (int[] c : cases) {
                byte[] bytes = new byte[c.length];
                for (int i = 0; i < c.length; i++) bytes[i] = (byte) c[i];
                Check.equal(new String(bytes, StandardCharsets.UTF_8), fromUtf8(bytes),
                            "decoding " + Arrays.toString(c));
            }
        });

        Check.run("a second Java thread", () -> {
            String[] answer = new String[2];
            Thread t = new Thread(() -> {
                answer[0] = callEcho(TRICKY);
                answer[1] = callBool(SELF, "yes", "()Z") ? "yes" : "no";
            }, "second");
            t.start();
            t.join();
            Check.equal(TRICKY, answer[0], "echo from a second thread");
            Check.equal("yes", answer[1], "boolean from a second thread");
        });

        Check.run("a thread started by native code", () -> {
            String name = callFromNativeThread();
            Check.isTrue(!"{}".equals(name), "the native thread's call was made");
            Check.isTrue(!Thread.currentThread().getName().equals(name), "it ran on another thread: " + name);
            Check.isTrue(!"{}".equals(callFromNativeThread()), "a second native thread works too");
        });

        Check.finish();
    }
}
