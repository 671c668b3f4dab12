/*
 * Shows the tile share screen as the main form of a scene of its own. Starting the view brings up
 * the UI framework, registers the scene's forms with the UI manager and opens the share form by
 * name; only then is that form looked up again and filled with the picture's data.
 */
#include "share/ShareScene.h"

#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareMainForm.h"
#include "share/ShareParts.h"
#include "share/SharePopUps.h"
#include "shell/FormRegistry.h"

ShareScene::~ShareScene() = default;

bool ShareScene::init() {
    if (!engine::Scene::init()) return false;
    setName("ShareScene");
    return true;
}

qel::FormRegistry& ShareScene::formRegistry() {
    // Built on the first call and kept until exit, so later scenes register the same entries.
    static qel::FormRegistry registry = [] {
        qel::FormRegistry r;
        r.add(qel::share::kShareForm, &qel::createFormOf<ShareMainForm>);
        qel::addSharePopUps(r);
        return r;
    }();
    return registry;
}

void ShareScene::firstInitUIInShareScene() {
    initSceneFramework(this, false);
    cc::UIManager* ui = cc::UIManager::getInstance();
    formRegistry().registerWith(ui);
    ui->runWithFormByName(qel::share::kShareForm, 0);
}

void ShareScene::startCreateViewInShareScene(int score, float drawTime, const std::string& picture,
                                             const std::string& saveName, const std::string&) {
    firstInitUIInShareScene();
    if (auto* form = cc::UIManager::getInstance()->getFormByName<ShareMainForm*>(qel::share::kShareForm, 0))
        form->firstCrateUI(picture, saveName, drawTime, score);
}
