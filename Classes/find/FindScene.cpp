/*
 * Opens the find mission: openMission creates a scene, gives it to the director and passes the
 * entry to startCreateView. That stores the mission's hours, has firstInitUI set up the framework
 * and forms and run the main form, then looks that form up and hands it the rest of the entry. The
 * order matters, since the form is looked up by the name that firstInitUI has just run.
 */
#include "find/FindScene.h"

#include <new>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindFormParts.h"
#include "find/FindMissionKeys.h"
#include "find/FindPopUps.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "shell/FindExternInterface.h"
#include "shell/FormRegistry.h"

FindScene::~FindScene() = default;

FindScene* FindScene::createScene() {
    auto* scene = new (std::nothrow) FindScene();
    return scene ? engine::autoreleaseIf(scene, scene->init()) : nullptr;
}

bool FindScene::init() {
    if (!engine::Scene::init()) return false;
    setName("FindScene");
    return true;
}

qel::FormRegistry& FindScene::formRegistry() {
    // Built on the first call and shared by later scenes; the lambda fills it before a caller can
    // see it.
    static qel::FormRegistry registry = [] {
        qel::FormRegistry r;
        r.add(qel::findmission::kMainForm, &qel::createFormOf<FindForm>);
        r.add(qel::findmission::kStartPopUp, &qel::createFormOf<FindPageForm>);
        r.add(qel::findmission::kResultPopUp, &qel::createFormOf<FindFinishForm>);
        return r;
    }();
    return registry;
}

void FindScene::firstInitUI() {
    initSceneFramework(this, false);
    cc::UIManager* ui = cc::UIManager::getInstance();
    // The names must be registered before runWithFormByName asks for one of them.
    formRegistry().registerWith(ui);
    ui->runWithFormByName(qel::findmission::kMainForm, 0);
}

void FindScene::startCreateView(const std::string& folder, const std::vector<std::string>& pictures,
                                const std::vector<std::string>& targets, bool finished, const std::string& pictureKey,
                                const std::vector<std::string>& missionTexts, const std::string& hours,
                                bool skipIntro) {
    // Stored before the UI starts, so the form finds this entry's hours in the settings from its
    // creation on.
    engine::UserDefault::getInstance()->setStringForKey(qel::findmission::kCompleteTimeKey, hours);
    firstInitUI();
    auto* form = cc::UIManager::getInstance()->getFormByName<FindForm*>(qel::findmission::kMainForm, 0);
    if (form) form->formCreateView(folder, pictures, targets, finished, pictureKey, missionTexts, skipIntro);
}

bool FindScene::openMission(const FindSceneEntry& entry) {
    FindScene* scene = createScene();
    if (!scene) return false;
    engine::Director::getInstance()->replaceScene(scene);
    scene->startCreateView(entry.folder, entry.pictures, entry.targets, entry.finished, entry.pictureKey,
                           entry.texts, entry.hours, entry.skipIntro);
    return true;
}
