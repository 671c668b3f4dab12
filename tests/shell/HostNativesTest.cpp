// The host activity's natives as plain C++: which scene each one reaches, opening a tile picture,
// the engine's shut-down and the capture completion, over real GL, real files in a temporary
// writable directory and a recording Java backend in place of the host.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "NativesFixture.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/storage/Settings.h"
#include "dot/GameDotScene.h"
#include "shell/GameDataManager.h"
#include "shell/HostNatives.h"
#include "shell/PictureScene.h"
#include "shell/SceneGlobals.h"
#include "tile/GameGuideManager.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace host = qel::host;

namespace {

// A stand-in for a scene this build cannot create; only its address is used.
int rankStandIn = 0;
RankScene* fakeRankScene() { return reinterpret_cast<RankScene*>(&rankStandIn); }

class HostNatives : public nativestest::NativesTest {
protected:
    // Opens the picture as the host does and lets the scene take the stage.
    GameMainScene* open(const std::string& file, const std::string& saveName = "pic") {
        host::initTileMap(file, saveName, false, 100, 200, 3.0f, 360, 1280, 0.5f);
        GameMainScene* scene = _gameMainScene;
        step();
        return scene;
    }
};

// Every native but the two openers, with nothing held.
const std::vector<std::pair<const char*, std::function<void(const std::string&)>>>& actingNatives() {
    static const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> natives = {
        {"receiveGifts", [](const std::string&) { host::receiveGifts(3, 4); }},
        {"setVibrate", [](const std::string&) { host::setVibrate(true); }},
        {"setClickColor", [](const std::string&) { host::setClickColor(); }},
        {"capture", [](const std::string& path) { host::capture(path); }},
        {"saveToXML", [](const std::string&) { host::saveToXML(); }},
        {"readFormXML", [](const std::string&) { host::readFormXML(); }},
        {"clearScene", [](const std::string&) { host::clearScene(); }},
        {"startGuide", [](const std::string&) { host::startGuide(); }},
        {"drawFrame", [](const std::string&) { EXPECT_TRUE(host::drawFrame()); }},
    };
    return natives;
}

}  // namespace

TEST_F(HostNatives, WithNoPictureSceneEveryNativeDoesNothingAndDrawFrameAnswersTrue) {
    ASSERT_FALSE(qel::heldPictureScene());
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    for (const auto& [name, call] : actingNatives()) {
        SCOPED_TRACE(name);
        call(writable + "shot.png");
        step();
        EXPECT_EQ(running(), nullptr);
        EXPECT_EQ(_gameMainScene, nullptr);
        EXPECT_EQ(java->callCount(), 0u);
        EXPECT_EQ(data->wandCount, 5);
        EXPECT_EQ(data->bombCount, 5);
        EXPECT_FALSE(files->isFileExist(writable + "shot.png"));
    }
    // Nothing was written but the game data's key-value folder.
    EXPECT_EQ(files->listFiles(writable), std::vector<std::string>{"gkv/"});
    EXPECT_TRUE(files->listFiles(writable + "gkv/").empty());
}

TEST_F(HostNatives, BannerFlagAndTutorialAnswerFromGameDataWithoutAScene) {
    qel::GameDataManager* data = qel::GameDataManager::getInstance();
    ASSERT_TRUE(data->hasAd);
    host::setHasAd(false);
    EXPECT_FALSE(data->hasAd);
    host::setHasAd(true);
    EXPECT_TRUE(data->hasAd);

    // A new installation has not finished the tutorial; once it is remembered, the next start says so.
    EXPECT_FALSE(host::isGuideComplete());
    engine::UserDefault::getInstance()->setBoolForKey("_g_s_y_", true);
    EXPECT_FALSE(host::isGuideComplete());  // read once, at the manager's start
    qel::GameGuideManager::getInstance()->reload();
    EXPECT_TRUE(host::isGuideComplete());
    EXPECT_EQ(qel::GameGuideManager::getInstance()->stepIndex, 0);
}

TEST_F(HostNatives, InitTileMapHoldsTheSceneWhichRunsFromTheNextFrameAndSettlesTheView) {
    ASSERT_EQ(host::initDotMap(0, 8), 1);
    ASSERT_NE(dotScene_, nullptr);
    // The dot HUD told the host of its new picture; what follows is the tile picture's.
    java->clearCalls();
    host::initTileMap(picture, "pic", false, 100, 200, 3.0f, 360, 1280, 0.5f);
    GameMainScene* scene = _gameMainScene;
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(dotScene_, nullptr);
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getNextScene(), scene);
    step();
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(_gameMainScene, scene);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, scene);
    ASSERT_TRUE(scene->hasGrid());
    EXPECT_EQ(scene->tileCount, 5);
    // Restoring set the view: the layers stand at (0, 0), which is home; the host's floats left
    // nothing behind.
    EXPECT_EQ(scene->baseLayer->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scene->homePosition, engine::Vec2(0, 0));
    EXPECT_EQ(scene->panFactor, 1.2f);
    // Nothing was coloured, so the host has not been told any progress.
    EXPECT_TRUE(java->callsTo("getData").empty());
}

TEST_F(HostNatives, TileOnlyNativesReachTheHeldTileScene) {
    GameMainScene* scene = open(picture);
    ASSERT_TRUE(scene && scene->hasGrid());

    host::setVibrate(true);
    EXPECT_TRUE(scene->vibrationEnabled);
    host::setVibrate(false);
    EXPECT_FALSE(scene->vibrationEnabled);

    // readFormXML restores and brings the layers home to (0, 0).
    scene->setTileMapPosition(40, -30, true);
    host::readFormXML();
    EXPECT_EQ(scene->baseLayer->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(scene->homePosition, engine::Vec2(0, 0));

    // saveToXML writes the progress that readFormXML restores.
    const std::vector<int32_t>& reds = scene->placesByColour.at(1);
    ASSERT_EQ(reds.size(), 3u);
    auto tap = [scene](int32_t place) {
        const int row = place / scene->gridColumns(), column = place % scene->gridColumns();
        return scene->clickTile(scene->baseLayer->convertToWorldSpace(scene->tilePosition(row, column)));
    };
    scene->setClickColor(1);
    ASSERT_FALSE(files->isFileExist(writable + "pic.xml"));
    ASSERT_TRUE(tap(reds[0]));
    host::saveToXML();
    EXPECT_TRUE(files->isFileExist(writable + "pic.xml"));
    ASSERT_TRUE(tap(reds[1]));
    ASSERT_EQ(scene->colouredCount, 2);
    host::readFormXML();
    EXPECT_EQ(scene->colouredCount, 1);
    EXPECT_EQ(scene->appliedColours[size_t(reds[0])], 1);
    EXPECT_EQ(scene->appliedColours[size_t(reds[1])], 0);

    host::receiveGifts(2, 1);  // accepted by the scene
    host::startGuide();
    EXPECT_FALSE(host::drawFrame());  // the first frame of the picture's timelapse

    host::clearScene();
    EXPECT_FALSE(scene->hasGrid());
    EXPECT_EQ(_gameMainScene, scene);
    step();
    EXPECT_EQ(running(), scene);
}

TEST_F(HostNatives, SetClickColorSelectsTheFirstUnfinishedColourThroughTheHud) {
    GameMainScene* scene = open(picture);
    qel::MainForm* hud = qel::GameDataManager::getInstance()->mainForm;
    ASSERT_NE(hud, nullptr) << "the colouring HUD comes with the scene's bootstrap";
    scene->setClickColor(2);
    ASSERT_EQ(scene->selectedColour, 2);
    host::setClickColor();
    EXPECT_EQ(scene->selectedColour, 1);
    EXPECT_EQ(hud->getSelectedColour(), 1);

    // Without the HUD nothing is selected.
    qel::GameDataManager::getInstance()->mainForm = nullptr;
    scene->setClickColor(2);
    host::setClickColor();
    EXPECT_EQ(scene->selectedColour, 2);
    qel::GameDataManager::getInstance()->mainForm = hud;
}

TEST_F(HostNatives, APictureThatDidNotOpenLeavesASceneWithoutGridThatEveryNativeSurvives) {
    GameMainScene* scene = open(dir.path() + "missing.txt");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(running(), scene);
    EXPECT_FALSE(scene->hasGrid());
    for (const auto& [name, call] : actingNatives()) {
        SCOPED_TRACE(name);
        call(writable + "shot.png");
        step();
        EXPECT_EQ(_gameMainScene, scene);
    }
    EXPECT_FALSE(files->isFileExist(writable + "shot.png"));
    EXPECT_TRUE(java->callsTo("getData").empty());
}

TEST_F(HostNatives, ASecondOpeningReplacesTheFirstSceneWhoseDestructionKeepsTheNewGlobal) {
    GameMainScene* first = open(picture, "first");
    engine::RefPtr<GameMainScene> firstAlive(first);  // to watch it leave
    host::initTileMap(picture, "second", false, 0, 0, 1, 0, 0, 1);
    GameMainScene* second = _gameMainScene;
    ASSERT_NE(second, first);
    EXPECT_EQ(running(), first);
    step();
    EXPECT_EQ(running(), second);
    EXPECT_EQ(_gameMainScene, second);
    firstAlive.reset();
    step();
    EXPECT_EQ(_gameMainScene, second);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, second);
    EXPECT_EQ(second->saveName, "second");
}

TEST_F(HostNatives, AfterInitDotMapTheSharedNativesReachTheDotSceneAndTheTileOnlyOnesNothing) {
    GameMainScene* tile = open(picture);
    ASSERT_TRUE(tile && tile->hasGrid());
    const int wands = qel::GameDataManager::getInstance()->wandCount;
    EXPECT_EQ(host::initDotMap(0, 8), 1);
    qel::GameDotScene* dot = dotScene_;
    ASSERT_NE(dot, nullptr);
    // Before the engine destroys the replaced tile scene, the natives already reach the dot scene.
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_EQ(qel::heldPictureScene(), static_cast<qel::PictureScene*>(dot));
    dot->clickTile_(0, 0, 5, true);

    host::saveToXML();
    EXPECT_EQ(files->getFileSize(writable + "dot/1.bin"), 4 + 2 * 64 + 8 + 2);
    EXPECT_FALSE(host::isGuideComplete());
    host::startGuide();
    EXPECT_TRUE(host::isGuideComplete());
    EXPECT_FALSE(host::drawFrame());  // the timelapse's first frame: the grid
    host::capture(writable + "dot.png");
    EXPECT_TRUE(files->isFileExist(writable + "dot.png"));
    EXPECT_TRUE(java->callsTo("onPictureComplete").empty());  // at the next frame step
    host::receiveGifts(3, 4);
    host::setVibrate(true);
    host::readFormXML();
    host::clearScene();
    EXPECT_EQ(qel::GameDataManager::getInstance()->wandCount, wands);
    EXPECT_FALSE(tile->vibrationEnabled);
    step();
    EXPECT_EQ(running(), dot);
    ASSERT_EQ(java->callsTo("onPictureComplete").size(), 1u);
    EXPECT_EQ(java->callsTo("onPictureComplete")[0].args[0].asString(), writable + "dot.png");

    // A tile picture opened again takes the natives back.
    GameMainScene* again = open(picture);
    EXPECT_EQ(dotScene_, nullptr);
    EXPECT_EQ(qel::heldPictureScene(), static_cast<qel::PictureScene*>(again));
}

TEST_F(HostNatives, DestroyDirectorShutsTheEngineDownAndForgetsEverySceneOfTheNatives) {
    GameMainScene* scene = open(picture);
    ASSERT_EQ(running(), scene);
    rankScene = fakeRankScene();
    engine::RefPtr<qel::GameDotScene> dot(qel::GameDotScene::create());  // held, not running
    ASSERT_TRUE(dot);
    dotScene_ = dot.get();
    host::destroyDirector();
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(running(), nullptr);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_EQ(dotScene_, nullptr);
    EXPECT_EQ(rankScene, nullptr);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, nullptr);
    EXPECT_EQ(qel::GameDataManager::getInstance()->mainForm, nullptr);
    // Afterwards the natives find nothing to act on.
    for (const auto& [name, call] : actingNatives()) {
        SCOPED_TRACE(name);
        call(writable + "shot.png");
    }
    EXPECT_EQ(java->callCount(), 0u);
}

TEST_F(HostNatives, DestroyDirectorInsideAFrameTakesEffectAtItsEnd) {
    open(picture);
    bool called = false;
    engine::runOnEngineThread([&] {
        host::destroyDirector();
        called = true;
        EXPECT_EQ(_gameMainScene, nullptr);
    });
    step();
    ASSERT_TRUE(called);
    EXPECT_EQ(running(), nullptr);
    EXPECT_EQ(_gameMainScene, nullptr);
    EXPECT_EQ(qel::GameDataManager::getInstance()->scene, nullptr);
}

TEST_F(HostNatives, NotifyPictureCompletePassesThePathToTheHostActivity) {
    qel::notifyPictureComplete("/data/shots/p\xC3\xA9.png");
    ASSERT_EQ(java->callCount(), 1u);
    const engine::RecordingJavaBackend::Call call = java->calls()[0];
    EXPECT_EQ(call.classPath, "org/qel/host/HostActivity");
    EXPECT_EQ(call.method, "onPictureComplete");
    EXPECT_EQ(call.descriptor, "(Ljava/lang/String;)V");
    ASSERT_EQ(call.args.size(), 1u);
    EXPECT_EQ(call.args[0].asString(), "/data/shots/p\xC3\xA9.png");

    // A host without the method: the call is skipped.
    java->setMissing("onPictureComplete");
    qel::notifyPictureComplete("x.png");
    EXPECT_EQ(java->callCount(), 2u);
}
