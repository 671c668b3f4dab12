package org.qel.test;

import java.util.Objects;

/**
 * Tiny assertion helper for the end-to-end tests that a JVM runs: each check prints one line,
 * and {@link #finish()} exits with status 1 when any check failed.
 */
public final class Check {
    private static int passed;
    private static int failed;

    private Check() {}

    public static void isTrue(boolean condition, String what) {
        if (condition) {
            passed++;
        } else {
            failed++;
            System.out.println("FAILED: " + what);
        }
    }

    public static void equal(Object expected, Object actual, String what) {
        isTrue(Objects.equals(expected, actual),
               what + " (expected " + describe(expected) + ", got " + describe(actual) + ")");
    }

    /** Runs one named case; an exception escaping it (also one left pending by a native) fails it. */
    public static void run(String name, ThrowingRunnable body) {
        try {
            body.run();
        } catch (Throwable t) {
            failed++;
            System.out.println("FAILED: " + name + " threw " + t);
        }
    }

    /** Passes when the body throws IllegalArgumentException (a refused argument, an option, ...). */
    public static void refuses(ThrowingRunnable body, String what) {
        boolean refused = false;
        try {
            body.run();
        } catch (IllegalArgumentException e) {
            refused = true;
        } catch (Exception e) {
            refused = false;
        }
        isTrue(refused, what);
    }

    /** Prints the summary and ends the JVM: status 0 when every check passed. */
    public static void finish() {
        System.out.println(passed + " checks passed, " + failed + " failed");
        System.out.flush();
        System.exit(failed == 0 && passed > 0 ? 0 : 1);
    }

    /** Text with every character outside printable ASCII as a \\uXXXX escape. */
    public static String describe(Object value) {
        if (!(value instanceof String)) return String.valueOf(value);
        StringBuilder sb = new StringBuilder("\"");
        for (char c : ((String) value).toCharArray()) {
            if (c >= 0x20 && c < 0x7f) sb.append(c);
            else sb.append(String.format("\\u%04x", (int) c));
        }
        return sb.append('"').toString();
    }

    public interface ThrowingRunnable {
        void run() throws Exception;
    }
}
