// Natives of the desktop host's org.qel.desktop.DesktopGame: the assets the build makes beside
// the checked-in ones, and what the launcher reads of the open tile picture for its report and
// its headless colouring. A phone's host has neither, so the phone's build leaves this file out.
#include <jni.h>

#include <vector>

#include "engine/platform/JniBridge.h"
#include "engine/storage/FileUtils.h"
#include "shell/TilePictureReport.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopGame_addAssetsSearchPath(JNIEnv* env, jclass, jstring dir) {
    const std::string path = engine::jniToUtf8(env, dir);
    if (!path.empty()) engine::FileUtils::getInstance()->addSearchPath(path);
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopGame_pictureReport(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatTilePictureReport(qel::reportTilePicture()));
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopGame_openTiles(JNIEnv* env, jclass, jint colour) {
    const std::vector<engine::Vec2> points = qel::openTileFramePositions(colour);
    std::vector<jfloat> flat;
    flat.reserve(points.size() * 2);
    for (const engine::Vec2& p : points) {
        flat.push_back(p.x);
        flat.push_back(p.y);
    }
    jfloatArray out = env->NewFloatArray(static_cast<jsize>(flat.size()));
    if (!out) {
        engine::jniClearException(env, "DesktopGame.openTiles");
        return nullptr;
    }
    if (!flat.empty()) env->SetFloatArrayRegion(out, 0, static_cast<jsize>(flat.size()), flat.data());
    return out;
}

}  // extern "C"
