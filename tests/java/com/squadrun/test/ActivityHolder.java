package com.squadrun.test;

/** Holds the current test host activity, as an app's activity class holds its running instance. */
public final class ActivityHolder {
    private ActivityHolder() {}

    public static Object current;
}
