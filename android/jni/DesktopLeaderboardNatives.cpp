// Natives of the desktop host's org.qel.desktop.DesktopLeaderboard: the leaderboard server the
// desktop host points the game at (--leaderboard URL), stored as the leaderboard's settings
// override before the application launches. A phone's host takes the server from the remote
// configuration, so the phone's build leaves this file out.
#include <jni.h>

#include "engine/platform/JniBridge.h"
#include "leaderboard/LeaderBoardServer.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopLeaderboard_setServer(JNIEnv* env, jclass, jstring url) {
    qel::LeaderBoardServer::setUrlOverride(engine::jniToUtf8(env, url));  // null: "", no override
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopLeaderboard_server(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::LeaderBoardServer::baseUrl());
}

}  // extern "C"
