/*
 * Runs the dot picture scene as the host would: SetUp starts a game in the test's own writable
 * directory, open() asks for a picture and steps one frame, and the touch helpers hand the
 * engine's dispatcher points turned from world to frame pixels. Picture files are built byte by
 * byte, so a test can write or compare exact contents in the dot folder.
 */
#include "DotTestSupport.h"

#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "shell/HostNatives.h"
#include "shell/SceneGlobals.h"
#include "support/GameTestSupport.h"
#include "tile/TexManager.h"

namespace dottest {
namespace {

engine::EventDispatcher* input() { return engine::Director::getInstance()->getEventDispatcher(); }
// The frame counts y down from the top and the world counts it up from the bottom, 1280 units
// apart: world (360, 1000) becomes (360, 280).
engine::Vec2 px(const engine::Vec2& world) { return engine::Vec2(world.x, 1280 - world.y); }

void putLE(std::string& out, uint64_t v, int bytes) {
    // Low byte first whatever the machine's own order: 0x0102 in 2 bytes gives 02 01.
    for (int i = 0; i < bytes; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}

}  // namespace

void DotTest::SetUp() {
    writable = dir.path() + "w/";
    folder = writable + "dot/";
    java = testing_support::startGame(writable, "dot-test");
    qel::TexManager::resetLockTable();
}

void DotTest::TearDown() { testing_support::stopGame(); }

qel::GameDotScene* DotTest::open(int pictureId, int gridSize, uint32_t* usedId) {
    const int id = qel::host::initDotMap(pictureId, gridSize);
    if (usedId) *usedId = uint32_t(id);
    qel::GameDotScene* scene = dotScene_;
    step();
    return scene;
}

void DotTest::step(int frames) { testing_support::stepFrames(frames); }

std::string DotTest::stored(const std::string& name) const {
    const std::string path = folder + name;
    // An empty file gives "" too, so a test cannot tell it from a missing one.
    return testing_support::fileExists(path) ? testing_support::readFile(path) : std::string();
}

void DotTest::store(const std::string& name, const std::string& bytes) const {
    testing_support::writeFile(folder + name, bytes);
}

engine::Vec2 DotTest::worldOf(const qel::GameDotScene* scene, int row, int column) {
    // The result follows the layer's current transform, so a point taken before a pan or zoom no
    // longer marks its cell.
    return scene->backgroundLayer->convertToWorldSpace(qel::GameDotScene::cellCentre(row, column));
}

void DotTest::down(int id, const engine::Vec2& at) { input()->handleTouchesBegin({id}, {px(at)}); }
void DotTest::downTwo(const engine::Vec2& a, const engine::Vec2& b) { input()->handleTouchesBegin({0, 1}, {px(a), px(b)}); }
void DotTest::moveTo(int id, const engine::Vec2& at) { input()->handleTouchesMove({id}, {px(at)}); }
void DotTest::moveTwo(const engine::Vec2& a, const engine::Vec2& b) { input()->handleTouchesMove({0, 1}, {px(a), px(b)}); }
void DotTest::up(int id, const engine::Vec2& at) { input()->handleTouchesEnd({id}, {px(at)}); }
void DotTest::upTwo(const engine::Vec2& a, const engine::Vec2& b) { input()->handleTouchesEnd({0, 1}, {px(a), px(b)}); }

std::string int32Bytes(int32_t value) {
    std::string out;
    putLE(out, uint32_t(value), 4);
    return out;
}

std::string pictureBytes(int32_t side, const std::vector<int16_t>& cells, const std::vector<int16_t>& history) {
    std::string out = int32Bytes(side);
    for (int16_t v : cells) putLE(out, uint16_t(v), 2);
    // The history's length takes 8 bytes although its entries take 2: one cell and one entry make
    // 4 + 2 + 8 + 2 = 16 bytes.
    putLE(out, history.size(), 8);
    for (int16_t k : history) putLE(out, uint16_t(k), 2);
    return out;
}

}  // namespace dottest
