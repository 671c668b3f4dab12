#pragma once
// The ranking scene: the top-level scene of the host's ranking activity. It builds no picture and
// no main form; it starts the framework, registers the two leaderboard forms and signs the player
// in.
//
//     RankScene* scene = RankScene::createScene();
//     engine::Director::getInstance()->replaceScene(scene);
//     scene->createRankUI();   // the ranking activity's initTileMap does exactly this
//
// Sign-in: a player the host says is not signed in (or whose isLogin cannot be asked) gets the
// login form "lb_login". A signed-in player's record and friends are read from the host
// (qel::Friends); a record without an id gives the toast "login fails" and the login form;
// otherwise the player is registered with the leaderboard, and the leaderboard form "lb" pops up,
// or, when the registration fails, the toast "login fails error 3. try again later" and the login
// form. A registration answer that arrives once the scene no longer shows the UI does nothing.
//
// The scene's destruction clears the global rankScene when it still points to it. Engine thread.
#include "engine/core/Scene.h"
#include "qelCore/base/NullClass.h"
#include "shell/FormRegistry.h"

class RankScene : public engine::Scene {
public:
    // Allocates and initialises the scene; null on failure. Deferred-release.
    static RankScene* createScene();
    bool init() override;

    // The framework's start-up without the language texts, the form registry, then the sign-in.
    void createRankUI();

    // The forms this scene shows: "lb" (qel::LBForm) and "lb_login" (qel::LBLoginForm).
    static qel::FormRegistry& formRegistry();

protected:
    ~RankScene() override;

private:
    void signIn_();
    // Whether the framework's UI root is still this scene's.
    bool showsUI_() const;

    // Guards the registration's answer against a scene that has gone.
    cc::LifeToken token_ = std::make_shared<cc::NullClass>();
};
