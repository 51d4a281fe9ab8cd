package com.squadrun.test;

/** A class that declares no native reply method: registering on it must fail cleanly. */
public final class NoNativeBridge {
    private NoNativeBridge() {}

    public static void sendMessage(String objectName, String methodName, String message) {}
}
