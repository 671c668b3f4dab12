// Natives of the desktop host's org.qel.desktop.DesktopShare: the tile share screen's entry point
// (GameMainScene::creatShareFormHandleUI, which the phone's host reaches through code of its own)
// for the held tile picture, and what the launcher reads of the share screen for its report. A
// phone's host reads nothing of this, so the phone's build leaves this file out.
#include <jni.h>

#include "engine/core/Director.h"
#include "engine/platform/JniBridge.h"
#include "engine/storage/Settings.h"
#include "share/ShareScreenReport.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopShare_open(JNIEnv*, jclass) {
    const engine::HostCall call;  // runs game code, as the host's natives do
    GameMainScene* scene = _gameMainScene;
    if (!scene || !scene->hasGrid()) return JNI_FALSE;
    // What a host knows of a finished picture: its stored drawing time and score.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int seconds = settings->getIntegerForKey(scene->saveName + "_drawColorTime", 0);
    const int score = settings->getIntegerForKey(scene->saveName + "_imgScore", 0);
    qel::watchShareHooks();
    scene->creatShareFormHandleUI(scene->saveName, static_cast<float>(seconds), score);
    return qel::reportShareScreen().open ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopShare_report(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::formatShareScreenReport(qel::reportShareScreen()));
}

}  // extern "C"
