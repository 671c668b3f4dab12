#pragma once
// Shared set-up of the dot picture tests, on the game set-up of support/GameTestSupport.h: real GL
// (the test program's headless context), a 720 x 1280 view, the application's assets, a fresh
// writable directory with the settings store reloaded from it, and a recording Java backend in
// place of the host. Pictures are opened the way the host opens them (host::initDotMap).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/platform/JavaBridge.h"
#include "support/TempDir.h"

namespace qel {
class GameDotScene;
}

namespace dottest {

struct DotTest : ::testing::Test {
    testing_support::TempDir dir;
    std::string writable;  // dir + "w/"
    std::string folder;    // writable + "dot/"
    std::shared_ptr<engine::RecordingJavaBackend> java;

    void SetUp() override;
    void TearDown() override;

    // Opens a picture through the host's initDotMap, then one frame step so the scene runs.
    qel::GameDotScene* open(int pictureId, int gridSize, uint32_t* usedId = nullptr);
    void step(int frames = 1);

    // The bytes of a stored file of the picture folder ("" when missing).
    std::string stored(const std::string& name) const;
    void store(const std::string& name, const std::string& bytes) const;

    // World position of a cell's centre, where it is drawn now.
    static engine::Vec2 worldOf(const qel::GameDotScene* scene, int row, int column);
    // Fingers through the dispatcher's host path, in frame pixels with a top-left origin as the
    // host's touch glue sends them; points given in design units (the design is the frame).
    static void down(int id, const engine::Vec2& at);
    static void downTwo(const engine::Vec2& a, const engine::Vec2& b);
    static void moveTo(int id, const engine::Vec2& at);
    static void moveTwo(const engine::Vec2& a, const engine::Vec2& b);
    static void up(int id, const engine::Vec2& at);
    static void upTwo(const engine::Vec2& a, const engine::Vec2& b);
};

// A picture file's bytes (little-endian) from its side, cells and history.
std::string pictureBytes(int32_t side, const std::vector<int16_t>& cells, const std::vector<int16_t>& history);
std::string int32Bytes(int32_t value);

}  // namespace dottest
