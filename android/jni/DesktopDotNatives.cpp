// Natives of the desktop host's org.qel.desktop.DesktopDot: what the launcher's dot mode reads of
// the open dot picture for its report and its headless drawing, the brush it sets in place of the
// dot HUD, and the on-screen replay it starts from a key. A phone's host has none of this (its
// dot HUD sets the brush), so the phone's build leaves this file out.
#include <jni.h>

#include "dot/DotPictureReport.h"
#include "dot/GameDotScene.h"
#include "engine/platform/JniBridge.h"
#include "shell/SceneGlobals.h"

extern "C" {

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopDot_pictureReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatDotPictureReport(qel::reportDotPicture()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopDot_cellPosition(JNIEnv* env, jclass, jint row,
                                                                           jint column) {
    engine::Vec2 at;
    const bool onFrame = qel::cellFramePosition(row, column, at);
    jfloatArray out = env->NewFloatArray(onFrame ? 2 : 0);
    if (!out) {
        engine::jniClearException(env, "DesktopDot.cellPosition");
        return nullptr;
    }
    if (onFrame) {
        const jfloat xy[2] = {at.x, at.y};
        env->SetFloatArrayRegion(out, 0, 2, xy);
    }
    return out;
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopDot_setBrush(JNIEnv*, jclass, jint colour, jboolean eraser) {
    qel::setDotBrush(colour, eraser != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopDot_replay(JNIEnv*, jclass) {
    if (dotScene_) dotScene_->showProgressVideo();
}

}  // extern "C"
