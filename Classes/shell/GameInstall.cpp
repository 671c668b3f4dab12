#include "shell/GameInstall.h"

#include "dot/GameDotScene.h"
#include "find/FindScene.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "share/ShareForm.h"
#include "share/ShareMainForm.h"
#include "share/SharePopUps.h"
#include "shell/FindExternInterface.h"
#include "shell/FormRegistry.h"
#include "tile/GameMainScene.h"

namespace qel {

void installGameParts() {
    // Each part of the game that plugs into another folder's seam adds its one line here.
    GameMainScene::formRegistry().add("lb", &createFormOf<LBForm>);
    GameMainScene::formRegistry().add("lb_login", &createFormOf<LBLoginForm>);
    FindExternInterface::setFindSceneOpener(&FindScene::openMission);

    // The tile picture's share screen with its pop-ups, and how the share entry fills it.
    FormRegistry& tileForms = GameMainScene::formRegistry();
    tileForms.add("share", &createFormOf<ShareMainForm>);
    addSharePopUps(tileForms);
    GameMainScene::shareFormFiller = &ShareMainForm::fillPoppedUpForm;
    // The dot picture's share screen, which opens the same pop-ups.
    GameDotScene::formRegistry().add("share", &createFormOf<ShareForm>);
    addSharePopUps(GameDotScene::formRegistry());
}

}  // namespace qel
