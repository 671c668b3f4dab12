// Natives of org.qel.test.TouchProbe: a test library linked against libgame.so (not a copy of it)
// that reads the held tile picture scene's grid, view and progress state, so that the JVM touch
// scripts can check what their touches did.
#include <jni.h>

#include <string>

#include "HostedGameNatives.h"
#include "engine/platform/JniBridge.h"
#include "tile/GameMainScene.h"

using probe::heldGrid;

extern "C" {

// {scale, fitScale, maxScale, x, y, homeX, homeY, numberOpacity, number layer shown (1 or 0),
//  layers together (1 or 0)}; empty without a grid.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_TouchProbe_view(JNIEnv* env, jclass) {
    GameMainScene* scene = heldGrid();
    if (!scene) return probe::floats(env, {});
    const engine::Vec2 at = scene->baseLayer->getPosition();
    bool together = true;
    for (engine::SpriteBatchNode* layer : {scene->numberLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()})
        together = together && layer->getPosition() == at && layer->getScale() == scene->baseLayer->getScale();
    return probe::floats(env, {scene->baseLayer->getScale(), scene->fitScale, scene->maxScale, at.x, at.y, scene->homePosition.x,
                        scene->homePosition.y, float(scene->numberOpacity), scene->numberLayer->isVisible() ? 1.0f : 0.0f,
                        together ? 1.0f : 0.0f});
}

// Sets the zoom range, applies scale v to the layers and answers the number layer's opacity, or
// -1 when the layer is hidden. The range is put back afterwards.
JNIEXPORT jint JNICALL Java_org_qel_test_TouchProbe_numberFade(JNIEnv*, jclass, jfloat maxScale, jfloat fitScale, jfloat v) {
    GameMainScene* scene = heldGrid();
    if (!scene) return -2;
    const float oldMax = scene->maxScale, oldFit = scene->fitScale;
    scene->maxScale = maxScale;
    scene->fitScale = fitScale;
    scene->numberOpacity = 0;
    scene->scaleTileNodes_(v);
    const int answer = scene->numberLayer->isVisible() ? scene->numberLayer->getOpacity() : -1;
    scene->maxScale = oldMax;
    scene->fitScale = oldFit;
    return answer;
}

// The colouring state as text (applied colours, error and coloured counts, history), to compare
// two moments.
JNIEXPORT jstring JNICALL Java_org_qel_test_TouchProbe_state(JNIEnv* env, jclass) {
    GameMainScene* scene = heldGrid();
    std::string text;
    if (scene) {
        for (int32_t v : scene->appliedColours) text += std::to_string(v) + ",";
        text += " errors " + std::to_string(scene->errorCount) + " coloured " + std::to_string(scene->colouredCount);
        text += " history";
        for (const GameMainScene::ColourData& d : scene->history)
            text += " " + std::to_string(d.row) + "/" + std::to_string(d.column) + "/" + std::to_string(d.colourValue);
    }
    return engine::jniNewString(env, text);
}

JNIEXPORT jint JNICALL Java_org_qel_test_TouchProbe_errorCount(JNIEnv*, jclass) {
    GameMainScene* scene = heldGrid();
    return scene ? scene->errorCount : -1;
}

JNIEXPORT jint JNICALL Java_org_qel_test_TouchProbe_historySize(JNIEnv*, jclass) {
    GameMainScene* scene = heldGrid();
    return scene ? static_cast<jint>(scene->history.size()) : -1;
}

// Colours one place as a tap with colour k would, without a touch.
JNIEXPORT void JNICALL Java_org_qel_test_TouchProbe_paint(JNIEnv*, jclass, jint colour, jint row, jint column) {
    if (GameMainScene* scene = heldGrid()) {
        scene->setClickColor(colour);
        scene->colourPlace_(row, column);
    }
}

}  // extern "C"
