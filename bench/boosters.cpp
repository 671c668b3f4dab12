// The boosters' ring-by-ring work, stepped to the end:
//
//   BM_WandFill    a wand fill over a 100 x 100 region of one colour (10,000 tiles), in a picture
//                  of 150 x 150 and of 500 x 500 cells (neither is finished by the fill, which
//                  would add the completion's save).
//   BM_BombSweep   a bomb sweep from the middle of a picture of 100 x 100 and of 500 x 500 cells
//                  (24 colours in bands): every place of the grid enters one ring.
//
// Both are armed through their HUD buttons first, as the player does.
//
// The ticks are called one after another (as the scene's actions would call them, one per 0.016 s
// or 0.032 s), so the time is the fill's own work: the colouring of each tile, its history record
// and counts, and the ring bookkeeping; no drawing. Ticks are timed in the thread's CPU time.
// Counters: rings (ticks), tiles coloured, and a straight-line fit of a tick's time over the
// ticks that walked a ring: time = ns_per_tick + ns_per_place x places in the ring; start_end_us
// is starting (which allocates the visited grid, one byte per place) plus the last tick (which
// reports the use). Goal: a ring costs time in proportion to the ring, not to the picture:
// ns_per_tick stays near zero and does not grow from the smaller picture to the 500 x 500 one,
// and the wand's fill over the same region costs about the same in both.
#include <benchmark/benchmark.h>

#include <string>

#include "shell/GameDataManager.h"
#include "support/BenchSupport.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

using bench::frame;

namespace {

constexpr int kRegion = 100;  // the wand's region: kRegion x kRegion tiles of colour 1

// side x side cells: the middle kRegion x kRegion are colour 1 (the wand's region), the rest
// colour 2, so the region is bounded by tiles of another colour.
std::string wandPicture(int side) {
    std::string text = "line " + std::to_string(side) + " " + std::to_string(side) + "\n";
    const int from = (side - kRegion) / 2, to = from + kRegion;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) text += (r >= from && r < to && c >= from && c < to) ? "1 " : "2 ";
        text += '\n';
    }
    return text + bench::paletteText();
}

bench::GameEnvironment& environment() {
    static bench::GameEnvironment e("booster_bench", 360, 640);
    return e;
}

GameMainScene* openRunning(const std::string& picture) {
    GameMainScene* scene = bench::runPicture(picture, "booster_bench");
    scene->readFormXML();
    frame();
    return scene;
}

// Arms a booster as the player does, through its HUD button (which also takes the colour
// selection away, so finishing the colour does not select and highlight the next one).
void armThroughHud(const char* button) {
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    cc::UIBase* control = hud ? hud->findChildByName("game", button) : nullptr;
    if (control && control->getTouchEndCallback()) control->getTouchEndCallback()(control);
}

// Opens every tile of one colour again, as before the booster, without touching its sprites.
void reopenColour(GameMainScene* scene, int colour) {
    for (int32_t place : scene->placesByColour[size_t(colour)]) {
        scene->doneFlags[size_t(place)] = 0;
        scene->appliedColours[size_t(place)] = 0;
    }
    scene->colouredCount = 0;
    scene->progress = 0;
    scene->completed = false;
    scene->doneCounts.clear();
    scene->colourComplete.clear();
    scene->history.clear();
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    data->colourDoneCounts.clear();
    data->wandCount = data->bombCount = 1000000;
}

// What running a fill or sweep to its end cost: the ticks that walked a ring and found more to
// do (their ring sizes and times, for a straight-line fit), and the last tick, which also reports
// (the game data's settings, the host).
struct Run {
    int ticks = 0;
    double n = 0, sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;  // x: places of the ring, y: seconds
    double endSeconds = 0;  // starting (the visited grid) plus the last tick, summed over runs

    void add(double places, double seconds) {
        n += 1;
        sumX += places;
        sumY += seconds;
        sumXX += places * places;
        sumXY += places * seconds;
    }
    // time = perTick + perPlace x places, least squares over the ticks.
    double perPlace() const {
        const double d = n * sumXX - sumX * sumX;
        return d != 0 ? (n * sumXY - sumX * sumY) / d : 0;
    }
    double perTick() const { return n > 0 ? (sumY - perPlace() * sumX) / n : 0; }
};

// Starts a fill or a sweep and runs its ticks to the end; false when it did not start.
template <class Start>
bool timedRun(GameMainScene* scene, bool wand, Start start, Run& run) {
    const double begin = bench::threadCpuSeconds();
    if (!start()) return false;
    run.endSeconds += bench::threadCpuSeconds() - begin;
    run.ticks = 0;
    while (scene->boosterRun) {
        const double ring = double(scene->boosterRingSize());
        const double from = bench::threadCpuSeconds();
        if (wand) scene->onWandTick();
        else scene->onBombTick();
        const double seconds = bench::threadCpuSeconds() - from;
        ++run.ticks;
        if (scene->boosterRun) run.add(ring, seconds);
        else run.endSeconds += seconds;
    }
    return true;
}

void report(benchmark::State& state, const Run& run, int tiles) {
    state.counters["rings"] = run.ticks;
    state.counters["tiles"] = tiles;
    state.counters["ns_per_place"] = run.perPlace() * 1e9;
    state.counters["ns_per_tick"] = run.perTick() * 1e9;
    state.counters["start_end_us"] = run.endSeconds * 1e6 / double(state.iterations());
}

void BM_WandFill(benchmark::State& state) {
    bench::GameEnvironment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    GameMainScene* scene = openRunning(e.write("wand" + std::to_string(side) + ".txt", wandPicture(side)));
    if (!scene->hasGrid()) {
        state.SkipWithError("the picture did not open");
        return;
    }
    const int middle = scene->gridRows() / 2;
    armThroughHud("or7");
    Run total;
    for (auto _ : state) {
        state.PauseTiming();
        reopenColour(scene, 1);
        state.ResumeTiming();
        if (!timedRun(scene, true, [&] { return scene->colour(1, middle, middle); }, total)) {
            state.SkipWithError("the fill did not start");
            break;
        }
    }
    report(state, total, scene->colouredCount);
    bench::releaseScenes();
}
BENCHMARK(BM_WandFill)->Arg(150)->Arg(500)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BombSweep(benchmark::State& state) {
    bench::GameEnvironment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    GameMainScene* scene = openRunning(e.write("bomb" + std::to_string(side) + ".txt", bench::bandedPicture(side, false)));
    if (!scene->hasGrid()) {
        state.SkipWithError("the picture did not open");
        return;
    }
    const int middle = scene->gridRows() / 2;
    const int colour = scene->tiles[size_t(scene->placeIndex(middle, middle))].colour;
    armThroughHud("or6");
    Run total;
    for (auto _ : state) {
        state.PauseTiming();
        reopenColour(scene, colour);
        state.ResumeTiming();
        if (!timedRun(scene, false, [&] { return scene->colour(middle, middle); }, total)) {
            state.SkipWithError("the sweep did not start");
            break;
        }
    }
    report(state, total, scene->colouredCount);
    state.counters["places"] = double(scene->gridRows()) * scene->gridColumns();
    bench::releaseScenes();
}
BENCHMARK(BM_BombSweep)->Arg(100)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
