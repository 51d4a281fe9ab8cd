package com.squadrun.test;

import com.squadrun.game.HostBridge;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;

/** Host replies as the channel SDK sends them: the JSON envelope, through the native bridge. */
public final class Replies {
    private Replies() {}

    public static final String OBJECT = "TolvReceive";
    public static final String METHOD = "recieveMessageFromAndroid";

    /** Chinese, a character outside the basic plane, an accent and a NUL, as UTF-16. */
    public static final String WIDE_TEXT = "\u91d1\u5e01 \ud83c\udf81 \u00e9\u0000!";
    /** A lone high surrogate between two letters. */
    public static final String LONE_SURROGATE = "a\ud83cb";

    public static void send(String json) {
        HostBridge.sendMessage(OBJECT, METHOD, json);
    }

    public static void sendTo(String object, String method, String message) {
        HostBridge.sendMessage(object, method, message);
    }

    public static void sendThroughOther(String json) {
        OtherBridge.sendMessage(OBJECT, METHOD, json);
    }

    /** {"type":type,"msg":msg} with msg escaped as JSON; non-ASCII characters are left as they are. */
    public static String envelope(int type, String msg) {
        StringBuilder b = new StringBuilder("{\"type\":").append(type).append(",\"msg\":\"");
        for (int i = 0; i < msg.length(); i++) {
            char c = msg.charAt(i);
            if (c == '"' || c == '\\') {
                b.append('\\').append(c);
            } else if (c < 0x20) {
                b.append(String.format("\\u%04x", (int) c));
            } else {
                b.append(c);
            }
        }
        return b.append("\"}").toString();
    }

    public static void sendWideText(int type) {
        send(envelope(type, WIDE_TEXT));
    }

    public static void sendLoneSurrogate(int type) {
        send(envelope(type, LONE_SURROGATE));
    }

    /** Units of s in hex, space-separated ("91d1 5e01"). */
    public static String units(String s) {
        StringBuilder b = new StringBuilder();
        for (int i = 0; i < s.length(); i++) {
            if (i > 0) b.append(' ');
            b.append(String.format("%04x", (int) s.charAt(i)));
        }
        return b.toString();
    }

    /**
     * Starts `threads` threads at once; thread t sends `each` resource replies (code 8) whose text is
     * "t:i" for i = 0, 1, ...; returns when all of them are done.
     */
    public static void sendFromThreads(int threads, int each) throws InterruptedException {
        final CountDownLatch start = new CountDownLatch(1);
        List<Thread> started = new ArrayList<>();
        for (int t = 0; t < threads; t++) {
            final int id = t;
            Thread thread = new Thread(() -> {
                try {
                    start.await();
                } catch (InterruptedException e) {
                    return;
                }
                for (int i = 0; i < each; i++) send(envelope(8, id + ":" + i));
            }, "host-reply-" + t);
            thread.start();
            started.add(thread);
        }
        start.countDown();
        for (Thread thread : started) thread.join();
    }

    /** Sends `count` copies of json from the calling thread. */
    public static void sendMany(String json, int count) {
        for (int i = 0; i < count; i++) send(json);
    }

    /** How many live threads have this name. */
    public static int liveThreadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name) && t.isAlive()) n++;
        return n;
    }
}
