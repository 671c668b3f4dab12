// Timelapse frames and the capture of tile pictures whose history colours every tile once (500 x
// 500 and 1000 x 1000 cells, 24 colours), drawn headless into a square frame buffer of their own
// as the desktop host pulls them: 512 pixels a side as the desktop host's video, and 1024 for a
// host encoding a larger one. glFinish ends every iteration, so the GL work is counted. Each
// benchmark's arguments are the picture's side and the frame's.
//
//   BM_ClearTarget          the reference: binding the target and clearing it white.
//   BM_TimelapseFrame       one building frame: ceil(tiles / 100) records (the most a frame draws
//                           for this history) into the video's picture, then the frame. Goals:
//                           within 8 ms for the 1000 x 1000 picture, and no allocation per frame
//                           (allocs_per_frame counts operator new).
//   BM_TimelapseFadeFrame   a frame of the fade: the picture at half opacity.
//   BM_TimelapseStart       the video's first frame: the grey picture of every tile. Goal: within
//                           50 ms.
//   BM_Capture              GameMainScene::captureOld of the coloured picture (512 x 512 whatever
//                           the frame side): the picture drawn into a texture, read back and
//                           written as PNG. Goal: within 50 ms of engine-thread time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/BenchSupport.h"
#include "tile/GameMainScene.h"
#include "tile/TileVideo.h"

namespace {

struct Environment : bench::GameEnvironment {
    GameMainScene* scene = nullptr;
    int side = 0;  // of the open picture; 0 when none is open

    Environment() : GameEnvironment("timelapse_bench", 64, 64) {}

    // The side x side picture open, its every tile coloured once in the order of the grid (the
    // history of a finished picture); opened when another one is open.
    bool open(int pictureSide) {
        if (!context || dir.empty()) return false;
        if (side == pictureSide && scene) return true;
        if (scene) bench::releaseScenes();
        scene = nullptr;
        side = pictureSide;
        bool opened = false;
        GameMainScene* s = bench::runPicture(
            write("picture" + std::to_string(side) + ".txt", bench::bandedPicture(side, false)), "bench", &opened);
        if (!opened) return false;
        s->setTileMapPosition(0, 0, true);
        for (int r = 0; r < s->gridRows(); ++r) {
            for (int c = 0; c < s->gridColumns(); ++c) {
                const int colour = s->tiles[size_t(s->placeIndex(r, c))].colour;
                if (colour <= 0) continue;
                s->clickColour(colour, r, c);
                s->history.push_back({r, c, colour, false, false});
            }
        }
        bench::frame();
        scene = s;
        return true;
    }
    // The open picture of the benchmark's first argument and a target of its second, or false
    // with the benchmark skipped.
    std::unique_ptr<bench::VideoTarget> ready(benchmark::State& state) {
        if (!usable(state)) return nullptr;
        if (!open(int(state.range(0)))) {
            state.SkipWithError("the picture did not open");
            return nullptr;
        }
        GameMainScene* s = scene;
        auto target = std::make_unique<bench::VideoTarget>(int(state.range(1)), [s] { return s->videoFrame(); });
        if (!target->valid()) {
            state.SkipWithError("no frame buffer");
            return nullptr;
        }
        return target;
    }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_ClearTarget(benchmark::State& state) {
    auto target = environment().ready(state);
    if (target) bench::timeClearTarget(state, *target);
}

void BM_TimelapseFrame(benchmark::State& state) {
    Environment& e = environment();
    auto target = e.ready(state);
    if (!target) return;
    target->pull();  // the grey picture
    TileVideoState* video = e.scene->videoState;
    if (!video) return state.SkipWithError("no video");
    const int records = int(e.scene->history.size());
    // Built again and again over the same picture: every frame a building one.
    bench::timeVideoFrames(state, *target, [&] {
        if (video->nextRecord >= records) video->nextRecord = 0;
    });
    state.counters["records_per_frame"] = video->recordsPerFrame;
    target->endVideo();
}

void BM_TimelapseFadeFrame(benchmark::State& state) {
    Environment& e = environment();
    auto target = e.ready(state);
    if (!target) return;
    target->pull();
    TileVideoState* video = e.scene->videoState;
    if (!video) return state.SkipWithError("no video");
    const int records = int(e.scene->history.size());
    bench::timeVideoFrames(state, *target, [&] { video->nextRecord = records + 9; });  // the tenth fading frame
    target->endVideo();
}

void BM_TimelapseStart(benchmark::State& state) {
    Environment& e = environment();
    auto target = e.ready(state);
    if (!target) return;
    for (auto _ : state) {
        target->pull();  // a new video: the grey picture of every tile
        state.PauseTiming();
        delete e.scene->videoState;  // the next iteration starts afresh
        e.scene->videoState = nullptr;
        state.ResumeTiming();
    }
}

void BM_Capture(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    const std::string path = e.dir + "capture.png";
    bench::timeCaptures(state, [&] { return e.scene->captureOld(path, nullptr); });
}

// Registered picture by picture, so that each is opened once.
void registerBenchmarks() {
    struct Sizes {
        int picture, frame;
    };
    const Sizes sizes[] = {{500, 512}, {1000, 512}, {1000, 1024}};
    for (const Sizes& s : sizes) {
        auto add = [&](const char* name, void (*fn)(benchmark::State&)) {
            return benchmark::RegisterBenchmark(name, fn)
                ->Args({s.picture, s.frame})
                ->Unit(benchmark::kMillisecond);
        };
        add("BM_ClearTarget", BM_ClearTarget);
        add("BM_TimelapseFrame", BM_TimelapseFrame);
        add("BM_TimelapseFadeFrame", BM_TimelapseFadeFrame);
        add("BM_TimelapseStart", BM_TimelapseStart)->Iterations(5);
        if (s.frame == GameMainScene::kCaptureSide) add("BM_Capture", BM_Capture)->Iterations(10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerBenchmarks();
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
