// Natives of the host's SDK bridge class org.qel.host.SdkBridge. They may arrive on any Java
// thread: each copies its arguments (Java strings into UTF-8 strings; null reads as "") and hands
// them to QelSDK, which queues the call of the slot for the engine thread. pv does nothing.
#include <jni.h>

#include "engine/platform/JniBridge.h"
#include "shell/QelSDK.h"

namespace {
bool toBool(jboolean value) { return value != JNI_FALSE; }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_rr(JNIEnv*, jclass, jboolean ok, jint id) {
    QelSDK::postRewardResult(toBool(ok), id);
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_sns(JNIEnv*, jclass, jint event, jboolean ok, jint value) {
    QelSDK::postSns(event, toBool(ok), value);
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_lb(JNIEnv* env, jclass, jboolean a, jboolean b, jstring c,
                                                     jstring d) {
    QelSDK::postLeaderBoard(toBool(a), toBool(b), engine::jniToUtf8(env, c), engine::jniToUtf8(env, d));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_sr(JNIEnv* env, jclass, jint a, jboolean b, jstring c) {
    QelSDK::postServer(a, toBool(b), engine::jniToUtf8(env, c));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_url(JNIEnv* env, jclass, jint a, jboolean b, jstring c) {
    QelSDK::postCache(a, toBool(b), engine::jniToUtf8(env, c));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_aws(JNIEnv* env, jclass, jint a, jstring b) {
    QelSDK::postAdShown(a, engine::jniToUtf8(env, b));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_awc(JNIEnv* env, jclass, jint a, jstring b) {
    QelSDK::postAdClicked(a, engine::jniToUtf8(env, b));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_awd(JNIEnv* env, jclass, jint a, jstring b) {
    QelSDK::postAdClosed(a, engine::jniToUtf8(env, b));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_lar(JNIEnv* env, jclass, jstring a, jboolean b) {
    QelSDK::postAdLoad(engine::jniToUtf8(env, a), toBool(b));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_nd(JNIEnv* env, jclass, jstring text) {
    QelSDK::postNotificationData(engine::jniToUtf8(env, text));
}

JNIEXPORT void JNICALL Java_org_qel_host_SdkBridge_pv(JNIEnv*, jclass) {}

}  // extern "C"
