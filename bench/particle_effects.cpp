// 10,000 live particles of one emitter, updated and drawn frame after frame: an editor effect's
// extended particle system (ParticleSystemQuadExtend, its values from time lines) beside the
// engine's standard particle system (engine::ParticleSystemQuad) keeping the same count, with the
// same texture, sizes, life, speeds and frame, in a 360 x 640 headless frame.
//
//   BM_StandardUpdate / BM_ExtendedUpdate   one frame step of the simulation alone (the quads
//                                           written), no drawing
//   BM_StandardFrame / BM_ExtendedFrame     a whole frame: the step, the system queued with the
//                                           renderer, the frame drawn and glFinish
//   BM_ExtendedOverStandard                 the two frames alternated; counters cpu_ratio and
//                                           wall_ratio (extended over standard; goal within 1.5),
//                                           extended_ms (goal inside the 16.7 ms of a frame),
//                                           draw_calls (goal 1), allocs_per_frame (operator new
//                                           calls in the extended frames; goal 0 once warm) and
//                                           live (the extended system's particles)
// Both systems run two seconds of frames before any measurement, so both are full and the
// renderer's buffers have grown.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/nodes/ParticleSystemQuad.h"
#include "engine/render/EglContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"
#include "support/BenchSupport.h"

using namespace engine;

namespace {

constexpr int kParticles = 10000;
constexpr int kWidth = 360, kHeight = 640;
constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kTexture = "particle.png";  // written to a temporary folder searched for files
constexpr const char* kPath = "bench\\layer\\sparks";

// The standard system's file, as a property list would give it.
ValueMap standardDictionary() {
    ValueMap d;
    d["maxParticles"] = Value(kParticles);
    d["particleLifespan"] = Value(1.0);
    d["particleLifespanVariance"] = Value(0.2);
    d["duration"] = Value(-1.0);
    d["angle"] = Value(90.0);
    d["angleVariance"] = Value(180.0);
    d["speed"] = Value(120.0);
    d["speedVariance"] = Value(40.0);
    d["gravityy"] = Value(-60.0);
    d["sourcePositionVariancex"] = Value(40.0);
    d["sourcePositionVariancey"] = Value(10.0);
    d["startParticleSize"] = Value(6.0);
    d["startParticleSizeVariance"] = Value(2.0);
    d["finishParticleSize"] = Value(2.0);
    d["rotationStart"] = Value(0.0);
    d["rotationEnd"] = Value(180.0);
    d["startColorRed"] = Value(1.0);
    d["startColorGreen"] = Value(0.8);
    d["startColorBlue"] = Value(0.3);
    d["startColorAlpha"] = Value(1.0);
    d["finishColorRed"] = Value(1.0);
    d["finishColorGreen"] = Value(0.2);
    d["finishColorAlpha"] = Value(0.0);
    d["blendFuncSource"] = Value(1);
    d["blendFuncDestination"] = Value(0x0303);
    d["textureFileName"] = Value(std::string(kTexture));
    return d;
}

// The same emitter as a parameter set of an editor effect.
void storeExtendedSet() {
    using Data = cc::ExtendParticleData;
    cc::ExtendParticleDataManager* effects = cc::ExtendParticleDataManager::getInstance();
    Data& set = effects->particleData[kPath];
    set = Data();
    set.name = "sparks";
    set.namePath = kPath;
    set.totalParticles = kParticles;
    set.duration = 2.0f;
    set.blendFunc = set.blendFuncCopy = BlendFunc::premultiplied();
    set.textureName = kTexture;
    auto value = [&](Data::TimeLineType type, float v) { set.timeLines[type].keys = {{0, v}, {100, v}}; };
    value(Data::MaxParticles, kParticles);
    value(Data::Life, 1.0f);
    value(Data::LifeVar, 0.2f);
    value(Data::Angle, 90);
    value(Data::AngleVar, 180);
    value(Data::Speed, 120);
    value(Data::SpeedVar, 40);
    value(Data::SpeedScale, 100);
    value(Data::GravityY, -60);
    value(Data::AreaWidth, 80);
    value(Data::AreaHeight, 20);
    value(Data::StartSize, 6);
    value(Data::StartSizeVar, 2);
    value(Data::EndSize, 2);
    set.timeLines[Data::SizeScale].keys = {{0, 100}, {50, 120}, {100, 100}};
    value(Data::StartSpin, 0);
    value(Data::EndSpin, 180);
    value(Data::StartRed, 255);
    value(Data::StartGreen, 204);
    value(Data::StartBlue, 76);
    value(Data::StartAlpha, 255);
    value(Data::EndRed, 255);
    value(Data::EndGreen, 51);
    value(Data::EndAlpha, 0);
}

struct Stage {
    std::unique_ptr<EglContext> context;
    Renderer renderer;
    RefPtr<ParticleSystemQuad> standard;
    RefPtr<ParticleSystemQuadExtend> extended;
    Mat4 projection = Mat4::orthographic(0, kWidth, 0, kHeight, -1024, 1024);

    Stage() {
        context = EglContext::create(kWidth, kHeight);
        if (!context) return;
        seedRandom(3);
        srand(3);
        // A soft round spark of 16 x 16 pixels.
        std::vector<uint8_t> pixels(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float dx = x - 7.5f, dy = y - 7.5f;
                const float a = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
                uint8_t* p = &pixels[size_t(y * 16 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = uint8_t(a * 255);
            }
        Image image;
        image.initWithRawData(pixels.data(), pixels.size(), 16, 16, Image::Format::RGBA8);
        // The standard system loads its texture file by name; the extended one finds the same
        // texture through the cache.
        char folder[] = "/tmp/particle_bench_XXXXXX";
        if (!mkdtemp(folder) || !image.saveToFile(std::string(folder) + "/" + kTexture)) return;
        FileUtils::getInstance()->addSearchPath(std::string(folder) + "/", true);

        standard = ParticleSystemQuad::create(standardDictionary());
        storeExtendedSet();
        extended = ParticleSystemQuadExtend::create();
        if (extended) {
            extended->setEmitterNamePath(kPath);
            extended->initWithExtendParticalDataNamePath(kPath);
        }
        std::filesystem::remove_all(folder);  // both systems hold the texture now
        if (!standard || !extended) return;
        standard->setPosition(Vec2(kWidth / 2, kHeight / 2));
        extended->setPosition(Vec2(kWidth / 2, kHeight / 2));
        for (int i = 0; i < 120; ++i) {
            frame(standard.get());
            frame(extended.get());
        }
    }

    bool usable(benchmark::State& state) const {
        if (standard && extended) return true;
        state.SkipWithError("no headless GL context or no particle system");
        return false;
    }

    // One frame of the node: its step, then queued, drawn and finished.
    void frame(Node* system) {
        system->update(kFrame);
        renderer.beginFrame(Color4F(0, 0, 0, 1), projection);
        system->visit(&renderer, Mat4(), 0);
        renderer.endFrame();
        glFinish();
    }
};

Stage& stage() {
    static Stage s;
    return s;
}

void BM_StandardUpdate(benchmark::State& state) {
    Stage& s = stage();
    if (!s.usable(state)) return;
    for (auto _ : state) s.standard->update(kFrame);
    state.counters["live"] = s.standard->getParticleCount();
}
BENCHMARK(BM_StandardUpdate)->Unit(benchmark::kMillisecond);

void BM_ExtendedUpdate(benchmark::State& state) {
    Stage& s = stage();
    if (!s.usable(state)) return;
    for (auto _ : state) s.extended->update(kFrame);
    state.counters["live"] = s.extended->getParticleCount();
}
BENCHMARK(BM_ExtendedUpdate)->Unit(benchmark::kMillisecond);

void BM_StandardFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.usable(state)) return;
    for (auto _ : state) s.frame(s.standard.get());
    state.counters["draw_calls"] = s.renderer.lastFrameStats().drawCalls;
}
BENCHMARK(BM_StandardFrame)->Unit(benchmark::kMillisecond);

void BM_ExtendedFrame(benchmark::State& state) {
    Stage& s = stage();
    if (!s.usable(state)) return;
    for (auto _ : state) s.frame(s.extended.get());
    state.counters["draw_calls"] = s.renderer.lastFrameStats().drawCalls;
}
BENCHMARK(BM_ExtendedFrame)->Unit(benchmark::kMillisecond);

void BM_ExtendedOverStandard(benchmark::State& state) {
    Stage& s = stage();
    if (!s.usable(state)) return;
    bench::SideBySide times;
    size_t allocated = 0;
    uint32_t drawCalls = 0;
    for (auto _ : state) {
        times.time(
            [&] {
                const size_t before = bench::allocationCount();
                s.frame(s.extended.get());
                allocated += bench::allocationCount() - before;
                drawCalls = std::max(drawCalls, s.renderer.lastFrameStats().drawCalls);
            },
            [&] { s.frame(s.standard.get()); });
    }
    times.report(state, "extended", "standard");
    const double n = double(state.iterations());
    state.counters["draw_calls"] = drawCalls;
    state.counters["allocs_per_frame"] = double(allocated) / n;
    state.counters["live"] = s.extended->getParticleCount();
    state.counters["standard_live"] = s.standard->getParticleCount();
}
BENCHMARK(BM_ExtendedOverStandard)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
