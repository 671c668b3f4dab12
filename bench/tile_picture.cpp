// The tile picture scene with pictures of 100 x 100 and 500 x 500 cells (generated, 24 colours):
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
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/EglContext.h"
#include "engine/render/Renderer.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIScreen.h"
#include "shell/GameDataManager.h"
#include "tile/GameMainScene.h"

namespace {

constexpr int kColours = 24;
constexpr int kSurfaceWidth = 360, kSurfaceHeight = 640;

size_t residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

double peakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A picture of side x side cells: bands of 24 colours with a few holes, so every colour has
// thousands of tiles on the large picture and some places are empty.
std::string pictureText(int side) {
    std::string text = "line " + std::to_string(side) + " " + std::to_string(side) + "\n";
    text.reserve(size_t(side) * side * 4);
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            const int colour = (r * 7 + c * 3) / 11 % kColours + 1;
            text += ((r * 31 + c * 17) % 97 == 0) ? "0" : std::to_string(colour);
            text += ' ';
        }
        text += '\n';
    }
    text += "line " + std::to_string(kColours) + "\n";
    char line[32];
    for (int k = 1; k <= kColours; ++k) {
        std::snprintf(line, sizeof line, "#%02X%02X%02XFF %d\n", (k * 53) % 256, (k * 97) % 256, (k * 151) % 256, k);
        text += line;
    }
    return text;
}

struct Environment {
    std::unique_ptr<engine::EglContext> context;
    std::string dir;
    std::string pictures[2];  // 100, 500

    Environment() {
        context = engine::EglContext::create(kSurfaceWidth, kSurfaceHeight);
        if (!context) return;
        char pattern[] = "/tmp/tile_bench_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) return;
        dir = std::string(made) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir);
        files->setAssetsPath(BENCH_ASSETS_DIR);
        files->setSearchPaths({BENCH_BUILD_ASSETS_DIR, BENCH_ASSETS_DIR});
        cc::UIScreen::setNotchQuery([] { return false; });
        engine::UserDefault::getInstance()->reload();
        qel::GameDataManager::getInstance()->reload();
        const int sides[2] = {100, 500};
        for (int i = 0; i < 2; ++i) {
            pictures[i] = dir + "picture" + std::to_string(sides[i]) + ".txt";
            files->writeStringToFile(pictureText(sides[i]), pictures[i]);
        }
        engine::Director* director = engine::Director::getInstance();
        engine::GLView* view = engine::GLView::create("tile-bench");
        view->setSurface(context.get());
        view->setFrameSize(720, 1280);
        view->setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        director->setOpenGLView(view);
    }
    // Run before the program's statics go: the scenes' destructors reach the game's singletons.
    void shutDown() {
        engine::Director::getInstance()->end();
        if (!dir.empty()) engine::FileUtils::getInstance()->removeDirectory(dir);
        dir.clear();
    }
    const std::string& picture(int side) const { return pictures[side == 100 ? 0 : 1]; }
};

Environment& environment() {
    static Environment e;
    return e;
}

void frame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

// Replaces the running scene with an empty one and lets the old one go.
void releaseScenes() {
    engine::Director::getInstance()->replaceScene(GameMainScene::createScene());
    frame();
    frame();
}

// A running scene with the picture open at the home view the host leaves it in, whole on the
// screen, with its numbers shown (as when zoomed in): all four layers draw every tile.
GameMainScene* openRunning(int side) {
    GameMainScene* scene = GameMainScene::createScene();
    engine::Director::getInstance()->replaceScene(scene);
    scene->initTileMap(environment().picture(side), "bench" + std::to_string(side), false);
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
    if (!e.context) {
        state.SkipWithError("no EGL context");
        return;
    }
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
        const size_t before = residentBytes();
        GameMainScene* scene = GameMainScene::createScene();
        engine::Director::getInstance()->replaceScene(scene);
        state.ResumeTiming();
        opened = scene->initTileMap(e.picture(side), "bench", false) && opened;
        state.PauseTiming();
        frame();
        added = std::max(added, double(residentBytes()) - double(before));
        releaseScenes();
        state.ResumeTiming();
    }
    if (!opened) state.SkipWithError("the picture did not open");
    state.counters["rss_added_mb"] = added / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = peakResidentMb();
}
BENCHMARK(BM_OpenPicture)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPicture)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameQueue(benchmark::State& state) {
    Environment& e = environment();
    if (!e.context) {
        state.SkipWithError("no EGL context");
        return;
    }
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
        for (engine::SpriteBatchNode* layer : {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(),
                                               scene->colouredLayer.get()})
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
    if (!e.context) {
        state.SkipWithError("no EGL context");
        return;
    }
    openRunning(int(state.range(0)));
    frame();
    for (auto _ : state) frame();
    state.counters["draw_calls"] = engine::Director::getInstance()->getRenderer()->lastFrameStats().drawCalls;
    releaseScenes();
}
BENCHMARK(BM_SteadyFrame)->Arg(100)->Arg(500)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ColouringStep(benchmark::State& state) {
    Environment& e = environment();
    if (!e.context) {
        state.SkipWithError("no EGL context");
        return;
    }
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
        for (engine::SpriteBatchNode* layer : {scene->baseLayer.get(), scene->numberLayer.get(), scene->highlightLayer.get(),
                                               scene->colouredLayer.get()})
            layer->updateBuffer();
        ++next;
    }
    state.counters["tiles_coloured"] = coloured;
    releaseScenes();
}
BENCHMARK(BM_ColouringStep)->Arg(100)->Arg(500)->Iterations(8000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    environment().shutDown();
    benchmark::Shutdown();
    return 0;
}
