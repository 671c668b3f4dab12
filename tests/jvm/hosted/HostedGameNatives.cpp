// Built into every test library linked against libgame.so (not a copy of it): the natives of
// org.qel.test.HostedGame, which read the very tile picture scene and settings store that the
// loaded libgame.so acts on, and the helpers of HostedGameNatives.h.
#include "HostedGameNatives.h"

#include "engine/platform/JniBridge.h"
#include "engine/storage/Settings.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"

namespace probe {

jfloatArray floats(JNIEnv* env, const std::vector<float>& values) {
    jfloatArray out = env->NewFloatArray(static_cast<jsize>(values.size()));
    if (out && !values.empty()) env->SetFloatArrayRegion(out, 0, static_cast<jsize>(values.size()), values.data());
    return out;
}

GameMainScene* heldGrid() { return _gameMainScene && _gameMainScene->hasGrid() ? _gameMainScene : nullptr; }

}  // namespace probe

extern "C" {

// The test library is loaded after libgame.so and must not run its JNI_OnLoad a second time
// (the JVM would find that one through this library's dependencies).
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM*, void*) { return JNI_VERSION_1_6; }

// World (design) position of a grid place's tile: {x, y}; empty without a grid.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_HostedGame_tileCentre(JNIEnv* env, jclass, jint row, jint column) {
    GameMainScene* scene = probe::heldGrid();
    if (!scene) return probe::floats(env, {});
    const engine::Vec2 at = scene->baseLayer->convertToWorldSpace(scene->tilePosition(row, column));
    return probe::floats(env, {at.x, at.y});
}

// The applied colour of a place (0 none, n right, -n wrong); -99 without a grid or outside it.
JNIEXPORT jint JNICALL Java_org_qel_test_HostedGame_applied(JNIEnv*, jclass, jint row, jint column) {
    GameMainScene* scene = probe::heldGrid();
    if (!scene || !scene->isInsideGrid(row, column)) return -99;
    return scene->appliedColours[static_cast<size_t>(scene->placeIndex(row, column))];
}

JNIEXPORT jint JNICALL Java_org_qel_test_HostedGame_settingInt(JNIEnv* env, jclass, jstring key, jint fallback) {
    return engine::UserDefault::getInstance()->getIntegerForKey(engine::jniToUtf8(env, key), fallback);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HostedGame_settingBool(JNIEnv* env, jclass, jstring key) {
    return probe::toJava(engine::UserDefault::getInstance()->getBoolForKey(engine::jniToUtf8(env, key), false));
}

JNIEXPORT jfloat JNICALL Java_org_qel_test_HostedGame_settingFloat(JNIEnv* env, jclass, jstring key, jfloat fallback) {
    return engine::UserDefault::getInstance()->getFloatForKey(engine::jniToUtf8(env, key), fallback);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HostedGame_hasSetting(JNIEnv* env, jclass, jstring key) {
    return probe::toJava(engine::UserDefault::getInstance()->hasValueForKey(engine::jniToUtf8(env, key)));
}

JNIEXPORT void JNICALL Java_org_qel_test_HostedGame_setSettingInt(JNIEnv* env, jclass, jstring key, jint value) {
    engine::UserDefault::getInstance()->setIntegerForKey(engine::jniToUtf8(env, key), value);
}

}  // extern "C"
