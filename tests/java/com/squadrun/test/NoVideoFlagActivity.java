package com.squadrun.test;

/**
 * A host activity of an older channel SDK: it has no getVideoFlag, and its requestChannelValue returns a
 * long, so the game's ()I method is missing too.
 */
public class NoVideoFlagActivity extends RecordingActivity {
    public boolean getIntersFlag() {
        return flag("getIntersFlag");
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

    public long requestChannelValue() {
        return channel;
    }
}
