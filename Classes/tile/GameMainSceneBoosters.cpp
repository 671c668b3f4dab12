// Boosters of the tile picture: the wand fills the connected region of one number, the bomb
// sweeps the grid outward from the tapped place, gifts add boosters, and a hidden sequence of
// colour selections turns every tap into a short-reach bomb.
#include "tile/GameMainScene.h"

void GameMainScene::useWand(bool armed) { wandArmed = armed; }

void GameMainScene::useBoom(bool armed) { bombArmed = armed; }

// The wand fill and the bomb sweep from a tapped place. They run once the boosters' fill and sweep
// are built; until then an armed booster's tap colours nothing.
void GameMainScene::colour(int, int, int) {}
void GameMainScene::colour(int, int) {}

// Gifts from the host. The booster counts and their HUD buttons take them once the booster
// bookkeeping of the game data is built.
void GameMainScene::receiveGifts(int, int) {}

// Every colour selection is recorded for the hidden bomb mode.
void GameMainScene::noteColourSelection_(int) {}

// A report after a booster fill or sweep: one use of the armed booster (1 wand, else 2 bomb) goes
// to the game data, which lowers its count and refreshes the HUD.
void GameMainScene::reportBoosterUse_(bool) {}
