// The tile picture's load on the sprite batches: four layers of 250,000 sprites (a 500 x 500 grid).
//
//   BytesPerSprite     resident memory the four layers added (sprite data, GL vertex buffers,
//                      shared index buffer), per sprite; the goal is at most 160. Measured over a
//                      first frame with the layers off screen, because llvmpipe, the software GL
//                      here, also keeps binned triangles of every visible one in CPU memory;
//                      bytes_per_sprite_with_llvmpipe_bins is the same after a frame on screen
//   BuildBatch         making one 250,000-sprite batch: create it, add and place every sprite,
//                      and its first upload into the vertex buffer
//   VisitUnchanged     CPU time to queue the four layers when no sprite changed (no per-sprite work)
//   VisitOneChangedPerLayer   the same after changing one sprite per layer (a small upload each)
//   FrameUnchanged     a whole engine frame in which no sprite changed, including the GL drawing
//   PlainGLFrame       the same four vertex buffers drawn by a bare GL loop: the floor a frame
//                      without per-sprite work can reach
//   UnchangedFrameOverPlainGL   the two frames above alternated, their CPU and wall times
//                      compared; the goal is an engine frame within 1.3 times the bare loop's CPU
//                      time. llvmpipe's vertex and raster work dominates both, which is the point:
//                      whatever the engine adds on top of the GL calls shows in the ratio.
// Iteration counts are fixed: every iteration also draws the frame (outside the timed part for
// the visit benchmarks), which takes a software renderer far longer than the visit itself.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/nodes/SpriteBatchNode.h"
#include "engine/render/EglContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramState.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "support/BenchSupport.h"

using namespace engine;
using bench::residentBytes;
using bench::threadCpuSeconds;
using bench::wallSeconds;

namespace {

constexpr int kSide = 500;
constexpr int kLayers = 4;
constexpr int kWidth = 360, kHeight = 640;
constexpr size_t kQuadBytes = sizeof(SpriteBatchNode::Vertex) * 4;

struct TilePicture {
    std::unique_ptr<EglContext> context;
    Renderer renderer;
    Texture2D* texture = nullptr;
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
        texture = Texture2D::createWithImage(image);
        texture->retain();
        // Warm the driver up (program compile, first draw) before measuring.
        SpriteBatchNode* warm = SpriteBatchNode::createWithTexture(texture, 4);
        warm->addSprite();
        frame(warm);
        AutoreleasePool::instance().drain();

        size_t before = residentBytes();
        for (int l = 0; l < kLayers; ++l) {
            SpriteBatchNode* layer = buildLayer(texture, l == 3);
            layer->retain();
            layer->setPosition(Vec2(-1e6f, 100));  // off screen for the first frame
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
        // llvmpipe allocates and frees its bins, some hundreds of megabytes in 64 KB blocks, in
        // every frame. With glibc's default trimming, whether those pages go back to the system
        // (and fault in again in the next frame) depends on the heap's history, which made the same
        // frame cost up to twice as much by chance. Once the memory figure is taken, freed memory
        // stays with the process, so that the frame benchmarks compare like with like.
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }

    // One layer of the grid, fitted to the frame's width; the top layer starts hidden.
    static SpriteBatchNode* buildLayer(Texture2D* texture, bool hidden) {
        SpriteBatchNode* layer = SpriteBatchNode::createWithTexture(texture, size_t(kSide) * kSide);
        layer->setScale(float(kWidth) / (kSide * 128.0f));
        layer->setPosition(Vec2(0, 100));
        for (int row = 0; row < kSide; ++row)
            for (int col = 0; col < kSide; ++col) {
                BatchSprite* s = layer->addSprite();
                s->setPosition(Vec2(col * 128.0f + 64, (kSide - 1 - row) * 128.0f + 64));
                s->setScale(2.0f);
                s->setColor(Color3B(uint8_t(144 + (row + col) % 100), 150, 160));
                if (hidden) s->setVisible(false);
            }
        return layer;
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
    // The quads the layers uploaded in the last frame.
    size_t uploadedQuads() const {
        size_t quads = 0;
        for (SpriteBatchNode* layer : layers) quads += layer->lastUploadedQuads();
        return quads;
    }
    // A frame whose queueing alone is timed: the layers visited; then, outside the timed part,
    // the frame drawn. Returns the quads the layers uploaded.
    size_t queueFrame(benchmark::State& state) {
        renderer.beginFrame(Color4F(1, 1, 1, 1), projection);
        visitAll();
        state.PauseTiming();
        const size_t quads = uploadedQuads();
        renderer.endFrame();
        glFinishFrame();
        state.ResumeTiming();
        return quads;
    }

    // The bare loop: the layers' own vertex buffers, program and texture, one glDrawElements per
    // layer (per 16,384 quads without 32-bit indices, as the renderer does), the same clear,
    // matrices and blending, and glFinish.
    unsigned plainIndices = 0;
    bool plainWide = false;

    // The index buffer of the bare loop, made like the renderer's shared one.
    void ensurePlainIndices() {
        if (plainIndices != 0) return;
        plainWide = gl::supportsUintIndices();
        uint32_t quads = plainWide ? uint32_t(kSide * kSide) : 16384u;
        std::vector<uint32_t> wide;
        std::vector<uint16_t> narrow;
        for (uint32_t q = 0; q < quads; ++q) {
            const uint32_t b = q * 4, quad[6] = {b, b + 1, b + 2, b + 3, b + 2, b + 1};
            for (uint32_t i : quad) plainWide ? wide.push_back(i) : narrow.push_back(uint16_t(i));
        }
        glGenBuffers(1, &plainIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plainIndices);
        if (plainWide) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(wide.size() * 4), wide.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(narrow.size() * 2), narrow.data(), GL_STATIC_DRAW);
        }
    }

    void plainFrame() {
        GLProgram* program = layers[0]->getGLProgramState()->getProgram();
        ensurePlainIndices();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program->name());
        glUniform1i(program->uniformLocation(GLProgram::kUniformTexture), 0);
        glUniform4f(program->uniformLocation(GLProgram::kUniformTint), 1, 1, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture->name());
        glEnable(GL_BLEND);
        glBlendFunc(layers[0]->getBlendFunc().src, layers[0]->getBlendFunc().dst);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, plainIndices);
        glEnableVertexAttribArray(kAttribPosition);
        glEnableVertexAttribArray(kAttribColor);
        glEnableVertexAttribArray(kAttribTexCoord);
        const int mvpLocation = program->uniformLocation(GLProgram::kUniformMVPMatrix);
        const GLsizei stride = sizeof(SpriteBatchNode::Vertex);
        for (SpriteBatchNode* layer : layers) {
            Mat4 mvp = projection * layer->getNodeToParentTransform();
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.m);
            glBindBuffer(GL_ARRAY_BUFFER, layer->vertexBuffer());
            const uint32_t quads = uint32_t(layer->getSlotCount()), perDraw = plainWide ? quads : 16384u;
            for (uint32_t done = 0; done < quads; done += perDraw) {
                const char* base = reinterpret_cast<const char*>(size_t(done) * kQuadBytes);
                glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, base);
                glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + 8);
                glVertexAttribPointer(kAttribTexCoord, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, base + 12);
                GLsizei count = GLsizei(std::min(quads - done, perDraw)) * 6;
                glDrawElements(GL_TRIANGLES, count, plainWide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
            }
        }
        glFinish();
        // The engine's state cache starts every pass afresh, so the state left here is harmless.
    }
};

// The picture, made on first use; null (the benchmark marked skipped) without GL.
TilePicture* pictureFor(benchmark::State& state) {
    static TilePicture p;
    if (p.context) return &p;
    state.SkipWithError("no EGL context");
    return nullptr;
}

void BM_BytesPerSprite(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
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

// A new 250,000-sprite batch, built and uploaded; freeing it is left out of the timed part.
void BM_BuildBatch(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    size_t uploaded = 0;
    for (auto _ : state) {
        SpriteBatchNode* layer = TilePicture::buildLayer(p.texture, false);
        layer->updateBuffer();
        glFinish();
        state.PauseTiming();
        uploaded = layer->lastUploadedQuads();
        AutoreleasePool::instance().drain();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
    state.counters["quads_uploaded"] = double(uploaded);
}
BENCHMARK(BM_BuildBatch)->Unit(benchmark::kMillisecond)->Iterations(5);

// Queueing only; the queued frame is drawn outside the timed part.
void BM_VisitUnchanged(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    size_t uploaded = 0;
    for (auto _ : state) uploaded += p.queueFrame(state);
    state.counters["quads_uploaded"] = double(uploaded);
    state.counters["bytes_uploaded"] = double(uploaded * kQuadBytes);
    state.counters["draw_calls"] = p.renderer.lastFrameStats().drawCalls;
}
BENCHMARK(BM_VisitUnchanged)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_VisitOneChangedPerLayer(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    uint8_t shade = 0;
    size_t uploaded = 0, frames = 0;
    for (auto _ : state) {
        ++shade;
        for (BatchSprite* s : p.firstSprites) s->setColor(Color3B(shade, 0, 0));
        uploaded += p.queueFrame(state);
        ++frames;
    }
    double perFrame = frames ? double(uploaded) / double(frames) : 0;
    state.counters["quads_uploaded_per_frame"] = perFrame;
    state.counters["bytes_uploaded_per_frame"] = perFrame * double(kQuadBytes);
    state.counters["whole_buffers_bytes"] = double(kLayers) * double(p.layers[0]->vertexBufferBytes());
}
BENCHMARK(BM_VisitOneChangedPerLayer)->Unit(benchmark::kMicrosecond)->Iterations(50);

void BM_FrameUnchanged(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    for (auto _ : state) {
        p.frameAll();
        p.glFinishFrame();
    }
    state.counters["draw_calls"] = p.renderer.lastFrameStats().drawCalls;
    state.counters["vertices"] = double(p.renderer.lastFrameStats().vertices);
}
BENCHMARK(BM_FrameUnchanged)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_PlainGLFrame(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    for (auto _ : state) p.plainFrame();
}
BENCHMARK(BM_PlainGLFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Engine and bare frames taken in turns, so that drift in the machine's load touches both alike.
void BM_UnchangedFrameOverPlainGL(benchmark::State& state) {
    TilePicture* picture = pictureFor(state);
    if (!picture) return;
    TilePicture& p = *picture;
    double engineCpu = 0, plainCpu = 0, engineWall = 0, plainWall = 0;
    size_t uploaded = 0;
    for (auto _ : state) {
        double c0 = threadCpuSeconds(), w0 = wallSeconds();
        p.frameAll();
        p.glFinishFrame();
        double c1 = threadCpuSeconds(), w1 = wallSeconds();
        uploaded += p.uploadedQuads();
        double c2 = threadCpuSeconds(), w2 = wallSeconds();
        p.plainFrame();
        double c3 = threadCpuSeconds(), w3 = wallSeconds();
        engineCpu += c1 - c0;
        engineWall += w1 - w0;
        plainCpu += c3 - c2;
        plainWall += w3 - w2;
    }
    double n = double(state.iterations());
    state.counters["engine_cpu_ms"] = engineCpu / n * 1e3;
    state.counters["plain_gl_cpu_ms"] = plainCpu / n * 1e3;
    state.counters["cpu_ratio"] = plainCpu > 0 ? engineCpu / plainCpu : 0;
    state.counters["wall_ratio"] = plainWall > 0 ? engineWall / plainWall : 0;
    state.counters["quads_uploaded"] = double(uploaded);
}
BENCHMARK(BM_UnchangedFrameOverPlainGL)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
