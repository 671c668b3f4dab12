// A timelapse frame of a 500 x 500 tile picture: 250,000 solid squares through one engine::direct::Canvas
// into a 512 x 512 frame buffer, against a frame that only clears. "Uploaded" draws lists that
// have not changed; "Dirty" re-uploads the whole triangle list first, as a frame that added
// squares does. glFinish makes each iteration include the GL work.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/render/EglContext.h"
#include "engine/direct/Canvas.h"

namespace {

constexpr int kCells = 500;
constexpr float kCell = 128;

engine::EglContext* context() {
    static std::unique_ptr<engine::EglContext> holder = engine::EglContext::create(512, 512);
    return holder.get();
}

engine::Mat4 frameProjection() {
    return engine::Mat4::orthographic(-256, 256, -256, 256, -1, 99) * engine::Mat4::translation(-256, -256, 0);
}

void fillPicture(engine::direct::Canvas& canvas) {
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c) {
            float x = c * kCell, y = r * kCell;
            float e = float((r * 7 + c * 13) % 256) / 255.0f;
            canvas.drawSolidRect(engine::Vec2(x, y), engine::Vec2(x + kCell, y + kCell),
                                 engine::Color4F(e, e, e, 1));
        }
}

std::unique_ptr<engine::direct::Canvas> pictureCanvas() {
    auto canvas = engine::direct::Canvas::create(2);
    canvas->scale = 512.0f / (kCells * kCell);
    fillPicture(*canvas);
    return canvas;
}

void clearFrame() {
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void BM_ClearOnly(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no EGL context");
    for (auto _ : state) {
        clearFrame();
        glFinish();
    }
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_CanvasFrame(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no EGL context");
    const bool dirty = state.range(0) != 0;
    auto canvas = pictureCanvas();
    for (auto _ : state) {
        if (dirty) canvas->trianglesDirty = true;
        clearFrame();
        engine::Mat4 m = frameProjection();
        canvas->draw(m, 0);
        glFinish();
    }
    state.counters["squares"] = double(canvas->triangleCount / 6);
}
BENCHMARK(BM_CanvasFrame)->ArgName("dirty")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Appending the 250,000 squares to a canvas that already has room for them (clear keeps it).
void BM_FillCanvas(benchmark::State& state) {
    if (!context()) return state.SkipWithError("no EGL context");
    auto canvas = pictureCanvas();
    for (auto _ : state) {
        canvas->clear();
        fillPicture(*canvas);
        benchmark::DoNotOptimize(canvas->triangles);
    }
}
BENCHMARK(BM_FillCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
