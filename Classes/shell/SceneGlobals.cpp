/*
 * Defines the scene globals, which start null until a scene is opened.
 */
#include "shell/SceneGlobals.h"

GameMainScene* _gameMainScene = nullptr;
qel::GameDotScene* dotScene_ = nullptr;
RankScene* rankScene = nullptr;
