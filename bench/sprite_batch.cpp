// The tile picture's load on the sprite batches: four layers of 250,000 sprites (a 500 x 500 grid).
//
//   bytes_per_sprite   resident memory the four layers added (sprite data, GL vertex buffers,
//                      shared index buffer), per sprite; the goal is at most 160. Measured over a
//                      first frame with the layers off screen, because llvmpipe, the software GL
//                      here, also keeps binned triangles of every visible one in CPU memory:
//   bytes_per_sprite_with_llvmpipe_bins   the same after a frame with the layers on screen
//   visit_unchanged    CPU time to queue the four layers when no sprite changed (no per-sprite work)
//   visit_one_changed  the same after changing one sprite per layer (a small upload each)
//   frame_unchanged    a whole frame including the GL drawing (llvmpipe here: mostly raster time)
// Iteration counts are fixed: every iteration also draws the frame (outside the timed part for
// the visit benchmarks), which takes a software renderer far longer than the visit itself.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/EglContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kSide = 500;
constexpr int kLayers = 4;
constexpr int kWidth = 360, kHeight = 640;

size_t residentBytes() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    return size_t(resident) * size_t(sysconf(_SC_PAGESIZE));
}

struct TilePicture {
    std::unique_ptr<EglContext> context;
    Renderer renderer;
    std::vector<SpriteBatchNode*> layers;
    std::vector<BatchSprite*> firstSprites;
    Mat4 projection = Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024);
    double bytesPerSprite = 0;
    double bytesPerSpriteWithBins = 0;

    TilePicture() {
        context = EglContext::create(kWidth, kHeight);
        if (!context) return;
        std::vector<uint8_t> pixels(64 * 64 * 4, 200);
        Image image;
        image.initWithRawData(pixels.data(), pixels.size(), 64, 64, Image::Format::RGBA8);
        Texture2D* texture = Texture2D::createWithImage(image);
        texture->retain();
        // Warm the driver up (program compile, first draw) before measuring.
        SpriteBatchNode* warm = SpriteBatchNode::createWithTexture(texture, 4);
        warm->addSprite();
        frame(warm);
        AutoreleasePool::instance().drain();

        size_t before = residentBytes();
        float fit = float(kWidth) / (kSide * 128.0f);
        for (int l = 0; l < kLayers; ++l) {
            SpriteBatchNode* layer = SpriteBatchNode::createWithTexture(texture, size_t(kSide) * kSide);
            layer->retain();
            layer->setScale(fit);
            layer->setPosition(Vec2(-1e6f, 100));  // off screen for the first frame
            for (int row = 0; row < kSide; ++row)
                for (int col = 0; col < kSide; ++col) {
                    BatchSprite* s = layer->addSprite();
                    s->setPosition(Vec2(col * 128.0f + 64, (kSide - 1 - row) * 128.0f + 64));
                    s->setScale(2.0f);
                    s->setColor(Color3B(uint8_t(144 + (row + col) % 100), 150, 160));
                    if (l == 3) s->setVisible(false);
                }
            firstSprites.push_back(layer->getSpriteAt(0));
            layers.push_back(layer);
        }
        size_t built = residentBytes();
        frameAll();
        glFinishFrame();
        size_t uploaded = residentBytes();
        for (SpriteBatchNode* layer : layers) layer->setPosition(Vec2(0, 100));
        frameAll();
        glFinishFrame();
        size_t drawn = residentBytes();
        double sprites = double(kLayers) * kSide * kSide;
        bytesPerSprite = (double(uploaded) - double(before)) / sprites;
        bytesPerSpriteWithBins = (double(drawn) - double(before)) / sprites;
        std::fprintf(stderr, "bytes per sprite: sprite data %.1f, then GL buffers %.1f, then llvmpipe bins %.1f\n",
                     (double(built) - double(before)) / sprites, (double(uploaded) - double(built)) / sprites,
                     (double(drawn) - double(uploaded)) / sprites);
    }

    void frame(Node* node) {
        renderer.beginFrame(Color4F(1, 1, 1, 1), projection);
        node->visit(&renderer, Mat4(), 0);
        renderer.endFrame();
    }
    void visitAll() {
        for (SpriteBatchNode* layer : layers) layer->visit(&renderer, Mat4(), 0);
    }
    void frameAll() {
        renderer.beginFrame(Color4F(1, 1, 1, 1), projection);
        visitAll();
        renderer.endFrame();
    }
    void glFinishFrame() { context->swapBuffers(); }
};

TilePicture& picture() {
    static TilePicture p;
    return p;
}

void BM_BytesPerSprite(benchmark::State& state) {
    TilePicture& p = picture();
    if (!p.context) {
        state.SkipWithError("no EGL context");
        return;
    }
    // The measure is taken once, when the picture is built; the loop has nothing to time.
    for (auto _ : state) {
    }
    state.counters["bytes_per_sprite"] = p.bytesPerSprite;
    state.counters["bytes_per_sprite_with_llvmpipe_bins"] = p.bytesPerSpriteWithBins;
    state.counters["vbo_bytes_per_sprite"] =
        double(p.layers[0]->vertexBufferBytes()) / double(p.layers[0]->getSlotCount());
    if (p.bytesPerSprite > 160) state.SkipWithError("more than 160 resident bytes per batched sprite");
}
BENCHMARK(BM_BytesPerSprite)->Iterations(1);

// Queueing only; the queued frame is drawn outside the timed part.
void BM_VisitUnchanged(benchmark::State& state) {
    TilePicture& p = picture();
    if (!p.context) {
        state.SkipWithError("no EGL context");
        return;
    }
    size_t uploaded = 0;
    for (auto _ : state) {
        p.renderer.beginFrame(Color4F(1, 1, 1, 1), p.projection);
        p.visitAll();
        state.PauseTiming();
        for (SpriteBatchNode* layer : p.layers) uploaded += layer->lastUploadedQuads();
        p.renderer.endFrame();
        p.glFinishFrame();
        state.ResumeTiming();
    }
    state.counters["quads_uploaded"] = double(uploaded);
    state.counters["draw_calls"] = p.renderer.lastFrameStats().drawCalls;
}
BENCHMARK(BM_VisitUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_VisitOneChangedPerLayer(benchmark::State& state) {
    TilePicture& p = picture();
    if (!p.context) {
        state.SkipWithError("no EGL context");
        return;
    }
    uint8_t shade = 0;
    size_t uploaded = 0, frames = 0;
    for (auto _ : state) {
        ++shade;
        for (BatchSprite* s : p.firstSprites) s->setColor(Color3B(shade, 0, 0));
        p.renderer.beginFrame(Color4F(1, 1, 1, 1), p.projection);
        p.visitAll();
        state.PauseTiming();
        for (SpriteBatchNode* layer : p.layers) uploaded += layer->lastUploadedQuads();
        ++frames;
        p.renderer.endFrame();
        p.glFinishFrame();
        state.ResumeTiming();
    }
    state.counters["quads_uploaded_per_frame"] = frames ? double(uploaded) / double(frames) : 0;
}
BENCHMARK(BM_VisitOneChangedPerLayer)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_FrameUnchanged(benchmark::State& state) {
    TilePicture& p = picture();
    if (!p.context) {
        state.SkipWithError("no EGL context");
        return;
    }
    for (auto _ : state) {
        p.frameAll();
        p.glFinishFrame();
    }
    state.counters["draw_calls"] = p.renderer.lastFrameStats().drawCalls;
    state.counters["vertices"] = double(p.renderer.lastFrameStats().vertices);
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
