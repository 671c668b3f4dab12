#pragma once
// Shared helpers of the effect data tests: the sample sources of tools/effectgen, effect files
// written from them in memory, a fresh manager per test, and a running scene whose actions are
// stepped by fixed frame deltas.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "EffectWriter.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "qelCore/component/editorData/ExtendParticleDataManager.h"
#include "support/RunningScene.h"
#include "support/TempDir.h"

namespace effecttest {

constexpr float kFrame = 1.0f / 60.0f;

// The sample groups, in the order effectgen writes them into samples.effect.
inline const std::vector<std::string>& sampleNames() {
    static const std::vector<std::string> names = {"fountain", "orbit", "burst", "zone", "flipbook",
                                                   "comet", "events", "path", "knobs"};
    return names;
}

// The JSON source of a sample (tools/effectgen/effects/<name>.json), parsed.
inline std::unique_ptr<rapidjson::Document> loadSource(const std::string& name) {
    auto doc = std::make_unique<rapidjson::Document>();
    const std::string text =
        testing_support::readFile(std::string(TEST_ASSETS_DIR) + "../tools/effectgen/effects/" + name + ".json");
    doc->Parse<rapidjson::kParseCommentsFlag>(text.c_str(), text.size());
    EXPECT_FALSE(text.empty() || doc->HasParseError()) << name;
    return doc;
}

inline std::unique_ptr<rapidjson::Document> parseJson(const std::string& text) {
    auto doc = std::make_unique<rapidjson::Document>();
    doc->Parse<rapidjson::kParseCommentsFlag>(text.c_str(), text.size());
    EXPECT_FALSE(doc->HasParseError()) << text;
    return doc;
}

// An effect file of the sources at a version (-1: the first source's).
inline std::vector<uint8_t> writeEffect(const std::vector<const rapidjson::Value*>& sources, int version = -1) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(effectgen::writeEffect(sources, version, bytes, error)) << error;
    return bytes;
}

inline std::vector<uint8_t> writeJson(const std::string& json, int version = -1) {
    auto doc = parseJson(json);
    return writeEffect({doc.get()}, version);
}

// A path of the build's assets (the sample files made by effectgen and imagegen).
inline std::string builtAsset(const std::string& name) { return std::string(TEST_BUILD_ASSETS_DIR) + name; }

inline std::vector<uint8_t> readBytes(const std::string& path) {
    const std::string text = testing_support::readFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A running scene, a node tree to run actions on, and the action manager stepped by hand; what
// the tests autorelease is drained after each.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { scene = testing_support::runningScene(); }
    void TearDown() override {
        actions()->removeAllActions();
        scene->removeAllChildren();
        engine::AutoreleasePool::instance().drain();
    }

    static engine::ActionManager* actions() { return engine::Director::getInstance()->getActionManager(); }
    static void step(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) actions()->update(dt);
    }

    engine::Scene* scene = nullptr;
};

}  // namespace effecttest
