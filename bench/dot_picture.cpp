// The largest dot picture, 181 x 181 cells every one holding a dot (32,761 dots, all 24 colours),
// opened as the host opens it and drawn headless into a 512 x 512 frame buffer of its own, as the
// desktop host pulls the timelapse. glFinish ends every iteration, so the GL work is counted.
//
//   BM_OpenFullPicture      qel::openDotPicture of the stored picture: the file read and checked,
//                           both layers' 32,761 sprites made, the HUD built.
//   BM_TimelapseFrame       one frame that adds dots: 1,311 (ceil(H / 25), the most a frame adds)
//                           into the video's dot picture, then the frame. Goal: well inside the
//                           16.7 ms of a 60 fps frame, and no allocation per frame.
//   BM_TimelapseFadeFrame   a frame of the fade: the grid and the dots as two quads.
//   BM_WholeGridFrame       the reference the pictures save: the white, the 32,761 grid squares
//                           and the 32,761 dot squares drawn from canvases every frame.
//   BM_TimelapseStart       the video's first frame: the grid drawn once into its picture.
//   BM_Capture              GameDotScene::screenShot: the dot layer drawn into a 512 x 512
//                           texture, read back and written as PNG. Goal: well inside 16.7 ms.
//   BM_CaptureDraw          its first half: the 32,761 dots drawn into the texture (GL work).
//   BM_CaptureWrite         its second half: the texture read back, encoded and written.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dot/DotPictureFile.h"
#include "dot/DotPictureOpener.h"
#include "dot/DotVideo.h"
#include "dot/GameDotScene.h"
#include "engine/direct/Canvas.h"
#include "engine/direct/FrameBuffer.h"
#include "engine/nodes/Capture.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/storage/FileUtils.h"
#include "shell/SceneGlobals.h"
#include "support/BenchSupport.h"

namespace {

constexpr int kSide = qel::GameDotScene::kMaxSide;
constexpr int kPictureId = 1;

struct Environment : bench::GameEnvironment {
    std::unique_ptr<bench::VideoTarget> target;
    qel::GameDotScene* scene = nullptr;

    Environment() : GameEnvironment("dot_bench", 64, 64) {
        if (!context || dir.empty()) return;
        // Every cell a dot, drawn row by row, colours along the diagonals.
        qel::dotfile::DotPicture picture = qel::dotfile::emptyPicture(kSide);
        for (int k = 0; k < kSide * kSide; ++k) {
            picture.cells[size_t(k)] = int16_t((k / kSide + k % kSide) % 24);
            picture.history.push_back(int16_t(k));
        }
        engine::FileUtils::getInstance()->createDirectory(dir + "dot/");
        if (!qel::dotfile::writePicture(qel::dotfile::picturePath(dir + "dot/", kPictureId), picture)) return;
        open();
        target = std::make_unique<bench::VideoTarget>(qel::GameDotScene::kCaptureSide, [this] {
            return scene->videoFrame();
        });
    }
    void open() {
        qel::openDotPicture(kPictureId, kSide);
        scene = dotScene_;
        bench::frame();
        bench::frame();  // the scene replaced before goes
    }
    void shutDown() {
        target.reset();
        GameEnvironment::shutDown();
    }
    bool ready(benchmark::State& state) const {
        if (!usable(state)) return false;
        if (!scene || scene->side != kSide) state.SkipWithError("the picture did not open");
        else if (!target || !target->valid()) state.SkipWithError("no 512 x 512 frame buffer");
        else return true;
        return false;
    }
    bool pull() { return target->pull(); }
};

Environment& environment() {
    static Environment e;
    return e;
}

void BM_OpenFullPicture(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    for (auto _ : state) {
        qel::openDotPicture(kPictureId, kSide);
        state.PauseTiming();
        e.scene = dotScene_;
        bench::frame();
        bench::frame();
        state.ResumeTiming();
    }
    state.counters["dots"] = double(e.scene->dotLayer->getSpriteCount());
}
BENCHMARK(BM_OpenFullPicture)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_TimelapseFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    e.pull();  // the grid
    qel::DotVideoState* video = e.scene->video.get();
    if (!video) return state.SkipWithError("no video");
    const int entries = int(e.scene->history.size());
    const int capacity = video->dotCanvas->triangleCapacity;
    // Two frames first, so that the GL driver has compiled what it draws with (its compiler's
    // allocations are not the game's).
    e.pull();
    e.pull();
    bench::timeVideoFrames(state, *e.target, [&] {
        if (video->frameIndex >= entries) video->frameIndex = 0;  // add the same dots again
    });
    state.counters["dots_per_frame"] = video->entriesPerFrame;
    state.counters["canvas_growths"] = video->dotCanvas->triangleCapacity != capacity ? 1 : 0;
    e.target->endVideo();
}
BENCHMARK(BM_TimelapseFrame)->Unit(benchmark::kMillisecond);

void BM_TimelapseFadeFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    e.pull();
    qel::DotVideoState* video = e.scene->video.get();
    if (!video) return state.SkipWithError("no video");
    const int entries = int(e.scene->history.size());
    bench::timeVideoFrames(state, *e.target, [&] { video->frameIndex = entries + 9; });  // the tenth fading frame
    e.target->endVideo();
}
BENCHMARK(BM_TimelapseFadeFrame)->Unit(benchmark::kMillisecond);

void BM_WholeGridFrame(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    auto canvas = engine::direct::Canvas::create(2);
    if (!canvas) return state.SkipWithError("no canvas");
    const float cell = qel::GameDotScene::kCellPitch, extent = cell * float(kSide);
    canvas->scale = float(qel::GameDotScene::kCaptureSide) / extent;
    canvas->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(extent, extent), engine::Color4F(1, 1, 1, 1));
    for (int pass = 0; pass < 2; ++pass) {
        for (int k = 0; k < kSide * kSide; ++k) {
            const engine::Vec2 corner(cell * float(k % kSide), cell * float(k / kSide));
            canvas->drawSolidRect(corner, corner + engine::Vec2(cell, cell),
                                  pass == 0 ? engine::Color4F(0, 0, 0, 1) : engine::Color4F(0.8f, 0.2f, 0.2f, 1));
        }
    }
    const engine::Mat4 projection = engine::direct::frameProjection(float(qel::GameDotScene::kCaptureSide));
    for (auto _ : state) {
        e.target->buffer->bind();
        engine::direct::clearFrame(engine::Color4F(1, 1, 1, 1));
        engine::Mat4 m = projection;
        canvas->draw(m, 0);
        e.target->buffer->unbind();
        glFinish();
    }
    state.counters["squares"] = double(canvas->triangleCount / 6);
}
BENCHMARK(BM_WholeGridFrame)->Unit(benchmark::kMillisecond);

void BM_TimelapseStart(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    for (auto _ : state) {
        e.pull();  // a new video: the grid drawn into its picture
        state.PauseTiming();
        e.scene->video.reset();  // the next iteration starts afresh
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TimelapseStart)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Capture(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    const std::string path = e.dir + "capture.png";
    bench::timeCaptures(state, [&] { return e.scene->screenShot(path, nullptr); });
}
BENCHMARK(BM_Capture)->Iterations(10)->Unit(benchmark::kMillisecond);

// The capture's two halves: drawing the dots into the texture (GL work), and reading the texture
// back, encoding and writing the PNG (the game's and libpng's CPU work).
void drawCapture(engine::RenderTexture* target, engine::SpriteBatchNode* layer) {
    layer->setScale(float(qel::GameDotScene::kCaptureSide) / (qel::GameDotScene::kCellPitch * float(kSide)));
    target->beginWithClear(1, 1, 1, 1);
    target->visitNode(layer);
    target->end();
    layer->setScale(1);
    glFinish();
}

void BM_CaptureDraw(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    engine::RefPtr<engine::RenderTexture> target(engine::createCaptureTarget(qel::GameDotScene::kCaptureSide));
    if (!target) return state.SkipWithError("no capture target");
    for (auto _ : state) drawCapture(target.get(), e.scene->dotLayer.get());
}
BENCHMARK(BM_CaptureDraw)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_CaptureWrite(benchmark::State& state) {
    Environment& e = environment();
    if (!e.ready(state)) return;
    engine::RefPtr<engine::RenderTexture> target(engine::createCaptureTarget(qel::GameDotScene::kCaptureSide));
    if (!target) return state.SkipWithError("no capture target");
    drawCapture(target.get(), e.scene->dotLayer.get());
    const std::string path = e.dir + "capture_write.png";
    bool written = true;
    for (auto _ : state) written = target->saveToFile(path, true) && written;
    state.counters["png_bytes"] = double(engine::FileUtils::getInstance()->getFileSize(path));
    bench::frame();
    if (!written) state.SkipWithError("the capture was not written");
}
BENCHMARK(BM_CaptureWrite)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
