// Natives of org.qel.test.BridgeTest: each makes one call through the engine's Java bridge and
// hands the answer back, so the Java side can check what arrived on both ends.
#include <jni.h>

#include <string>
#include <thread>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/JniBridge.h"

namespace {

// A constant expression, so it is set before the dynamic initialiser of kRegistered below reads
// it.
constexpr const char* kSelf = "org/qel/test/BridgeTest";

// Registered before the library's JNI_OnLoad runs, as the game registers its host classes.
const bool kRegistered = (engine::registerJavaClass(kSelf), true);

jstring answer(JNIEnv* env, const std::string& text) { return engine::jniNewString(env, text); }

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    (void)kRegistered;
    // The JVM reads the result as the JNI version this library needs, and refuses to load it if
    // the number is not one it supports.
    return engine::jniOnLoad(vm);
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { engine::jniOnUnload(); }

// No arguments are passed on, so the descriptor should have an empty parameter list, such as
// "()Z". The caller picks class, method and descriptor freely.
JNIEXPORT jboolean JNICALL Java_org_qel_test_BridgeTest_callBool(JNIEnv* env, jclass, jstring cls,
                                                                 jstring method, jstring descriptor) {
    return engine::javaCallStaticBool(engine::jniToUtf8(env, cls), engine::jniToUtf8(env, method),
                                      engine::jniToUtf8(env, descriptor))
               ? JNI_TRUE
               : JNI_FALSE;
}

// The string counterpart of callBool, for descriptors such as "()Ljava/lang/String;".
JNIEXPORT jstring JNICALL Java_org_qel_test_BridgeTest_callString(JNIEnv* env, jclass, jstring cls,
                                                                  jstring method, jstring descriptor) {
    return answer(env, engine::javaCallStaticString(engine::jniToUtf8(env, cls), engine::jniToUtf8(env, method),
                                                    engine::jniToUtf8(env, descriptor)));
}

// The text crosses the boundary four times: to UTF-8 here, to Java as echo's argument, back to
// UTF-8 as its result, and to Java again in answer(). A loss in either direction therefore shows
// up in the returned string.
JNIEXPORT jstring JNICALL Java_org_qel_test_BridgeTest_callEcho(JNIEnv* env, jclass, jstring text) {
    return answer(env, engine::javaCallStaticString(kSelf, "echo", "(Ljava/lang/String;)Ljava/lang/String;",
                                                    {engine::jniToUtf8(env, text)}));
}

// The braced values must follow the descriptor's order: I, Z, F, then the string. The conversions
// give each one the plain C++ type that matches its letter, so the jboolean, an unsigned byte,
// goes in as a bool.
JNIEXPORT jboolean JNICALL Java_org_qel_test_BridgeTest_callRecord(JNIEnv* env, jclass, jint i, jboolean z,
                                                                   jfloat f, jstring s) {
    return engine::javaCallStaticVoid(kSelf, "record", "(IZFLjava/lang/String;)V",
                                      {static_cast<int>(i), z == JNI_TRUE, static_cast<float>(f),
                                       engine::jniToUtf8(env, s)})
               ? JNI_TRUE
               : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_BridgeTest_callRecordWrongArguments(JNIEnv*, jclass) {
    // A float where the descriptor wants an int, and one argument short.
    return engine::javaCallStaticVoid(kSelf, "record", "(IZFLjava/lang/String;)V", {1.5f, true, 0.5f})
               ? JNI_TRUE
               : JNI_FALSE;
}

// Makes the call from a thread that Java did not start. A JNIEnv is valid only on its own thread,
// so env is not captured and the bridge has to obtain one for the worker.
JNIEXPORT jstring JNICALL Java_org_qel_test_BridgeTest_callFromNativeThread(JNIEnv* env, jclass) {
    std::string name;
    std::thread worker([&name] {
        name = engine::javaCallStaticString(kSelf, "threadName", "()Ljava/lang/String;");
    });
    // The worker writes to name by reference, so it must finish before name is read or goes out of
    // scope.
    worker.join();
    return answer(env, name);
}

// Returns the raw bytes rather than a string, so Java can compare the exact encoding without a
// second conversion hiding a difference. An empty result gives a zero-length array.
JNIEXPORT jbyteArray JNICALL Java_org_qel_test_BridgeTest_toUtf8(JNIEnv* env, jclass, jstring s) {
    const std::string bytes = engine::jniToUtf8(env, s);
    jbyteArray out = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (!out) return nullptr;  // OutOfMemoryError stays pending for the Java caller
    env->SetByteArrayRegion(out, 0, static_cast<jsize>(bytes.size()), reinterpret_cast<const jbyte*>(bytes.data()));
    return out;
}

// The reverse of toUtf8. A null array is treated like an empty one.
JNIEXPORT jstring JNICALL Java_org_qel_test_BridgeTest_fromUtf8(JNIEnv* env, jclass, jbyteArray bytes) {
    std::string text;
    if (bytes) {
        // The string must have its full length before the copy, since GetByteArrayRegion writes
        // straight into its buffer.
        text.resize(static_cast<size_t>(env->GetArrayLength(bytes)));
        env->GetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<jbyte*>(text.data()));
    }
    return answer(env, text);
}

}  // extern "C"
