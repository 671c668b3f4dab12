// Natives of org.qel.test.DotProbe: a test library linked against libgame.so (not a copy of it)
// that reads the held dot picture scene's cells, history and view, so that the JVM touch scripts
// can check what their touches did.
#include <jni.h>

#include "HostedGameNatives.h"
#include "dot/GameDotScene.h"
#include "shell/SceneGlobals.h"

extern "C" {

// The palette index of a cell's dot, -1 for none, -2 without a held picture or outside its grid.
JNIEXPORT jint JNICALL Java_org_qel_test_DotProbe_cell(JNIEnv*, jclass, jint row, jint column) {
    const qel::GameDotScene* scene = dotScene_;
    if (!scene || !scene->hasPicture() || row < 0 || column < 0 || row >= scene->side || column >= scene->side) return -2;
    return scene->cells[size_t(row) * size_t(scene->side) + size_t(column)];
}

// {scale, minScale, x, y} of the picture's holder; empty without a held picture.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_DotProbe_view(JNIEnv* env, jclass) {
    const qel::GameDotScene* scene = dotScene_;
    if (!scene || !scene->holder) return probe::floats(env, {});
    const engine::Vec2 at = scene->holder->getPosition();
    return probe::floats(env, {scene->holder->getScale(), scene->minScale, at.x, at.y});
}

// The drawing history as cell indices; empty without a held picture.
JNIEXPORT jintArray JNICALL Java_org_qel_test_DotProbe_history(JNIEnv* env, jclass) {
    const qel::GameDotScene* scene = dotScene_;
    const jsize n = scene ? jsize(scene->history.size()) : 0;
    jintArray out = env->NewIntArray(n);
    if (!out || n == 0) return out;
    std::vector<jint> values(scene->history.begin(), scene->history.end());
    env->SetIntArrayRegion(out, 0, n, values.data());
    return out;
}

}  // extern "C"
