/*
 * Sets up the ranking scene and takes the player from sign-in to the right form. createRankUI
 * starts the framework, registers the forms and runs signIn_, which opens the login form or
 * registers the player and lets the answer choose the form.
 */
#include "leaderboard/RankScene.h"

#include <new>

#include "engine/base/Ref.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "leaderboard/LeaderBoardData.h"
#include "leaderboard/SignIn.h"
#include "qelCore/scene/SceneBootstrap.h"
#include "qelCore/ui/UIManager.h"
#include "shell/SceneGlobals.h"

RankScene* RankScene::createScene() {
    RankScene* scene = new (std::nothrow) RankScene();
    return scene ? engine::autoreleaseIf(scene, scene->init()) : nullptr;
}

bool RankScene::init() {
    if (!engine::Scene::init()) return false;
    setName("RankScene");
    return true;
}

// The global is cleared only if it still points here, so a newer scene stored there is kept.
RankScene::~RankScene() { qel::clearIfPointsTo(rankScene, this); }

qel::FormRegistry& RankScene::formRegistry() {
    static qel::FormRegistry registry = [] {
        qel::FormRegistry r;
        r.add(qel::signin::kBoardForm, &qel::createFormOf<qel::LBForm>);
        r.add(qel::signin::kLoginForm, &qel::createFormOf<qel::LBLoginForm>);
        return r;
    }();
    return registry;
}

void RankScene::createRankUI() {
    initSceneFramework(this, false);
    // The forms must be registered before signIn_, which opens them by name.
    formRegistry().registerWith(cc::UIManager::getInstance());
    signIn_();
}

bool RankScene::showsUI_() const {
    const engine::Node* root = cc::UIManager::getInstance()->getUIRoot();
    return root && root->getParent() == this;
}

void RankScene::signIn_() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    if (!qel::signin::isSignedIn()) {
        ui->popUpFormByName(qel::signin::kLoginForm);
        return;
    }
    qel::Friends* people = qel::Friends::getInstance();
    // initMe goes first: when the player's id has changed it starts the friends map afresh, which
    // would drop friends read before it.
    people->initMe();
    people->init();
    const bool sent = qel::signin::registerPlayer(cc::guarded(cc::LifeGuard(token_), [this](bool registered) {
        // The guard covers a scene that has gone; this covers one that is alive but no longer
        // holds the UI root.
        if (!showsUI_()) return;
        cc::UIManager* manager = cc::UIManager::getInstance();
        if (registered) {
            manager->popUpFormByName(qel::signin::kBoardForm);
            return;
        }
        qel::signin::toast(qel::signin::kSceneRegisterToast);
        manager->popUpFormByName(qel::signin::kLoginForm);
    }));
    // False means the callback was not and will not be called, so the login form is opened here
    // instead.
    if (!sent) {
        qel::signin::toast(qel::signin::kNoIdToast);
        ui->popUpFormByName(qel::signin::kLoginForm);
    }
}
