// Touch handling of the tile picture: one all-at-once touch listener turns the fingers into a tap
// (colour one tile or fire an armed booster), a held press that paints every tile dragged over,
// a one-finger pan and a two-finger pinch.
#include "tile/GameMainScene.h"

// Installs the touch listener on a built grid (a scene without a grid never gets here). The
// gestures land here with their listener; until then the picture is coloured through clickTile.
void GameMainScene::interaction() {}
