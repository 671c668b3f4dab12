// JNI_OnLoad and the natives of org.qel.engine.EngineBridge: argument conversion only; the work is
// in HostGlue.
#include "engine/platform/JniGlue.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostGlue.h"
#include "engine/platform/JniBridge.h"

namespace {

using engine::HostGlue;
using engine::Vec2;

// One id and one position per finger; the shortest of the three arrays decides the count, and a
// null array means no touches.
bool readTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys, std::vector<int>& outIds,
                 std::vector<Vec2>& outPoints) {
    if (!ids || !xs || !ys) return false;
    // The region copies below stay in bounds because count is the shortest length: none of them
    // can run past its Java array or past the vector sized for it.
    const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    // Zero fingers is treated like a null array, so a handler never receives empty vectors.
    if (count <= 0) return false;
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count)), yValues(static_cast<size_t>(count));
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    // Checked before the outputs are written, so on failure the caller's vectors stay as they
    // were.
    if (engine::jniClearException(env, "reading touches")) return false;
    outIds.assign(idValues.begin(), idValues.end());
    outPoints.clear();
    // Ids {4, 7}, xs {10, 20, 30} and ys {5, 6} give a count of 2 and the points (10, 5) and (20,
    // 6); the 30 is dropped.
    for (jsize i = 0; i < count; ++i) outPoints.emplace_back(xValues[static_cast<size_t>(i)], yValues[static_cast<size_t>(i)]);
    return true;
}

// The handler is a template argument, so each touch native names its HostGlue function and shares
// this one conversion. A handler has to match this exact signature and can rely on both vectors
// having the same length.
template <void (*Handler)(const std::vector<int>&, const std::vector<Vec2>&)>
void forwardTouches(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<int> touchIds;
    std::vector<Vec2> points;
    // The handler gets references to these locals, so it must copy what it wants to keep after it
    // returns.
    if (readTouches(env, ids, xs, ys, touchIds, points)) Handler(touchIds, points);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Registers the engine's own Java class before the bridge resolves the registered classes.
    engine::Device::useJavaVibrator();
    const jint version = engine::jniOnLoad(vm);
    // The environment is asked of the bridge only after jniOnLoad has been given the VM. Without
    // one the hook is skipped, and the version is returned either way.
    if (JNIEnv* env = engine::jniEnv()) appEntryHook(env);
    return version;
}

JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) { engine::jniOnUnload(); }

JNIEXPORT jintArray JNICALL Java_org_qel_engine_EngineBridge_glContextAttrs(JNIEnv* env, jclass) {
    const engine::GLContextAttrs a = HostGlue::contextAttributes();
    // The order is a contract with the Java side. readAttrs in JniDesktop.cpp takes its six values
    // in the same order, so the two have to change together.
    const jint values[6] = {a.red, a.green, a.blue, a.alpha, a.depth, a.stencil};
    jintArray out = env->NewIntArray(6);
    if (!out) return nullptr;  // OutOfMemoryError is pending for the Java caller
    env->SetIntArrayRegion(out, 0, 6, values);
    return out;
}

JNIEXPORT jboolean JNICALL Java_org_qel_engine_EngineBridge_surfaceCreated(JNIEnv*, jclass, jint width,
                                                                          jint height) {
    return HostGlue::surfaceCreated(width, height) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_surfaceChanged(JNIEnv*, jclass, jint width, jint height) {
    HostGlue::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_surfaceDestroyed(JNIEnv*, jclass) {
    HostGlue::surfaceDestroyed();
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_step(JNIEnv*, jclass, jfloat dt) { HostGlue::step(dt); }

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_touchesBegan(JNIEnv* env, jclass, jintArray ids,
                                                                    jfloatArray xs, jfloatArray ys) {
    forwardTouches<&HostGlue::touchesBegan>(env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_touchesMoved(JNIEnv* env, jclass, jintArray ids,
                                                                    jfloatArray xs, jfloatArray ys) {
    forwardTouches<&HostGlue::touchesMoved>(env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_touchesEnded(JNIEnv* env, jclass, jintArray ids,
                                                                    jfloatArray xs, jfloatArray ys) {
    forwardTouches<&HostGlue::touchesEnded>(env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_touchesCancelled(JNIEnv* env, jclass, jintArray ids,
                                                                        jfloatArray xs, jfloatArray ys) {
    // A cancel with a null or empty array is dropped like any other touch event, so HostGlue hears
    // nothing of it.
    forwardTouches<&HostGlue::touchesCancelled>(env, ids, xs, ys);
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_enterBackground(JNIEnv*, jclass) {
    HostGlue::enterBackground();
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_enterForeground(JNIEnv*, jclass) {
    HostGlue::enterForeground();
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_setLanguage(JNIEnv* env, jclass, jstring code) {
    HostGlue::setLanguage(engine::jniToUtf8(env, code));
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_setWritablePath(JNIEnv* env, jclass, jstring dir) {
    // A path needs real UTF-8: the JNI's modified form would spell a character outside the basic
    // plane as two three-byte surrogates, and the name would no longer match the one on disk.
    HostGlue::setWritablePath(engine::jniToUtf8(env, dir));
}

JNIEXPORT void JNICALL Java_org_qel_engine_EngineBridge_setAssetsPath(JNIEnv* env, jclass, jstring dir) {
    HostGlue::setAssetsPath(engine::jniToUtf8(env, dir));
}

}  // extern "C"
