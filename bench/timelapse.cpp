// Timelapse frames and the capture of a 500 x 500 tile picture (250,000 tiles, 24 colours) whose
// history colours every tile once, drawn headless into a 512 x 512 frame buffer of its own, as
// the desktop host pulls them. glFinish ends every iteration, so the GL work is counted.
//
//   BM_ClearTarget          the reference: binding the 512 x 512 target and clearing it white.
//   BM_TimelapseFrame       one building frame: 2,500 records (the most a frame draws for this
//                           history) into the video's picture, then the frame. Goal: well under
//                           the 16.7 ms of a 60 fps frame, and no allocation per frame
//                           (allocs_per_frame counts operator new; canvas_growths the canvas's
//                           vertex list growing).
//   BM_TimelapseFadeFrame   a frame of the fade: the picture as one quad at half opacity.
//   BM_TimelapseStart       the video's first frame: the grey picture of every tile.
//   BM_Capture              GameMainScene::captureOld of the coloured picture: the coloured
//                           layer drawn into a 512 x 512 texture, read back and written as PNG.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/BenchSupport.h"
#include "tile/GameMainScene.h"
#include "engine/direct/FrameBuffer.h"
#include "tile/TileVideo.h"

namespace {

constexpr int kSide = 500;

struct Environment : bench::GameEnvironment {
    std::unique_ptr<engine::direct::FrameBuffer> target;
    GameMainScene* scene = nullptr;

    Environment() : GameEnvironment("timelapse_bench", 64, 64) {
        if (!context || dir.empty()) return;
        bool opened = false;
        scene = bench::runPicture(write("picture.txt", bench::bandedPicture(kSide, false)), "bench", &opened);
        if (!opened) {
            scene = nullptr;
            return;
        }
        scene->setTileMapPosition(0, 0, true);
        // Every tile coloured once, in the order of the grid: the history of a finished picture.
        for (int r = 0; r < scene->gridRows(); ++r) {
            for (int c = 0; c < scene->gridColumns(); ++c) {
                const int colour = scene->tiles[size_t(scene->placeIndex(r, c))].colour;
                if (colour <= 0) continue;
                scene->clickColour(colour, r, c);
                scene->history.push_back({r, c, colour, false, false});
            }
        }
        bench::frame();
        target = std::make_unique<engine::direct::FrameBuffer>(GameMainScene::kCaptureSide, GameMainScene::kCaptureSide);
    }
    void shutDown() {
        target.reset();
        GameEnvironment::shutDown();
    }
    bool ready(benchmark::State& state) const {
        if (!usable(state)) return false;
        if (!scene) state.SkipWithError("the picture did not open");
        else if (!target || !target->valid()) state.SkipWithError("no 512 x 512 frame buffer");
        else return true;
        return false;
    }
    // One drawFrame call into the target, finished.
    bool pull() {
        target->bind();
        const bool done = scene->videoFrame();
        target->unbind();
        glFinish();
        return done;
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_ClearTarget(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    for (auto _ : state) {
        e.target->bind();
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        e.target->unbind();
        glFinish();
    }
}
BENCHMARK(BM_ClearTarget)->Unit(benchmark::kMillisecond);

void BM_TimelapseFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    e.pull();  // the grey picture
    TileVideoState* video = e.scene->videoState;
    if (!video) return state.SkipWithError("no video");
    const int records = int(e.scene->history.size());
    size_t frames = 0, allocated = 0;
    for (auto _ : state) {
        if (video->nextRecord >= records) {
            state.PauseTiming();
            video->nextRecord = 0;  // build again over the same picture: every frame a building one
            state.ResumeTiming();
        }
        const size_t before = bench::allocationCount();
        e.pull();
        allocated += bench::allocationCount() - before;
        ++frames;
    }
    state.counters["records_per_frame"] = video->recordsPerFrame;
    state.counters["allocs_per_frame"] = double(allocated) / double(frames ? frames : 1);
    while (!e.pull()) {
    }
}
BENCHMARK(BM_TimelapseFrame)->Unit(benchmark::kMillisecond);

void BM_TimelapseFadeFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    e.pull();
    TileVideoState* video = e.scene->videoState;
    if (!video) return state.SkipWithError("no video");
    const int records = int(e.scene->history.size());
    size_t frames = 0, allocated = 0;
    for (auto _ : state) {
        video->nextRecord = records + 9;  // the tenth fading frame, again and again
        const size_t before = bench::allocationCount();
        e.pull();
        allocated += bench::allocationCount() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocated) / double(frames ? frames : 1);
    while (!e.pull()) {
    }
}
BENCHMARK(BM_TimelapseFadeFrame)->Unit(benchmark::kMillisecond);

void BM_TimelapseStart(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    for (auto _ : state) {
        e.pull();  // a new video: the grey picture of all 250,000 tiles
        state.PauseTiming();
        delete e.scene->videoState;  // the next iteration starts afresh
        e.scene->videoState = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimelapseStart)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Capture(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    const std::string path = e.dir + "capture.png";
    bench::timeCaptures(state, [&] { return e.scene->captureOld(path, nullptr); });
}
BENCHMARK(BM_Capture)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
