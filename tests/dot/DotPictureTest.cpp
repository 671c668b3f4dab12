// The dot picture's model and files through the scene the host opens: ids from the counter, the
// picture file's layout, reopening, drawing and erasing, damaged and hostile files, the hint and
// the paper texture; real files in a temporary writable directory and real GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DotTestSupport.h"
#include "dot/DotForm.h"
#include "dot/DotPictureFile.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/Settings.h"
#include "qelCore/ui/UIManager.h"
#include "shell/SceneGlobals.h"
#include "tile/TexManager.h"

using dottest::DotTest;
using dottest::int32Bytes;
using dottest::pictureBytes;
using qel::GameDotScene;

namespace {

size_t dotsIn(const GameDotScene* scene) { return scene->dotLayer ? scene->dotLayer->getSpriteCount() : 0; }

TEST_F(DotTest, NewPicturesTakeIdsFromTheCounterAndSaveTheFileLayout) {
    uint32_t first = 0, second = 0;
    GameDotScene* a = open(0, 20, &first);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(first, 1u);
    GameDotScene* b = open(0, 20, &second);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(stored("____"), int32Bytes(3));
    EXPECT_EQ(dotScene_, b);

    // An empty 20 x 20 picture: 4 + 2 x 400 + 8 bytes, every cell -1, no history.
    b->save();
    const std::string bytes = stored("2.bin");
    ASSERT_EQ(bytes.size(), 812u);
    EXPECT_EQ(bytes, pictureBytes(20, std::vector<int16_t>(400, -1), {}));
    // The replaced scene saved its picture when it left.
    EXPECT_EQ(stored("1.bin").size(), 812u);
}

TEST_F(DotTest, ACounterThatWasLostNeverHandsOutAStoredPicture) {
    store("1.bin", pictureBytes(2, {0, -1, -1, -1}, {0}));
    store("2.bin", pictureBytes(2, {-1, -1, -1, -1}, {}));
    struct Case {
        const char* name;
        std::string counter;  // "" : no counter file
        uint32_t id;
    };
    const Case cases[] = {
        // Each case's picture is stored by the time the next one opens.
        {"missing counter", "", 3},
        {"short counter", std::string("\x02\x00", 2), 4},
        {"counter at a stored id", int32Bytes(2), 5},
        {"non-positive counter", int32Bytes(-7), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.counter.empty()) {
            std::remove((folder + "____").c_str());
        } else {
            store("____", c.counter);
        }
        uint32_t id = 0;
        ASSERT_NE(open(0, 4, &id), nullptr);
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(stored("____"), int32Bytes(int32_t(c.id + 1)));
        dotScene_->save();
    }
    // The stored pictures kept their dots.
    EXPECT_EQ(stored("1.bin"), pictureBytes(2, {0, -1, -1, -1}, {0}));
}

TEST_F(DotTest, DrawingErasingAndDrawingAgainLeavesOneHistoryEntryAtTheEnd) {
    GameDotScene* scene = open(0, 5);
    ASSERT_NE(scene, nullptr);
    scene->clickTile_(0, 0, 3, true);
    scene->clickTile_(2, 4, 7, true);
    scene->clickTile_(2, 4, 9, true);  // a dot is never recoloured
    EXPECT_EQ(scene->cells[14], 7);
    scene->eraser = true;
    scene->clickTile_(0, 0, 3, true);
    scene->clickTile_(1, 1, 3, true);  // no dot there: nothing
    scene->eraser = false;
    scene->clickTile_(0, 0, 11, true);
    EXPECT_EQ(scene->history, (std::vector<int16_t>{14, 0}));
    EXPECT_EQ(scene->cells[0], 11);
    EXPECT_EQ(dotsIn(scene), 2u);
    // Outside the grid and colours outside the palette change nothing.
    for (auto [r, c, colour] : {std::array<int, 3>{-1, 0, 1}, {0, 5, 1}, {5, 0, 1}, {3, 3, 24}, {3, 3, -1}}) {
        scene->clickTile_(r, c, colour, true);
    }
    EXPECT_EQ(scene->history.size(), 2u);
    EXPECT_EQ(dotsIn(scene), 2u);

    scene->save();
    std::vector<int16_t> cells(25, -1);
    cells[0] = 11;
    cells[14] = 7;
    EXPECT_EQ(stored("1.bin"), pictureBytes(5, cells, {14, 0}));
}

TEST_F(DotTest, ReopeningKeepsTheStoredSideAndDotsWithTheirHistory) {
    GameDotScene* scene = open(0, 6);
    ASSERT_NE(scene, nullptr);
    scene->clickTile_(5, 5, 23, true);
    scene->clickTile_(0, 1, 14, false);  // drawn without a history entry
    scene->eraser = true;
    uint32_t id = 0;
    GameDotScene* again = open(1, 40, &id);  // another grid size: the file's side wins
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(id, 1u);
    EXPECT_EQ(again->side, 6);
    EXPECT_EQ(again->history, (std::vector<int16_t>{35}));
    EXPECT_EQ(again->cells[35], 23);
    EXPECT_EQ(again->cells[1], 14);
    EXPECT_EQ(dotsIn(again), 2u);
    EXPECT_FALSE(again->eraser);
    EXPECT_EQ(stored("____"), int32Bytes(2));  // reopening takes no new id

    // A picture id whose file is missing opens empty at the requested size under that id.
    GameDotScene* missing = open(77, 12, &id);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(id, 77u);
    EXPECT_EQ(missing->side, 12);
    EXPECT_TRUE(missing->history.empty());
}

TEST_F(DotTest, GridSizesAreClampedToTheModelsLimits) {
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {181, 181}, {182, 181}, {100000, 181}};
    for (auto [requested, side] : cases) {
        SCOPED_TRACE(requested);
        GameDotScene* scene = open(0, requested);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->side, side);
        EXPECT_EQ(scene->cells.size(), size_t(side) * size_t(side));
        EXPECT_GT(scene->minScale, 0.0f);
        EXPECT_LE(scene->minScale, 18.0f / float(side));
    }
}

TEST_F(DotTest, TruncatedAndHostileFilesOpenEmptyAndStayUntilThePlayerDraws) {
    std::vector<int16_t> three(9, -1);
    three[4] = 2;
    const std::string good = pictureBytes(3, three, {4});
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty file", ""},
        {"side cut short", good.substr(0, 3)},
        {"cells cut short", good.substr(0, 4 + 2 * 5)},
        {"no history count", good.substr(0, 4 + 18 + 4)},
        {"history cut short", good.substr(0, good.size() - 1)},
        {"side 0", pictureBytes(0, {}, {})},
        {"negative side", pictureBytes(-4, {}, {})},
        {"side 182", int32Bytes(182) + std::string(2 * 182 * 182 + 8, '\xff')},
        {"huge side", int32Bytes(0x7fffffff)},
        {"cell above the palette", pictureBytes(3, {-1, -1, -1, -1, 24, -1, -1, -1, -1}, {})},
        {"cell below -1", pictureBytes(3, {-1, -1, -2, -1, -1, -1, -1, -1, -1}, {})},
        {"history longer than the grid", pictureBytes(1, {0}, {0, 0})},
        {"history count of 2^64 - 1", int32Bytes(3) + good.substr(4, 18) + std::string(8, '\xff')},
        {"history outside the grid", pictureBytes(3, three, {9})},
        {"negative history entry", pictureBytes(3, three, {-1})},
        {"history on an empty cell", pictureBytes(3, three, {0})},
        {"cell listed twice", pictureBytes(3, {0, 1, -1, -1, -1, -1, -1, -1, -1}, {0, 0})},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const uint32_t id = uint32_t(100 + i);
        store(std::to_string(id) + ".bin", c.bytes);
        GameDotScene* scene = open(int(id), 7);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->pictureId, id);
        EXPECT_EQ(scene->side, 7);
        EXPECT_TRUE(scene->history.empty());
        EXPECT_EQ(std::count(scene->cells.begin(), scene->cells.end(), int16_t(-1)), 49);
        // Saving (the host, the next pause) keeps the damaged file for another version to read.
        scene->save();
        EXPECT_EQ(stored(std::to_string(id) + ".bin"), c.bytes);
    }
    // The first dot makes the picture the player's: from then on it is saved.
    GameDotScene* scene = dotScene_;
    scene->clickTile_(6, 6, 1, true);
    scene->save();
    std::vector<int16_t> cells(49, -1);
    cells[48] = 1;
    EXPECT_EQ(stored(std::to_string(100 + cases.size() - 1) + ".bin"), pictureBytes(7, cells, {48}));

    // A sound file with bytes after its history reads as it is.
    store("300.bin", good + "trailing");
    GameDotScene* trailing = open(300, 5);
    ASSERT_NE(trailing, nullptr);
    EXPECT_EQ(trailing->side, 3);
    EXPECT_EQ(trailing->history, (std::vector<int16_t>{4}));
}

TEST_F(DotTest, AFullPictureOfTheLargestSideRoundTrips) {
    const int n = GameDotScene::kMaxSide;
    std::vector<int16_t> cells(size_t(n) * n);
    std::vector<int16_t> history(size_t(n) * n);
    for (size_t k = 0; k < cells.size(); ++k) {
        cells[k] = int16_t(k % 24);
        history[k] = int16_t(cells.size() - 1 - k);  // the last cell index fits an int16
    }
    store("5.bin", pictureBytes(n, cells, history));
    GameDotScene* scene = open(5, 10);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->side, n);
    EXPECT_EQ(scene->history.size(), cells.size());
    EXPECT_EQ(dotsIn(scene), cells.size());
    scene->save();
    EXPECT_EQ(stored("5.bin"), pictureBytes(n, cells, history));
}

TEST_F(DotTest, TheSceneJoinsTheHudAndLeavesNoPointerBehindWhenItGoes) {
    GameDotScene* scene = open(0, 8);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    EXPECT_EQ(qel::TexManager::getInstance()->dotScene, scene);
    auto* hud = cc::UIManager::getInstance()->getFormByName<qel::DotForm*>("dot", 0);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->colours().size(), 24u);
    EXPECT_EQ(hud->colours()[14], engine::Color3B(0, 0, 0));
    ASSERT_NE(scene->holder->getParent(), nullptr);
    EXPECT_EQ(scene->holder->getParent()->getName(), "or13");
    EXPECT_EQ(scene->holder->getScale(), scene->minScale);
    EXPECT_EQ(scene->holder->getPosition(), engine::Vec2(0, 0));
    // The whole grid fits the 720-unit width with room to spare.
    EXPECT_FLOAT_EQ(scene->minScale, 720.0f / (128.0f * 8 + 1280));

    // Another scene replaces it; once the engine destroys it, neither holder points to it.
    engine::Scene* other = engine::Scene::create();
    engine::Director::getInstance()->replaceScene(other);
    dotScene_ = nullptr;
    step(2);
    EXPECT_EQ(qel::TexManager::getInstance()->dotScene, nullptr);
}

TEST_F(DotTest, TheHintCountsAsCompleteOnceShown) {
    GameDotScene* scene = open(0, 4);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(scene->isGuideComplete());
    scene->startGuide();
    EXPECT_TRUE(scene->isGuideComplete());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("__D__C__", false));
    cc::UIBase* hint = cc::UIManager::getInstance()->getPopUpForm("item");
    ASSERT_NE(hint, nullptr);
}

TEST_F(DotTest, SetTextureChangesTheDotsTextureObjectInPlace) {
    GameDotScene* scene = open(0, 4);
    ASSERT_NE(scene, nullptr);
    scene->clickTile_(1, 1, 0, true);
    engine::Texture2D* texture = scene->getTexture();
    ASSERT_NE(texture, nullptr);
    const unsigned name = texture->name();
    scene->setTexture("tex/wood_.png");
    EXPECT_EQ(scene->getTexture(), texture);
    EXPECT_EQ(texture->name(), name);
    // Not the texture cache's object: whatever else shows the dot texture keeps it.
    EXPECT_NE(engine::TextureCache::getInstance()->addImage("tex/dot_def_.png"), texture);
    scene->setTexture("no/such/texture.png");  // falls back to "tex/def_.png"
    scene->setTexture("../outside.png");
    EXPECT_EQ(scene->getTexture(), texture);
    EXPECT_EQ(dotsIn(scene), 1u);
}

}  // namespace
