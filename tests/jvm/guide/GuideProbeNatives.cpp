// Natives of org.qel.test.GuideProbe: a test library linked against libgame.so (not a copy of it)
// that reads the held tile picture scene and the tutorial's manager and overlay, so that the JVM
// tutorial scripts can find where to touch and check what their touches did.
#include <jni.h>

#include <vector>

#include "HostedGameNatives.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIListView.h"
#include "shell/GameDataManager.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/GuideForm.h"
#include "tile/MainForm.h"

namespace {

qel::GuideForm* overlay() { return cc::UIManager::getInstance()->getPopUpForm<qel::GuideForm*>("guide"); }

// The centre of a control's world rectangle: {x, y}; empty without the control.
jfloatArray centreOf(JNIEnv* env, const cc::UIBase* control) {
    if (!control) return probe::floats(env, {});
    const engine::Rect r = control->getWorldRect();
    return probe::floats(env, {r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2});
}

}  // namespace

extern "C" {

// {stepIndex, stepCounter, stepTarget, completed, guideActive, selectedColour, overlay open,
//  closable, scale / fitScale}
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_GuideProbe_state(JNIEnv* env, jclass) {
    qel::GameGuideManager* guide = qel::GameGuideManager::getInstance();
    GameMainScene* scene = probe::heldGrid();
    qel::GuideForm* form = overlay();
    return probe::floats(env, {float(guide->stepIndex), float(guide->stepCounter), float(guide->stepTarget),
                        guide->completed ? 1.0f : 0.0f, scene && scene->guideActive ? 1.0f : 0.0f,
                        scene ? float(scene->selectedColour) : -1.0f, form ? 1.0f : 0.0f,
                        form && form->isClosable() ? 1.0f : 0.0f,
                        scene ? scene->baseLayer->getScale() / scene->fitScale : 0.0f});
}

// The overlay's hole points {x, y, x, y, ...} and, last, 1 for circles or 0 for rectangles.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_GuideProbe_holes(JNIEnv* env, jclass) {
    std::vector<float> out;
    if (qel::GuideForm* form = overlay()) {
        for (const engine::Vec2& p : form->getHoles()) {
            out.push_back(p.x);
            out.push_back(p.y);
        }
        out.push_back(form->isCircleHoles() ? 1.0f : 0.0f);
    }
    return probe::floats(env, out);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_test_GuideProbe_skipButton(JNIEnv* env, jclass) {
    qel::GuideForm* form = overlay();
    return centreOf(env, form ? form->findChildByName("guide", "or5") : nullptr);
}

// The HUD's texture button "or34" and the texture panel's row bound to item `index`.
JNIEXPORT jfloatArray JNICALL Java_org_qel_test_GuideProbe_textureButton(JNIEnv* env, jclass) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    return centreOf(env, hud ? hud->findChildByName("game", "or34") : nullptr);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_test_GuideProbe_textureRow(JNIEnv* env, jclass, jint index) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    auto* list = hud ? hud->findChildByName<cc::UIListView*>("game", "or30") : nullptr;
    return centreOf(env, list ? list->getItemByIndexInPoolMode(index) : nullptr);
}

// The settings store's "_g_s_y_" (false when missing).
JNIEXPORT jboolean JNICALL Java_org_qel_test_GuideProbe_storedComplete(JNIEnv*, jclass) {
    return probe::toJava(engine::UserDefault::getInstance()->getBoolForKey("_g_s_y_", false));
}

}  // extern "C"
