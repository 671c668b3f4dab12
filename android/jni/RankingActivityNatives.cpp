// Natives of the ranking activity org.qel.host.RankingActivity. The host calls them on the engine
// thread; each calls the plain C++ natives of shell/RankingNatives.h, which hold the logic. The
// two that run game code are HostCalls (see engine/core/Director.h).
#include <jni.h>

#include "engine/core/Director.h"
#include "shell/RankingNatives.h"

extern "C" {

// Opens the ranking scene (RankScene) in place of the running one and signs the player in.
JNIEXPORT void JNICALL Java_org_qel_host_RankingActivity_initTileMap(JNIEnv*, jclass) {
    const engine::HostCall call;
    qel::ranking::initTileMap();
}

JNIEXPORT void JNICALL Java_org_qel_host_RankingActivity_fristScore(JNIEnv*, jclass, jint score) {
    const engine::HostCall call;
    qel::ranking::fristScore(score);
}

JNIEXPORT jint JNICALL Java_org_qel_host_RankingActivity_weekRank(JNIEnv*, jclass) { return qel::ranking::weekRank(); }

JNIEXPORT jint JNICALL Java_org_qel_host_RankingActivity_worldRank(JNIEnv*, jclass) { return qel::ranking::worldRank(); }

JNIEXPORT jint JNICALL Java_org_qel_host_RankingActivity_friendRank(JNIEnv*, jclass) {
    return qel::ranking::friendRank();
}

JNIEXPORT jint JNICALL Java_org_qel_host_RankingActivity_weekScore(JNIEnv*, jclass) { return qel::ranking::weekScore(); }

JNIEXPORT jint JNICALL Java_org_qel_host_RankingActivity_worldScore(JNIEnv*, jclass) {
    return qel::ranking::worldScore();
}

}  // extern "C"
