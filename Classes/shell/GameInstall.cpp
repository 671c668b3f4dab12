#include "shell/GameInstall.h"

#include "find/FindScene.h"
#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "shell/FindExternInterface.h"
#include "tile/GameMainScene.h"

namespace qel {

void installGameParts() {
    // Each part of the game that plugs into another folder's seam adds its one line here.
    GameMainScene::formRegistry().add("lb", &createFormOf<LBForm>);
    GameMainScene::formRegistry().add("lb_login", &createFormOf<LBLoginForm>);
    FindExternInterface::setFindSceneOpener(&FindScene::openMission);
}

}  // namespace qel
