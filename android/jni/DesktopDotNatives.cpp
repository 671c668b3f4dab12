// Natives of the desktop host's org.qel.desktop.DesktopDot: what the launcher's dot mode reads of
// the open dot picture and its HUD for its report and its headless run (where the cells and the
// HUD's controls are, to tap them), the brush it sets for its fast pattern, and the on-screen
// replay it starts from a key. A phone's host has none of this, so the phone's build leaves this
// file out.
#include <jni.h>

#include <vector>

#include "dot/DotHudReport.h"
#include "dot/DotPictureReport.h"
#include "dot/GameDotScene.h"
#include "engine/platform/JniBridge.h"
#include "share/ShareScreenReport.h"
#include "shell/SceneGlobals.h"

namespace {

// {x, y} when the lookup found a place on the frame, else an empty array.
jfloatArray framePoint(JNIEnv* env, bool onFrame, const engine::Vec2& at) {
    return engine::jniNewFloatArray(env, onFrame ? std::vector<float>{at.x, at.y} : std::vector<float>{});
}

}  // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopDot_pictureReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatDotPictureReport(qel::reportDotPicture()));
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopDot_hudReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatDotHudReport(qel::reportDotHud()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopDot_cellPosition(JNIEnv* env, jclass, jint row,
                                                                           jint column) {
    engine::Vec2 at;
    const bool onFrame = qel::cellFramePosition(row, column, at);
    return framePoint(env, onFrame, at);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopDot_controlPosition(JNIEnv* env, jclass, jstring form,
                                                                              jstring name) {
    engine::Vec2 at;
    const bool onFrame = qel::dotControlFramePosition(engine::jniToUtf8(env, form), engine::jniToUtf8(env, name), at);
    return framePoint(env, onFrame, at);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopDot_swatchPosition(JNIEnv* env, jclass, jint colour) {
    engine::Vec2 at;
    const bool onFrame = qel::dotSwatchFramePosition(colour, at);
    return framePoint(env, onFrame, at);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopDot_textureRowPosition(JNIEnv* env, jclass, jint index) {
    engine::Vec2 at;
    const bool onFrame = qel::dotTextureRowFramePosition(index, at);
    return framePoint(env, onFrame, at);
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopDot_setBrush(JNIEnv*, jclass, jint colour, jboolean eraser) {
    qel::setDotBrush(colour, eraser != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopDot_watchShareHooks(JNIEnv*, jclass) { qel::watchShareHooks(); }

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopDot_replay(JNIEnv*, jclass) {
    if (dotScene_) dotScene_->showProgressVideo();
}

}  // extern "C"
