#include "shell/GameInstall.h"

#include "find/FindScene.h"
#include "shell/FindExternInterface.h"

namespace qel {

void installGameParts() {
    // Each part of the game that plugs into another folder's seam adds its one line here.
    FindExternInterface::setFindSceneOpener(&FindScene::openMission);
}

}  // namespace qel
