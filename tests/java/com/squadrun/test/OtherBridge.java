package com.squadrun.test;

/** A bridge class of another name, on which a test registers the reply method itself. */
public final class OtherBridge {
    private OtherBridge() {}

    public static native void sendMessage(String objectName, String methodName, String message);
}
