// The outline tracer and the room's touch test on the sample rooms' own images:
//
//   BM_TraceObject   trace a sofa-sized object image (420 x 240, epsilon 2, alpha threshold 0.05),
//                    as the room scene does for each "tex" and "selector" layer it builds
//   BM_TraceScreen   trace a whole-screen image (720 x 1280: the wall behind the room)
//   BM_TraceNoise    trace 256 x 256 pixels of noise without simplification (many small areas,
//                    holes and corner contacts: the tracer's worst case for its size)
//   BM_HitTest       the room's touch test (RoomItem::inPolygon) against the traced sofa, for a
//                    point inside it and one in a clear gap, where every triangle is tried
//
// Counters: triangles and vertices of the outline. Goal: building a variant (two traced layers)
// fits in a frame of 16.7 ms on this machine, and a touch test costs microseconds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/OutlineTracer.h"
#include "room/RoomItem.h"

namespace {

engine::Image imageOf(int w, int h, bool (*opaque)(int, int)) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!opaque(x, y)) continue;
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = 200, p[1] = 60, p[2] = 60, p[3] = 255;
        }
    }
    engine::Image image;
    image.initWithRawData(px.data(), px.size(), w, h, engine::Image::Format::RGBA8);
    return image;
}

bool inRoundRect(int x, int y, float x0, float y0, float x1, float y1, float r) {
    const float px = float(x) + 0.5f, py = float(y) + 0.5f;
    if (px < x0 || px >= x1 || py < y0 || py >= y1) return false;
    const float dx = std::fmax(std::fmax(x0 + r - px, px - (x1 - r)), 0.0f);
    const float dy = std::fmax(std::fmax(y0 + r - py, py - (y1 - r)), 0.0f);
    return dx * dx + dy * dy <= r * r;
}

// The sample sofa's shape: back, seat, arms, legs with clear gaps between them.
bool sofa(int x, int y) {
    return inRoundRect(x, y, 48, 12, 372, 130, 30) || inRoundRect(x, y, 20, 100, 400, 200, 24) ||
           inRoundRect(x, y, 10, 70, 78, 206, 26) || inRoundRect(x, y, 342, 70, 410, 206, 26) ||
           inRoundRect(x, y, 44, 200, 62, 230, 0) || inRoundRect(x, y, 358, 200, 376, 230, 0);
}

bool screen(int, int) { return true; }

bool noise(int x, int y) {
    unsigned h = unsigned(x) * 73856093u ^ unsigned(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 1023u) < 480u;
}

void trace(benchmark::State& state, const engine::Image& image, engine::OutlineTraceDef def) {
    engine::TracedOutline outline;
    for (auto _ : state) {
        outline = engine::traceOutline(image, def);
        benchmark::DoNotOptimize(outline.indices.data());
    }
    state.counters["triangles"] = double(outline.triangleCount());
    state.counters["vertices"] = double(outline.vertices.size());
}

void BM_TraceObject(benchmark::State& state) { trace(state, imageOf(420, 240, sofa), {2.0f, 0.05f}); }
void BM_TraceScreen(benchmark::State& state) { trace(state, imageOf(720, 1280, screen), {2.0f, 0.05f}); }
void BM_TraceNoise(benchmark::State& state) { trace(state, imageOf(256, 256, noise), {0.0f, 0.05f}); }

void BM_HitTest(benchmark::State& state) {
    const engine::TracedOutline outline = engine::traceOutline(imageOf(420, 240, sofa), {2.0f, 0.05f});
    // Sprite space, y up: the seat, and the clear gap between the legs.
    const engine::Vec2 point = state.range(0) ? engine::Vec2(150.3f, 240 - 150.7f) : engine::Vec2(210.3f, 240 - 220.6f);
    bool hit = false;
    for (auto _ : state) {
        hit = qel::RoomItem::inPolygon(point, outline);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit"] = hit ? 1 : 0;
    state.counters["triangles"] = double(outline.triangleCount());
}

}  // namespace

BENCHMARK(BM_TraceObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TraceNoise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
