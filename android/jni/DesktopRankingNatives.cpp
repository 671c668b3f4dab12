// Natives of the desktop host's org.qel.desktop.DesktopRanking: what the launcher's ranking mode
// reads of the ranking scene (its report: the open forms, the boards and their rows) and where
// the controls it taps are, and the stand-in for a leaderboard server's welcome when the desktop
// runs without one. A phone's host has none of this, so the phone's build leaves this file out.
#include <jni.h>

#include <vector>

#include "engine/platform/JniBridge.h"
#include "leaderboard/RankingReport.h"
#include "leaderboard/SignIn.h"
#include "qelCore/ui/UIManager.h"
#include "shell/SceneGlobals.h"

extern "C" {

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopRanking_report(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::rankingReport());
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_desktop_DesktopRanking_controlCentre(JNIEnv* env, jclass, jstring form,
                                                                               jstring control) {
    engine::Vec2 at;
    const bool found = qel::controlFramePoint(engine::jniToUtf8(env, form), engine::jniToUtf8(env, control), &at);
    return engine::jniNewFloatArray(env, found ? std::vector<float>{at.x, at.y} : std::vector<float>{});
}

JNIEXPORT jboolean JNICALL Java_org_qel_desktop_DesktopRanking_openBoards(JNIEnv*, jclass) {
    if (!rankScene) return JNI_FALSE;
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->removePopUpFormByName(qel::signin::kLoginForm);
    return ui->popUpFormByName(qel::signin::kBoardForm) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
