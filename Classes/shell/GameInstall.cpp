#include "shell/GameInstall.h"

namespace qel {

void installGameParts() {
    // Each part of the game that plugs into another folder's seam adds its one line here.
}

}  // namespace qel
