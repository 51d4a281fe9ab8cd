package com.squadrun.test;

/** A host activity with every method the game calls. */
public class TestHostActivity extends RecordingActivity {
    public boolean getIntersFlag() {
        return flag("getIntersFlag");
    }

    public boolean getVideoFlag() {
        return flag("getVideoFlag");
    }

    public boolean getBigNativeFlag() {
        return flag("getBigNativeFlag");
    }

    public boolean isSupportExit() {
        return flag("isSupportExit");
    }

    public boolean getHiddenVideoFlag() {
        return flag("getHiddenVideoFlag");
    }

    public int requestChannelValue() {
        maybeThrow("requestChannelValue");
        return channel;
    }
}
