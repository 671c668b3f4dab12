#include "shell/GameInstall.h"

#include "leaderboard/LBForm.h"
#include "leaderboard/LBLoginForm.h"
#include "tile/GameMainScene.h"

namespace qel {

void installGameParts() {
    // Each part of the game that plugs into another folder's seam adds its one line here.
    GameMainScene::formRegistry().add("lb", &createFormOf<LBForm>);
    GameMainScene::formRegistry().add("lb_login", &createFormOf<LBLoginForm>);
}

}  // namespace qel
