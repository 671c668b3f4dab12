// Natives of the desktop host's org.qel.desktop.DesktopRoom: the room mode opens a room scene
// (nothing in the game creates one), reads its state, finds where taps reach the offered objects
// and the pop-up's rows, and writes an image of the room. A phone's host has none of this, so the
// phone's build leaves this file out.
#include <jni.h>

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/JniBridge.h"
#include "room/GameRoomScene.h"
#include "room/RoomReport.h"

namespace {

// Design points as frame pixels (top-left origin, as touches take them): x0, y0, x1, y1, ...
jfloatArray framePoints(JNIEnv* env, const std::vector<engine::Vec2>& points) {
    std::vector<float> flat;
    if (const engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        for (const engine::Vec2& p : points) {
            const engine::Vec2 at = view->designToFrame(p);
            flat.push_back(at.x);
            flat.push_back(at.y);
        }
    }
    return engine::jniNewFloatArray(env, flat);
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopRoom_openRoom(JNIEnv* env, jclass, jstring room) {
    return qel::openRoomScene(engine::jniToUtf8(env, room)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopRoom_roomReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatRoomReport(qel::runningRoomScene()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopRoom_offeredPoints(JNIEnv* env, jclass) {
    return framePoints(env, qel::offeredTapPoints(qel::runningRoomScene()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopRoom_rowPoints(JNIEnv* env, jclass) {
    return framePoints(env, qel::popUpRowPoints());
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopRoom_writeImage(JNIEnv* env, jclass, jstring path) {
    const std::string file = engine::jniToUtf8(env, path);
    return !file.empty() && qel::writeRoomImage(qel::runningRoomScene(), file) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
