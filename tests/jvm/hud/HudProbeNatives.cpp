// Natives of org.qel.test.HudProbe: a test library linked against libgame.so, so that it reads the
// very colouring HUD, boosters, game data and settings that the loaded library's natives and
// touches act on: where HUD controls are on the screen (to touch them there), the labels' texts
// and the booster state.
#include <jni.h>

#include <string>

#include "HostedGameNatives.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/platform/JniBridge.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "shell/FindExternInterface.h"
#include "shell/GameDataManager.h"
#include "shell/SceneGlobals.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace {

using probe::toJava;

bool shownNow(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// The middle of a node on the screen in frame pixels; empty when it is missing or hidden.
jfloatArray frameMiddle(JNIEnv* env, const engine::Node* node) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (!node || !view || !shownNow(node)) return probe::floats(env, {});
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = view->designToFrame(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    return probe::floats(env, {at.x, at.y});
}

cc::UIBase* formNamed(const std::string& form) {
    if (form == "game") return qel::GameDataManager::getInstance()->mainForm;
    return cc::UIManager::getInstance()->getPopUpForm(form);
}

}  // namespace

extern "C" {

JNIEXPORT jfloatArray JNICALL Java_org_qel_test_HudProbe_controlAt(JNIEnv* env, jclass, jstring form, jstring name) {
    const std::string formName = engine::jniToUtf8(env, form);
    cc::UIBase* root = formNamed(formName);
    return frameMiddle(env, root ? root->findChildByName(formName, engine::jniToUtf8(env, name)) : nullptr);
}

JNIEXPORT jfloatArray JNICALL Java_org_qel_test_HudProbe_blockAt(JNIEnv* env, jclass, jint colour) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    return frameMiddle(env, hud ? hud->getColourBlock(colour) : nullptr);
}

JNIEXPORT jstring JNICALL Java_org_qel_test_HudProbe_labelText(JNIEnv* env, jclass, jstring name) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    auto* label = hud ? dynamic_cast<cc::UILabelBase*>(hud->findChildByName("game", engine::jniToUtf8(env, name))) : nullptr;
    return engine::jniNewString(env, label ? label->getString() : "<none>");
}

// {wand armed, bomb armed, a fill or sweep running, wands, bombs, booster uses in this picture,
//  the HUD's selected colour}
JNIEXPORT jintArray JNICALL Java_org_qel_test_HudProbe_boosterState(JNIEnv* env, jclass) {
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    const GameMainScene* scene = _gameMainScene;
    const jint values[7] = {scene && scene->wandArmed, scene && scene->bombArmed, scene && scene->boosterRunning,
                            data->wandCount, data->bombCount, data->pictureItemUses,
                            data->mainForm ? data->mainForm->getSelectedColour() : -1};
    jintArray out = env->NewIntArray(7);
    if (out) env->SetIntArrayRegion(out, 0, 7, values);
    return out;
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HudProbe_popUpOpen(JNIEnv* env, jclass, jstring name) {
    return toJava(cc::UIManager::getInstance()->getPopUpForm(engine::jniToUtf8(env, name)) != nullptr);
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HudProbe_completionShown(JNIEnv*, jclass) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    return toJava(hud && hud->isShowingCompletion());
}

JNIEXPORT void JNICALL Java_org_qel_test_HudProbe_openedFromFind(JNIEnv* env, jclass, jstring key, jfloat progress) {
    FindExternInterface* find = FindExternInterface::getInstance();
    find->fromFind = true;
    find->pictureKey = engine::jniToUtf8(env, key);
    find->progress = progress;
}

JNIEXPORT jboolean JNICALL Java_org_qel_test_HudProbe_fromFind(JNIEnv*, jclass) {
    return toJava(FindExternInterface::getInstance()->fromFind);
}

}  // extern "C"
