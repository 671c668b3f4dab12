// The tile picture scene at phone scale: generated pictures of 100 x 100 to 1491 x 1491 cells (the
// largest the reader accepts), 24 colours, on a 720 x 1280 view, opened as the host opens them.
//
//   BM_OpenPath/N          the whole open path as the host activity's initTileMap native drives it
//                          (qel::openTilePicture: initTileMap, the view values, readFormXML) and
//                          the first frame drawn, with the picture shown before already gone.
//                          Counters: bytes_per_place, the resident memory the open picture holds
//                          once that frame is drawn per place of its grid (every layer, the
//                          picture model and llvmpipe's share); ns_per_place, the time per place.
//                          Goals: 500 x 500 within 150 ms, 1000 x 1000 within 600 ms, at most 300
//                          bytes a place.
//   BM_FrameOverBareGL/Z   an unchanged frame of the open 500 x 500 picture (a colour selected, its
//                          tiles highlighted, the HUD around it) at Z times the fit scale,
//                          alternated with a bare GL loop drawing the four layers in full (every
//                          tile in each, the same program, texture, transform, clear and
//                          glFinish): the cost of four whole layers, the floor of a frame that
//                          sends them all. Counters: wall_ratio and cpu_ratio (frame / bare loop),
//                          quads_to_gl (what the frame's layers sent), the frame's draw calls.
//                          Goals: within 0.5 x at the fit scale, 0.1 x at 4 x.
//   BM_SteadyFrameQueue    CPU time to queue an unchanged frame (no per-tile work: nothing uploaded).
//   BM_ColouringStep/N     one colouring step through clickTile, and the next frame's queueing of
//                          the picture's layers (they take in what changed); gl_bytes_per_step
//                          counts what then reaches GL (vertex quads, index entries, grid cells).
//                          Goal: the 500 x 500 step within 1.5 x the 100 x 100 step, a few bytes.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLSupport.h"
#include "engine/render/Renderer.h"
#include "support/BenchSupport.h"
#include "tile/GameMainScene.h"
#include "tile/TilePictureOpener.h"

using bench::frame;
using bench::releaseScenes;

namespace {

constexpr int kSides[] = {100, 500, 1000, 1491};

struct Environment : bench::GameEnvironment {
    std::map<int, std::string> pictures;

    Environment() : GameEnvironment("tile_bench", 720, 1280) {}
    // Bands of 24 colours with a few holes, so every colour has thousands of tiles on the large
    // pictures and some places are empty. Written on first use.
    const std::string& picture(int side) {
        std::string& path = pictures[side];
        if (path.empty()) path = write("picture" + std::to_string(side) + ".txt", bench::bandedPicture(side, true));
        return path;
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

// The picture opened through the host's path and its first frame drawn: at the fit scale, in
// the middle of the screen, with the HUD's selected colour highlighted.
GameMainScene* openAsTheHostDoes(int side, bool freshSave = true) {
    GameMainScene* scene = qel::openTilePicture(environment().picture(side), "bench" + std::to_string(side), freshSave,
                                                0, 0, 1, 360, 1280, 0.1f);
    frame();
    glFinish();
    return scene;
}

void BM_OpenPath(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    // One opening first, so that process-wide first-use costs (program builds, the font, the
    // framework's data) are not counted as the picture's.
    openAsTheHostDoes(side);
    releaseScenes();
    double added = 0;
    size_t places = 0;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);  // freed memory of the last picture goes back, so the difference is this one's
        const size_t before = bench::residentBytes();
        state.ResumeTiming();
        GameMainScene* scene = openAsTheHostDoes(side);
        state.PauseTiming();
        opened = scene && scene->hasGrid() && opened;
        if (scene) places = size_t(scene->gridRows()) * size_t(scene->gridColumns());
        added = std::max(added, double(bench::residentBytes()) - double(before));
        releaseScenes();
        state.ResumeTiming();
    }
    if (!opened) state.SkipWithError("the picture did not open");
    state.counters["bytes_per_place"] = places ? added / double(places) : 0;
    state.counters["rss_added_mb"] = added / (1024.0 * 1024.0);
    state.counters["ns_per_place"] = benchmark::Counter(double(places), benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
    state.counters["peak_rss_mb"] = bench::peakResidentMb();
}
BENCHMARK(BM_OpenPath)->Arg(100)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPath)->Arg(500)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPath)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPath)->Arg(1491)->Iterations(1)->Unit(benchmark::kMillisecond);

// The bare loop: every tile of the grid in each of four vertex buffers laid out as the batches'
// (the base layer's grey quads), drawn with the base layer's program, texture and transform, one
// glDrawElements a layer with 32-bit indices, after the same clear, finished with glFinish.
struct BareLoop {
    unsigned vertices = 0, indices = 0;
    uint32_t quads = 0;
    bool usable = false;

    explicit BareLoop(GameMainScene* scene) {
        if (!engine::gl::supportsUintIndices()) return;
        std::vector<engine::SpriteBatchNode::Vertex> data;
        for (const GameMainScene::TileData& tile : scene->tiles) {
            if (!tile.baseSprite) continue;
            const engine::Rect box = tile.baseSprite->getBoundingBox();
            const uint8_t g = tile.baseSprite->getColor().r;
            const engine::Color4B c(g, g, g, 255);
            data.push_back({box.minX(), box.maxY(), c, 0, 0});
            data.push_back({box.minX(), box.minY(), c, 0, 65535});
            data.push_back({box.maxX(), box.maxY(), c, 65535, 0});
            data.push_back({box.maxX(), box.minY(), c, 65535, 65535});
        }
        quads = uint32_t(data.size() / 4);
        std::vector<uint32_t> list(size_t(quads) * 6);
        for (uint32_t q = 0; q < quads; ++q) engine::writeQuadIndices(&list[size_t(q) * 6], q * 4);
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(data[0])), data.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.size() * 4), list.data(), GL_STATIC_DRAW);
        usable = quads > 0;
    }
    ~BareLoop() {
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
    }

    void draw(GameMainScene* scene) {
        engine::SpriteBatchNode* base = scene->baseLayer.get();
        engine::GLProgram* program = base->getGLProgramState()->getProgram();
        engine::Director* director = engine::Director::getInstance();
        const engine::Mat4 mvp = director->getProjection() * base->getNodeToWorldTransform();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(program->name());
        glUniformMatrix4fv(program->uniformLocation(engine::GLProgram::kUniformMVPMatrix), 1, GL_FALSE, mvp.m);
        glUniform1i(program->uniformLocation(engine::GLProgram::kUniformTexture), 0);
        glUniform4f(program->uniformLocation(engine::GLProgram::kUniformTint), 1, 1, 1, 1);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, base->getTexture()->name());
        glEnable(GL_BLEND);
        glBlendFunc(base->getBlendFunc().src, base->getBlendFunc().dst);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
        const GLsizei stride = sizeof(engine::SpriteBatchNode::Vertex);
        for (int a : {engine::kAttribPosition, engine::kAttribColor, engine::kAttribTexCoord}) glEnableVertexAttribArray(GLuint(a));
        glVertexAttribPointer(engine::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(engine::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(8));
        glVertexAttribPointer(engine::kAttribTexCoord, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride, reinterpret_cast<void*>(12));
        for (int layer = 0; layer < 4; ++layer) glDrawElements(GL_TRIANGLES, GLsizei(quads) * 6, GL_UNSIGNED_INT, nullptr);
        glFinish();
        // The engine's state cache starts every frame afresh, so the state left here is harmless.
    }
};

void zoomTo(GameMainScene* scene, float zoom) {
    const float scale = scene->fitScale * zoom;
    scene->baseLayer->setScale(scale);
    scene->scaleTileNodes_(scale);
}

void BM_FrameOverBareGL(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    GameMainScene* scene = openAsTheHostDoes(500);
    if (!scene || !scene->hasGrid()) return state.SkipWithError("the picture did not open");
    BareLoop bare(scene);
    if (!bare.usable) return state.SkipWithError("no 32-bit indices");
    zoomTo(scene, float(state.range(0)));
    frame();
    frame();
    bench::SideBySide times;
    for (auto _ : state) {
        times.time(
            [] {
                frame();
                glFinish();
            },
            [&] { bare.draw(scene); });
    }
    times.report(state, "frame", "bare");
    double quads = 0;
    for (engine::SpriteBatchNode* layer : layersOf(scene)) quads += layer->drawList().lastSelectedQuads();
    state.counters["quads_to_gl"] = quads;
    state.counters["bare_quads"] = 4.0 * bare.quads;
    state.counters["draw_calls"] = engine::Director::getInstance()->getRenderer()->lastFrameStats().drawCalls;
    releaseScenes();
}
BENCHMARK(BM_FrameOverBareGL)->Arg(1)->Arg(4)->Iterations(12)->Unit(benchmark::kMillisecond);

void BM_SteadyFrameQueue(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    GameMainScene* scene = openAsTheHostDoes(int(state.range(0)));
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
        renderer->endFrame();
        for (engine::SpriteBatchNode* layer : layersOf(scene))
            uploaded += layer->lastUploadedQuads() + layer->drawList().lastUploadedIndexBytes();
        e.context->swapBuffers();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = renderer->lastFrameStats().drawCalls;
    state.counters["uploaded"] = double(uploaded);
    releaseScenes();
}
BENCHMARK(BM_SteadyFrameQueue)->Arg(100)->Arg(500)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_ColouringStep(benchmark::State& state) {
    Environment& e = environment();
    if (!e.usable(state)) return;
    const int side = int(state.range(0));
    GameMainScene* scene = openAsTheHostDoes(side);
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
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    // The first step of a visit also reads and stores the drawing time; it is not a typical step.
    size_t next = 0;
    scene->selectedColour = steps[0].second;
    scene->clickTile(points[next++]);
    frame();
    int coloured = 0;
    size_t vertexBytes = 0, indexBytes = 0, cellBytes = 0;
    for (auto _ : state) {
        const auto& [place, colour] = steps[next % steps.size()];
        scene->selectedColour = colour;
        scene->selectedTint = scene->palette[size_t(colour)];
        coloured += scene->clickTile(points[next % steps.size()]) ? 1 : 0;
        // The next frame's queueing of the picture: each layer takes in what changed.
        renderer->beginFrame(director->getClearColor(), director->getProjection());
        scene->pictureHolder->visit(renderer, scene->pictureHolder->getParent()->getNodeToWorldTransform(), 0);
        state.PauseTiming();
        renderer->endFrame();  // the GL work, and the cells that changed sent
        for (engine::SpriteBatchNode* layer : layersOf(scene)) {
            vertexBytes += layer->lastUploadedQuads() * sizeof(engine::SpriteBatchNode::Vertex) * 4;
            indexBytes += layer->drawList().lastUploadedIndexBytes();
            cellBytes += layer->lastUploadedCellBytes();
        }
        state.ResumeTiming();
        ++next;
    }
    const double n = double(state.iterations());
    state.counters["tiles_coloured"] = coloured;
    state.counters["gl_bytes_per_step"] = double(vertexBytes + indexBytes + cellBytes) / n;
    state.counters["vertex_bytes"] = double(vertexBytes) / n;
    state.counters["index_bytes"] = double(indexBytes) / n;
    state.counters["cell_bytes"] = double(cellBytes) / n;
    releaseScenes();
}
BENCHMARK(BM_ColouringStep)->Arg(100)->Arg(500)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv, [] { environment().shutDown(); });
}
