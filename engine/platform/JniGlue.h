#pragma once
// The engine's JNI entry: JNI_OnLoad starts the Java bridge (JniBridge.h) and then calls the
// library's entry hook; the natives of the host's engine view class org.qel.engine.EngineBridge
// forward to HostGlue (HostGlue.h).
//
// The library that is loaded (libgame.so) defines the entry hook; it runs once per load, on the
// thread that loads the library, with that thread's JNI environment.
#include <jni.h>

void appEntryHook(JNIEnv* env);
