#pragma once
// The JNI side of the Java bridge (engine/platform/JavaBridge.h): keeps the JavaVM, gives each
// thread its JNIEnv, resolves the registered classes, and performs the static calls.
//
// The library's JNI_OnLoad calls jniOnLoad(vm) once; from then on every javaCallStatic* goes
// through the JVM. A thread that is not yet known to the JVM is attached on its first call (as a
// daemon, so it never holds up the JVM's exit) and detached again when it ends.
//
// Only files named Jni* include jni.h; they are built into engine_jni, which only libraries loaded
// by a JVM link.
#include <jni.h>

#include <string>
#include <vector>

namespace engine {

// Stores the VM, resolves every class given to registerJavaClass() so far into a global
// reference, and installs the JNI backend. Returns the JNI version JNI_OnLoad should answer.
jint jniOnLoad(JavaVM* vm);
// Drops the global references and the backend (JNI_OnUnload).
void jniOnUnload();

JavaVM* jniJavaVM();
// The current thread's environment, attaching the thread when needed; null without a VM or when
// attaching fails.
JNIEnv* jniEnv();

// The class of a slash-separated path: the reference resolved at load when it was registered,
// else a lookup by name (a global reference is kept for the next calls). Null when not found; no
// Java exception is left pending. The returned reference is global: do not delete it.
jclass jniFindClass(JNIEnv* env, const std::string& classPath);

// Text conversion for natives, in real UTF-8 (not the JNI's modified UTF-8). A null jstring reads
// as "". jniNewString returns a local reference, or null when Java could not allocate it (the
// exception is cleared).
std::string jniToUtf8(JNIEnv* env, jstring text);
jstring jniNewString(JNIEnv* env, const std::string& utf8);

// A new float[] holding the values: a local reference, or null when Java could not allocate it
// (the exception is cleared).
jfloatArray jniNewFloatArray(JNIEnv* env, const std::vector<float>& values);

// Clears a pending Java exception; returns whether there was one. Logs `context` when set.
bool jniClearException(JNIEnv* env, const char* context = nullptr);

}  // namespace engine
