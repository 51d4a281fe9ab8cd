package com.squadrun.game;

/**
 * The game's entry point for host replies: the game's native library registers sendMessage when it is
 * loaded. The host app ships this class; the tests use this copy.
 */
public final class HostBridge {
    private HostBridge() {}

    /** Queues message for the method methodName of the scene object objectName; any thread. */
    public static native void sendMessage(String objectName, String methodName, String message);
}
