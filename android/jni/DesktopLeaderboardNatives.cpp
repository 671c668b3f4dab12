// Natives of the desktop host's org.qel.desktop.DesktopLeaderboard: the leaderboard server the
// desktop host points the game at (--leaderboard URL), stored as the leaderboard's settings
// override before the application launches. A phone's host takes the server from the remote
// configuration, so the phone's build leaves this file out.
#include <jni.h>

#include "engine/platform/JniBridge.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "leaderboard/LeaderBoardServer.h"

extern "C" {

JNIEXPORT void JNICALL Java_org_qel_desktop_DesktopLeaderboard_setServer(JNIEnv* env, jclass, jstring url) {
    // The settings store is read once; a launcher that runs again in the same JVM with another
    // writable directory keeps the override in that directory's store, not the first one's.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (settings->getFilePath() != engine::FileUtils::getInstance()->getWritablePath() + engine::UserDefault::kFileName) {
        settings->reload();
    }
    qel::LeaderBoardServer::setUrlOverride(engine::jniToUtf8(env, url));  // null: "", no override
}

JNIEXPORT jstring JNICALL Java_org_qel_desktop_DesktopLeaderboard_server(JNIEnv* env, jclass) {
    return engine::jniNewString(env, qel::LeaderBoardServer::baseUrl());
}

}  // extern "C"
