// Natives of the host activity org.qel.host.HostActivity. The host calls them on the engine
// thread; each copies its arguments (Java strings into UTF-8 strings; null reads as "") and calls
// the plain C++ natives of shell/HostNatives.h, which hold the logic. Each is a HostCall, so a
// destroyDirector that the host calls from inside a callback of one waits until it returns.
#include <jni.h>

#include "engine/core/Director.h"
#include "engine/platform/JniBridge.h"
#include "shell/HostNatives.h"

namespace {
// A jboolean is an unsigned byte, so it is compared with JNI_FALSE and not with JNI_TRUE: a 2 from
// Java still reads as true, where a test for JNI_TRUE (1) would miss it.
bool toBool(jboolean value) { return value != JNI_FALSE; }
jboolean toJava(bool value) { return value ? JNI_TRUE : JNI_FALSE; }
}  // namespace

extern "C" {

// The JVM finds this function by its exported name, which spells out package, class and method.
// Renaming either side alone compiles, then fails at the first call with UnsatisfiedLinkError.
// Parameter types are not part of the name, so a changed Java signature must be matched here by
// hand.
JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_initTileMap(JNIEnv* env, jclass, jstring pictureFile,
                                                                 jstring saveName, jboolean deleteSave, jfloat x,
                                                                 jfloat y, jfloat maxScale, jfloat limitA,
                                                                 jfloat limitB, jfloat panFactor) {
    // Named and declared first, so it is destroyed last, after the argument strings. An unnamed
    // temporary would end at its own semicolon and leave the call below uncovered.
    const engine::HostCall call;
    // The last six arguments are all jfloat, so swapping two of them compiles without a warning;
    // keep the Java declaration's order.
    qel::host::initTileMap(engine::jniToUtf8(env, pictureFile), engine::jniToUtf8(env, saveName), toBool(deleteSave),
                           x, y, maxScale, limitA, limitB, panFactor);
}

JNIEXPORT jint JNICALL Java_org_qel_host_HostActivity_initDotMap(JNIEnv*, jclass, jint pictureId, jint gridSize) {
    const engine::HostCall call;
    return qel::host::initDotMap(pictureId, gridSize);
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_receiveGifts(JNIEnv*, jclass, jint wands, jint bombs) {
    const engine::HostCall call;
    // Two jints again: wands first, then bombs.
    qel::host::receiveGifts(wands, bombs);
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_setVibrate(JNIEnv*, jclass, jboolean enabled) {
    const engine::HostCall call;
    qel::host::setVibrate(toBool(enabled));
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_setClickColor(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::host::setClickColor();
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_capture(JNIEnv* env, jclass, jstring path) {
    const engine::HostCall call;
    qel::host::capture(engine::jniToUtf8(env, path));
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_saveToXML(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::host::saveToXML();
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_readFormXML(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::host::readFormXML();
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_destroyDirector(JNIEnv*, jclass) {
    const engine::HostCall call;
    // Called from inside another native's callback, this runs with two HostCalls alive; the inner
    // one ends here while the outer one is still in scope.
    qel::host::destroyDirector();
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_clearScene(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::host::clearScene();
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_setHasAd(JNIEnv*, jclass, jboolean hasAd) {
    const engine::HostCall call;
    qel::host::setHasAd(toBool(hasAd));
}

JNIEXPORT jboolean JNICALL Java_org_qel_host_HostActivity_isGuideComplete(JNIEnv*, jclass) {
    const engine::HostCall call;
    return toJava(qel::host::isGuideComplete());
}

JNIEXPORT void JNICALL Java_org_qel_host_HostActivity_startGuide(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::host::startGuide();
}

JNIEXPORT jboolean JNICALL Java_org_qel_host_HostActivity_drawFrame(JNIEnv*, jclass) {
    const engine::HostCall call;
    // The result is computed and converted before the HostCall ends, so callbacks into the host
    // during the frame happen while it is alive.
    return toJava(qel::host::drawFrame());
}

}  // extern "C"
