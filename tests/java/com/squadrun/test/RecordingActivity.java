package com.squadrun.test;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * What every test host activity shares: it records each request, answers its flag methods as the test
 * sets them, throws from a named method when told to, and can answer video requests itself.
 */
public abstract class RecordingActivity {
    private final List<Integer> types = new ArrayList<>();
    private final List<String> messages = new ArrayList<>();
    private final Map<String, Boolean> flags = new ConcurrentHashMap<>();
    private volatile String throwFrom = "";
    private volatile String videoAnswer = "";
    private volatile boolean answerOnOwnThread;
    protected volatile int channel;

    public void ReciveMessageFromZandor(int type, String msg) {
        maybeThrow("ReciveMessageFromZandor");
        synchronized (this) {
            types.add(type);
            messages.add(msg);
        }
        final String answer = videoAnswer;
        if (!answer.isEmpty() && (type == 5 || type == 32)) {
            final String json = Replies.envelope(7, answer);
            if (answerOnOwnThread) {
                Thread t = new Thread(() -> Replies.send(json), "video-answer");
                t.start();
                try {
                    t.join();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                }
            } else {
                Replies.send(json);
            }
        }
    }

    protected boolean flag(String name) {
        maybeThrow(name);
        Boolean v = flags.get(name);
        return v != null && v;
    }

    protected void maybeThrow(String method) {
        if (method.equals(throwFrom)) throw new IllegalStateException("host failure in " + method);
    }

    // ---- for the tests ----

    public void setFlag(String name, boolean value) {
        flags.put(name, value);
    }

    public void setChannel(int value) {
        channel = value;
    }

    public void setThrowFrom(String method) {
        throwFrom = method;
    }

    /** Video requests (5 and 32) are answered with this code at once; empty: not answered. */
    public void setVideoAnswer(String answer, boolean onOwnThread) {
        videoAnswer = answer;
        answerOnOwnThread = onOwnThread;
    }

    public synchronized int requestCount() {
        return types.size();
    }

    public synchronized int requestType(int i) {
        return types.get(i);
    }

    public synchronized String requestMsg(int i) {
        return messages.get(i);
    }

    /** The UTF-16 units of a request's payload in hex, as the host sees them. */
    public synchronized String requestUnits(int i) {
        return Replies.units(messages.get(i));
    }

    public synchronized void clearRequests() {
        types.clear();
        messages.clear();
    }
}
