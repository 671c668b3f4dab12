// Natives of org.qel.test.NativesProbe: a test library linked against libgame.so (not a copy of
// it), so that it reads and sets the very scene globals, game data and settings that the loaded
// libgame.so's host natives act on.
#include <jni.h>

#include <string>

#include "HostedGameNatives.h"
#include "engine/core/Director.h"
#include "engine/platform/JniBridge.h"
#include "engine/storage/Settings.h"
#include "leaderboard/RankScene.h"
#include "qelCore/ui/UIManager.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "shell/WeekKey.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"

namespace {

using probe::toJava;

// Where a stand-in scene pointer may point: only its address is used.
int rankStandIn = 0;

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_tileSceneHeld(JNIEnv*, jclass) {
    return toJava(_gameMainScene != nullptr);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_tileSceneRunning(JNIEnv*, jclass) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return toJava(_gameMainScene != nullptr && running == _gameMainScene);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_nothingHeld(JNIEnv*, jclass) {
    return toJava(_gameMainScene == nullptr && dotScene_ == nullptr && rankScene == nullptr);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_gameDataHoldsTheTileScene(JNIEnv*, jclass) {
    return toJava(qel::GameDataManager::getInstance()->scene == _gameMainScene);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_rankSceneHeld(JNIEnv*, jclass) {
    return toJava(rankScene != nullptr);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_rankSceneRunning(JNIEnv*, jclass) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return toJava(rankScene != nullptr && running == rankScene);
}

JNIEXPORT jstring JNICALL Java_org_qel_test_NativesProbe_popUps(JNIEnv* env, jclass) {
    std::string names;
    for (const auto& form : cc::UIManager::getInstance()->getPopUpStack())
        names += (names.empty() ? "" : ",") + form->getControlName();
    return engine::jniNewString(env, names);
}

JNIEXPORT void JNICALL Java_org_qel_test_NativesProbe_holdStandInRankScene(JNIEnv*, jclass) {
    rankScene = reinterpret_cast<RankScene*>(&rankStandIn);
}

// The held scene's grid side, -1 without a grid, -2 without a held scene.
JNIEXPORT jint JNICALL Java_org_qel_test_NativesProbe_gridSide(JNIEnv*, jclass) {
    if (!_gameMainScene) return -2;
    return _gameMainScene->hasGrid() ? _gameMainScene->gridRows() : -1;
}

JNIEXPORT jstring JNICALL Java_org_qel_test_NativesProbe_saveName(JNIEnv* env, jclass) {
    return engine::jniNewString(env, _gameMainScene ? _gameMainScene->saveName : "");
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_vibrationEnabled(JNIEnv*, jclass) {
    return toJava(_gameMainScene && _gameMainScene->vibrationEnabled);
}

// Position and home of the layers: {x, y, homeX, homeY}; empty without a grid.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_NativesProbe_layerPosition(JNIEnv* env, jclass) {
    GameMainScene* scene = probe::heldGrid();
    if (!scene) return probe::floats(env, {});
    const engine::Vec2 at = scene->baseLayer->getPosition();
    return probe::floats(env, {at.x, at.y, scene->homePosition.x, scene->homePosition.y});
}

JNIEXPORT void JNICALL Java_org_qel_test_NativesProbe_moveLayers(JNIEnv*, jclass, jfloat x, jfloat y) {
    if (_gameMainScene) _gameMainScene->setTileMapPosition(x, y, true);
}

JNIEXPORT void JNICALL Java_org_qel_test_NativesProbe_selectColour(JNIEnv*, jclass, jint colour) {
    if (_gameMainScene) _gameMainScene->setClickColor(colour);
}

JNIEXPORT jint JNICALL Java_org_qel_test_NativesProbe_selectedColour(JNIEnv*, jclass) {
    return _gameMainScene ? _gameMainScene->selectedColour : -1;
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_NativesProbe_hasAd(JNIEnv*, jclass) {
    return toJava(qel::GameDataManager::getInstance()->hasAd);
}

// Stores the tutorial's completion as the tutorial does, then starts its manager over as a new
// process would.
JNIEXPORT void JNICALL Java_org_qel_test_NativesProbe_storeGuideCompleted(JNIEnv*, jclass, jboolean done) {
    engine::UserDefault::getInstance()->setBoolForKey(qel::GameGuideManager::kCompletedKey, done != JNI_FALSE);
    qel::GameGuideManager::getInstance()->reload();
}

JNIEXPORT jstring JNICALL Java_org_qel_test_NativesProbe_weekKey(JNIEnv* env, jclass, jint offset) {
    return engine::jniNewString(env, currentWeekKey(offset));
}

}  // extern "C"
