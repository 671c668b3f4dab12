// Tutorial hooks of the tile picture: the host starts the tutorial, and the colouring and zoom
// steps report the gestures it waits for.
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"

// Starts the tutorial over this picture. Nothing to start until the tutorial's manager and its
// overlay form are built.
void GameMainScene::startGuide() {}

// A tile was coloured by the colouring step: the drag step of the tutorial counts it.
void GameMainScene::onGuideTileColoured_() {}

// The layers were scaled to v: the zoom step of the tutorial moves on once the picture is zoomed in.
void GameMainScene::onGuideZoom_(float) {}

// A right colour was tapped at the tutorial's tap step: the step counts it.
void GameMainScene::onGuideTapColoured_() {}

// The step the tutorial shows; 0 while none runs.
int GameMainScene::guideStep_() const { return qel::GameGuideManager::getInstance()->stepIndex; }

// Whether the tutorial was finished or skipped once.
bool GameMainScene::guideCompleted_() const { return qel::GameGuideManager::getInstance()->completed; }
