// Natives of the desktop host's org.qel.desktop.DesktopFind: the find mission's entry point, what
// the launcher reads of the mission for its report and its scripted run (the mission's state and
// where a control is drawn, to tap it), a fresh start of a mission, and the wall clock, which the
// scripted run moves with the frames it steps. A phone's host enters the mission through its own
// code and reads nothing of this, so the phone's build leaves this file out.
#include <jni.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/JniBridge.h"
#include "find/FindMissionReport.h"
#include "shell/FindExternInterface.h"

namespace {

// A Java String[] as UTF-8 strings; null entries read as "", a null array as none.
std::vector<std::string> toStrings(JNIEnv* env, jobjectArray array) {
    std::vector<std::string> out;
    if (!array) return out;
    const jsize count = env->GetArrayLength(array);
    out.reserve(static_cast<size_t>(count));
    for (jsize i = 0; i < count; ++i) {
        auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(engine::jniToUtf8(env, text));
        if (text) env->DeleteLocalRef(text);
    }
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopFind_enter(JNIEnv* env, jclass, jstring folder,
                                                                  jobjectArray pictures, jobjectArray targets,
                                                                  jobjectArray texts, jstring hours,
                                                                  jboolean skipIntro) {
    const bool opened = FindExternInterface::getInstance()->enterLumenViewInit(
        engine::jniToUtf8(env, folder), toStrings(env, pictures), toStrings(env, targets), toStrings(env, texts),
        engine::jniToUtf8(env, hours), skipIntro != JNI_FALSE);
    return opened ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopFind_report(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatFindMissionReport(qel::reportFindMission()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopFind_controlAt(JNIEnv* env, jclass, jstring layout,
                                                                         jstring name) {
    engine::Vec2 at;
    if (!qel::controlFramePosition(engine::jniToUtf8(env, layout), engine::jniToUtf8(env, name), &at)) return nullptr;
    return engine::jniNewFloatArray(env, {at.x, at.y});
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopFind_startAfresh(JNIEnv* env, jclass, jobjectArray pictures,
                                                                    jstring missionName) {
    qel::startFindMissionAfresh(toStrings(env, pictures), engine::jniToUtf8(env, missionName));
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopFind_setClock(JNIEnv*, jclass, jdouble seconds) {
    engine::setWallClock(seconds);
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopFind_advanceClock(JNIEnv*, jclass, jdouble seconds) {
    engine::advanceWallClock(seconds);
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopFind_releaseClock(JNIEnv*, jclass) { engine::releaseWallClock(); }

}  // extern "C"
