// Boosters of the tile picture: the wand fills the connected region of one number, the bomb
// sweeps the grid outward from the tapped place, gifts add boosters, and a hidden sequence of
// colour selections turns every tap into a short-reach bomb.
//
// A fill or a sweep walks the grid one ring per tick: the ring is a list of place indices, the next
// ring is built from the neighbours of the current one, and a visited grid (one byte per place)
// lets each place enter a ring once. A tick therefore costs time in proportion to its ring, never
// to the picture; only the visited grid's allocation at the start is as large as the grid.
//
// The run owns its rings and visited grid and charges its own booster type when it ends, whatever
// the HUD arms in the meantime. While one runs (`boosterRunning`), no other fill or sweep starts.
#include <algorithm>
#include <iterator>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInstant.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"

struct BoosterRun {
    int item = 0;                 // GameMainScene::kWandItem or kBombItem
    int colour = 0;               // the number being filled
    int ringsLeft = 0;            // bomb: the ring counter, from the reach down
    std::vector<int32_t> ring;    // place indices of the current ring, in order
    std::vector<int32_t> next;    // the ring being built
    std::vector<uint8_t> visited; // 1: the place has entered a ring
    std::map<int, int> coloured;  // bomb: colour number -> tiles it coloured
};

void BoosterRunDeleter::operator()(BoosterRun* run) const { delete run; }

namespace {

void neighboursOf(int row, int column, int neighbours[8]) {
    // Above, below, left, right.
    neighbours[0] = row - 1;
    neighbours[1] = column;
    neighbours[2] = row + 1;
    neighbours[3] = column;
    neighbours[4] = row;
    neighbours[5] = column - 1;
    neighbours[6] = row;
    neighbours[7] = column + 1;
}

// A run of the booster from one place of colour k: that place is the first ring and the only one
// visited so far.
std::unique_ptr<BoosterRun, BoosterRunDeleter> newRun(int item, int colour, size_t start, size_t places) {
    std::unique_ptr<BoosterRun, BoosterRunDeleter> run(new BoosterRun);
    run->item = item;
    run->colour = colour;
    run->ring.push_back(int32_t(start));
    run->visited.assign(places, 0);
    run->visited[start] = 1;
    return run;
}

// Puts the neighbours (see neighboursOf) that lie in the grid and have not been visited into the
// run's next ring.
void queueNeighbours(const GameMainScene& scene, BoosterRun& run, const int neighbours[8]) {
    for (int i = 0; i < 8; i += 2) {
        const int r = neighbours[i], c = neighbours[i + 1];
        if (!scene.isInsideGrid(r, c)) continue;
        const size_t index = size_t(scene.placeIndex(r, c));
        if (run.visited[index]) continue;
        run.visited[index] = 1;
        run.next.push_back(int32_t(index));
    }
}

}  // namespace

void GameMainScene::useWand(bool armed) { wandArmed = armed; }

void GameMainScene::useBoom(bool armed) { bombArmed = armed; }

int GameMainScene::runningBooster() const { return boosterRun ? boosterRun->item : 0; }

size_t GameMainScene::boosterRingSize() const { return boosterRun ? boosterRun->ring.size() : 0; }

// ---- starting a fill or a sweep ------------------------------------------------------------------

bool GameMainScene::boosterActive_() {
    if (boosterRun) {
        const int tag = boosterRun->item == kWandItem ? kWandActionTag : kBombActionTag;
        if (getActionByTag(tag)) return true;
    }
    // A run whose action was stopped from outside (every action of the scene stopped at once)
    // leaves nothing behind that could block the next one.
    boosterRun.reset();
    boosterRunning = false;
    return false;
}

bool GameMainScene::colour(int k, int row, int column) {
    if (boosterActive_() || !hasGrid() || !isInsideGrid(row, column)) return false;
    const size_t start = size_t(placeIndex(row, column));
    // The fill colours tiles of the tapped tile's own number: a start that is done or of another
    // number would colour nothing and still cost a wand.
    if (k <= 0 || doneFlags[start] || tiles[start].colour != k) return false;

    auto* tick = engine::Sequence::create(engine::DelayTime::create(kWandTickSeconds),
                                          engine::CallFunc::create([this] { onWandTick(); }));
    engine::Action* fill = tick ? engine::RepeatForever::create(tick) : nullptr;
    return startBoosterRun_(newRun(kWandItem, k, start, doneFlags.size()), kWandActionTag, fill);
}

bool GameMainScene::colour(int row, int column) {
    if (boosterActive_() || !hasGrid() || !isInsideGrid(row, column)) return false;
    const size_t start = size_t(placeIndex(row, column));
    const int k = tiles[start].colour;
    if (k <= 0 || doneFlags[start]) return false;

    const int reach = unlimitedBombMode ? kHiddenBombReach : kBombReach;
    std::unique_ptr<BoosterRun, BoosterRunDeleter> run = newRun(kBombItem, k, start, doneFlags.size());
    run->ringsLeft = reach;
    auto* tick = engine::Sequence::create(engine::DelayTime::create(kBombTickSeconds),
                                          engine::CallFunc::create([this] { onBombTick(); }));
    engine::Action* sweep = tick ? engine::Repeat::create(tick, reach + 1) : nullptr;
    return startBoosterRun_(std::move(run), kBombActionTag, sweep);
}

// Replaces any action of the tag by `ticks` (null when it could not be made: nothing starts) and
// makes `run` the running fill or sweep.
bool GameMainScene::startBoosterRun_(std::unique_ptr<BoosterRun, BoosterRunDeleter> run, int tag,
                                     engine::Action* ticks) {
    stopActionByTag(tag);
    if (!ticks) return false;
    ticks->setTag(tag);
    boosterRun = std::move(run);
    boosterRunning = true;
    runAction(ticks);
    return true;
}

// ---- one place -----------------------------------------------------------------------------------

bool GameMainScene::color_(int k, int row, int column, int neighbours[8]) {
    neighboursOf(row, column, neighbours);
    if (!hasGrid() || !isInsideGrid(row, column)) return false;
    const size_t index = size_t(placeIndex(row, column));
    if (doneFlags[index] || tiles[index].colour != k) return false;
    clickColour(k, row, column);
    appendHistory_(row, column, k, false, false);
    computeColorCount(k);
    return true;
}

bool GameMainScene::color_(int k, int row, int column, std::map<int, int>& coloured, int neighbours[8]) {
    if (!color_(k, row, column, neighbours)) return false;
    ++coloured[k];
    return true;
}

// ---- the ticks -----------------------------------------------------------------------------------

void GameMainScene::onWandTick() {
    BoosterRun* run = boosterRun.get();
    if (!run || run->item != kWandItem || !hasGrid()) {
        stopActionByTag(kWandActionTag);
        return;
    }
    boosterRunning = true;
    const int k = run->colour;
    int neighbours[8];
    for (int32_t place : run->ring) {
        // The fill spreads only from the tiles it coloured.
        if (!color_(k, place / columns_, place % columns_, neighbours)) continue;
        queueNeighbours(*this, *run, neighbours);
    }
    run->ring.swap(run->next);
    run->next.clear();
    if (!run->ring.empty()) return;

    // The region is filled.
    boosterRunning = false;
    if (!replaying) {
        progress = static_cast<float>(colouredCount) / static_cast<float>(tileCount);
        judgeColorComplete(k);
    }
    // The report charges the run's own booster (see reportBoosterUse_), so the run lives until then.
    returnData(k, true);
    boosterRun.reset();
    stopActionByTag(kWandActionTag);
}

void GameMainScene::onBombTick() {
    BoosterRun* run = boosterRun.get();
    if (!run || run->item != kBombItem || !hasGrid()) {
        stopActionByTag(kBombActionTag);
        return;
    }
    const int k = run->colour;
    int neighbours[8];
    for (int32_t place : run->ring) {
        color_(k, place / columns_, place % columns_, run->coloured, neighbours);
        // The sweep spreads over everything, coloured or not, until the reach is used up.
        if (run->ringsLeft < 0) continue;
        queueNeighbours(*this, *run, neighbours);
    }
    run->ring.swap(run->next);
    run->next.clear();
    const bool reachLeft = run->ringsLeft > 0;
    --run->ringsLeft;
    if (reachLeft && !run->ring.empty()) return;

    // The sweep is over: one report per colour it coloured, then the bomb use.
    if (!replaying) progress = static_cast<float>(colouredCount) / static_cast<float>(tileCount);
    const std::map<int, int> coloured = run->coloured;
    for (const auto& entry : coloured) {
        if (!replaying) judgeColorComplete(entry.first);
        returnData(entry.first, false);
    }
    reportData_(0, true);
    boosterRun.reset();
    stopActionByTag(kBombActionTag);
    boosterRunning = false;
}

// A report after a booster fill or sweep: one use goes to the game data, which lowers its count
// and refreshes the HUD. The running fill or sweep names its own type; the HUD may have armed the
// other booster while it ran.
void GameMainScene::reportBoosterUse_(bool pictureComplete) {
    const int item = boosterRun ? boosterRun->item : (wandArmed ? kWandItem : kBombItem);
    qel::GameDataManager::getInstance()->onItemUsed(item, pictureComplete);
}

void GameMainScene::stopBoosters() {
    stopActionByTag(kWandActionTag);
    stopActionByTag(kBombActionTag);
    stopActionByTag(kSelectionWindowTag);
    boosterRun.reset();
    boosterRunning = false;
    recentSelections.clear();
    selectionWindowOpen = false;
}

// ---- gifts ---------------------------------------------------------------------------------------

void GameMainScene::receiveGifts(int wands, int bombs) {
    qel::GameDataManager::getInstance()->receiveGifts({{kBombItem, bombs}, {kWandItem, wands}}, true);
}

// ---- the hidden mode -----------------------------------------------------------------------------

// Every colour selection is recorded: five in a row within one window that match the hidden
// sequence turn every later tap into a short-reach bomb.
void GameMainScene::noteColourSelection_(int colour) {
    if (unlimitedBombMode) return;
    if (recentSelections.size() >= std::size(kHiddenBombSequence)) recentSelections.erase(recentSelections.begin());
    recentSelections.push_back(colour);
    // The window is open while its action runs (stopping every action of the scene ends it too).
    if (selectionWindowOpen && getActionByTag(kSelectionWindowTag)) return;
    auto* window = engine::Sequence::create(engine::DelayTime::create(kSelectionWindowSeconds),
                                            engine::CallFunc::create([this] { onSelectionWindowClosed(); }));
    if (!window) return;
    window->setTag(kSelectionWindowTag);
    selectionWindowOpen = true;
    runAction(window);
}

void GameMainScene::onSelectionWindowClosed() {
    selectionWindowOpen = false;
    if (recentSelections.size() == std::size(kHiddenBombSequence) &&
        std::equal(recentSelections.begin(), recentSelections.end(), std::begin(kHiddenBombSequence)))
        unlimitedBombMode = true;
    recentSelections.clear();
}
