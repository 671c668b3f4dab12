// The tile picture scene with pictures of 100 x 100 and 500 x 500 cells (generated, 24 colours),
// and the opening of the largest picture the reader takes, 1491 x 1491:
//
//   BM_OpenPicture        GameMainScene::initTileMap on a fresh scene: reading the file, the
//                         palette, the number atlas, the grid and the four layers. Counters: the
//                         resident memory the open picture holds (rss_added_mb, after its first
//                         frame) and the process's peak so far (peak_rss_mb).
//   BM_SteadyFrameQueue   CPU time to queue a frame of the running scene in which nothing changed
//                         (no per-tile work: quads_uploaded is 0); draw_calls counts the whole
//                         frame (the grid is four of them). The numbers are shown, so all four
//                         layers draw every tile.
//   BM_SteadyFrame        the same frame including its GL drawing (llvmpipe here: raster time).
//   BM_ColouringStep      one colouring step through clickTile and the upload of what it changed
//                         into the layers' vertex buffers. Goal: the 500 x 500 step costs at most
//                         1.5 times the 100 x 100 step (compare the medians of the repetitions;
//                         single runs vary with the machine's load).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "support/BenchSupport.h"
#include "tile/GameMainScene.h"

using bench::frame;
using bench::releaseScenes;

namespace {

struct Environment : bench::GameEnvironment {
    static constexpr int kSides[3] = {100, 500, 1491};  // 1491: the largest picture the reader takes
    std::string pictures[3];

    Environment() : GameEnvironment("tile_bench", 360, 640) {
        if (!context || dir.empty()) return;
        // Bands of 24 colours with a few holes, so every colour has thousands of tiles on the
        // large picture and some places are empty.
        for (int i = 0; i < 3; ++i)
            pictures[i] = write("picture" + std::to_string(kSides[i]) + ".txt", bench::bandedPicture(kSides[i], true));
    }
    const std::string& picture(int side) const {
        for (int i = 0; i < 3; ++i)
            if (kSides[i] == side) return pictures[i];
        return pictures[0];
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

// The picture's four sprite batches.
std::array<engine::SpriteBatchNode*, 4> layersOf(GameMainScene* scene) {
    return {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(), scene->colouredLayer.get()};
}

// A running scene with the picture open at the home view the host leaves it in, whole on the
// screen, with its numbers shown (as when zoomed in): all four layers draw every tile.
GameMainScene* openRunning(int side) {
    GameMainScene* scene = bench::runPicture(environment().picture(side), "bench" + std::to_string(side));
    scene->setTileMapPosition(0, 0, true);
    if (scene->numberLayer) {
        scene->numberLayer->setVisible(true);
        scene->numberLayer->setOpacity(255);
    }
    frame();
    return scene;
}

void BM_OpenPicture(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    // One opening first, so that process-wide first-use costs (program builds, the font, the
    // framework's data) are not counted as the picture's.
    openRunning(side);
    releaseScenes();
    double added = 0;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);  // freed memory of the last picture goes back, so the difference is this one's
        const size_t before = bench::residentBytes();
        GameMainScene* scene = GameMainScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        state.ResumeTiming();
        opened = scene->initTileMap(e.picture(side), "bench", false) && opened;
        state.PauseTiming();
        frame();
        added = std::max(added, double(bench::residentBytes()) - double(before));
        releaseScenes();
        state.ResumeTiming();
    }
    if (!opened) state.SkipWithError("the picture did not open");
    state.counters["rss_added_mb"] = added / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = bench::peakResidentMb();
}
BENCHMARK(BM_OpenPicture)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicture)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicture)->Arg(1491)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameQueue(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    GameMainScene* scene = openRunning(int(state.range(0)));
    frame();
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    size_t uploaded = 0;
    for (auto _ : state) {
        // The frame's start is the driver's (llvmpipe frees the last frame's bins there).
        state.PauseTiming();
        renderer->beginFrame(director->getClearColor(), director->getProjection());
        state.ResumeTiming();
        scene->visit(renderer, engine::Mat4(), 0);
        state.PauseTiming();
        for (engine::SpriteBatchNode* layer : layersOf(scene))
            uploaded += layer->lastUploadedQuads();
        renderer->endFrame();
        e.context->swapBuffers();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    state.counters["quads_uploaded"] = double(uploaded);
    releaseScenes();
}
BENCHMARK(BM_SteadyFrameQueue)->Arg(100)->Arg(500)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_SteadyFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    openRunning(int(state.range(0)));
    frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = engine::Director::getInstance()->getRenderer()->lastFrameStats().drawCalls;
    releaseScenes();
}
BENCHMARK(BM_SteadyFrame)->Arg(100)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ColouringStep(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    GameMainScene* scene = openRunning(side);
    // The tiles to colour, spread over the picture and over the colours; the right colour is
    // selected for each (as the HUD would have it), so every step colours its tile.
    std::vector<std::pair<int, int>> steps;  // place, colour
    for (int place = 0; place < scene->gridRows() * scene->gridColumns(); ++place) {
        const int colour = scene->tiles[size_t(place)].colour;
        if (colour > 0) steps.push_back({place, colour});
    }
    std::vector<engine::Vec2> points;
    for (const auto& [place, colour] : steps) {
        const int r = place / scene->gridColumns(), c = place % scene->gridColumns();
        points.push_back(scene->baseLayer->convertToWorldSpace(scene->tilePosition(r, c)));
    }
    // The first step of a visit also reads and stores the drawing time; it is not a typical step.
    size_t next = 0;
    scene->selectedColour = steps[0].second;
    scene->clickTile(points[next++]);
    int coloured = 0;
    for (auto _ : state) {
        const auto& [place, colour] = steps[next % steps.size()];
        scene->selectedColour = colour;
        scene->selectedTint = scene->palette[size_t(colour)];
        coloured += scene->clickTile(points[next % steps.size()]) ? 1 : 0;
        for (engine::SpriteBatchNode* layer : layersOf(scene))
            layer->updateBuffer();
        ++next;
    }
    state.counters["tiles_coloured"] = coloured;
    releaseScenes();
}
BENCHMARK(BM_ColouringStep)->Arg(100)->Arg(500)->Iterations(8000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
