#pragma once
// Shared helpers of the extended particle system's tests: parameter sets written in code into the
// process-wide effect data manager (cleared before every test), textures cached under plain
// names, a running scene, frame steps and a renderer drawing into the test program's headless GL
// context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "qelCore/component/editorData/ParticleSystemQuadExtend.h"
#include "support/GLTestSupport.h"
#include "support/RunningScene.h"

namespace systemtest {

using Data = cc::ExtendParticleData;
using Type = cc::ExtendParticleData::TimeLineType;

// Frame steps that add up exactly in binary floating point.
constexpr float kStep = 1.0f / 64.0f;
constexpr float kFrame = 1.0f / 60.0f;

inline cc::ExtendParticleDataManager* effects() { return cc::ExtendParticleDataManager::getInstance(); }

// A time line of the keys (percent, value).
inline void setLine(Data& set, Type type, std::initializer_list<std::pair<float, float>> keys) {
    Data::TimeLine& line = set.timeLines[type];
    line.keys.clear();
    for (const auto& k : keys) line.keys.push_back({k.first, k.second});
}
// The same value over the whole span.
inline void setValue(Data& set, Type type, float value) { setLine(set, type, {{0, value}, {100, value}}); }

// A parameter set stored under the name path: a plain white texture, premultiplied blending, the
// capacity, a life of `life` seconds, a size of 10 drawn at 100 %, speed scale 100 %.
inline Data& makeSet(const std::string& path, int capacity = 20, float life = 1.0f) {
    Data& set = effects()->particleData[path];
    set = Data();
    set.name = path.substr(path.find_last_of('\\') + 1);
    set.namePath = path;
    set.totalParticles = capacity;
    set.blendFunc = set.blendFuncCopy = engine::BlendFunc::premultiplied();
    set.textureName = "test/white.png";
    setValue(set, Data::Life, life);
    setValue(set, Data::StartSize, 10);
    setValue(set, Data::EndSize, -1);
    setValue(set, Data::SizeScale, 100);
    setValue(set, Data::SpeedScale, 100);
    return set;
}

// A texture of w x h pixels of one colour, cached under the name.
engine::Texture2D* cacheTexture(const std::string& name, int w, int h, engine::Color4B colour);

// A quad-rendered system bound to the set of the path (its emitter name path set first).
inline ParticleSystemQuadExtend* makeSystem(const std::string& path) {
    ParticleSystemQuadExtend* system = ParticleSystemQuadExtend::create();
    if (!system) return nullptr;
    system->setEmitterNamePath(path);
    system->initWithExtendParticalDataNamePath(path);
    return system;
}

// Updates of dt, called on the system directly (no scene needed).
inline void update(ParticleSystemExtend* system, int times, float dt = kStep) {
    for (int i = 0; i < times; ++i) system->update(dt);
}

// Director frame steps (scheduled updates, actions, the engine-thread queue).
inline void stepFrames(int frames, float dt = kStep) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(dt);
}

// Each test starts with an empty manager (no handlers, not in editor mode), seeded random
// numbers, the switches of the system at their defaults and a white texture; what it made goes
// with the running scene's children and the deferred releases.
class SystemTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Scene* scene = nullptr;
};

// Draws the node alone into a width x height frame cleared to black and reads it back.
struct Frame {
    std::vector<engine::Color4B> pixels;
    int width = 0, height = 0;
    uint32_t drawCalls = 0;
    engine::Color4B at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};
Frame drawFrame(engine::Node* node, int width = 64, int height = 64, bool shortIndices = false);

}  // namespace systemtest
