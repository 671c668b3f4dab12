// The share screen over a finished tile picture: the tile scene's share entry pops up "share" and
// the game's install call has it filled for that picture, with the pop-ups registered beside it
// (in the dot picture scene too, beside its own share screen).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShareTestSupport.h"
#include "dot/GameDotScene.h"
#include "engine/core/Director.h"
#include "qelCore/ui/UIManager.h"
#include "share/ShareMainForm.h"
#include "share/SharePopUps.h"
#include "shell/GameDataManager.h"
#include "support/TempDir.h"
#include "tile/GameMainScene.h"

using namespace sharetest;

namespace {

using TileShareTest = ShareTest;

// Two colours over six tiles: one gold per hundred tiles makes 0, so the test stores its own.
const char* kPicture = "line 0 0\n1 1 2 \n2 1 1 \nline 2\n#FF0000FF 1\n#00FF00FF 2\n";

TEST_F(TileShareTest, BothPictureScenesRegisterTheirShareScreenAndItsPopUps) {
    for (const char* name : {"share", "videopop", "videosave", "watchvideo"}) {
        EXPECT_NE(GameMainScene::formRegistry().find(name), nullptr) << name;
        EXPECT_NE(qel::GameDotScene::formRegistry().find(name), nullptr) << name;
    }
}

TEST_F(TileShareTest, TheShareEntryOfAFinishedPictureShowsItsScoreTimeAndGold) {
    const std::string file = writable + "../picture.txt";
    testing_support::writeFile(file, kPicture);
    GameMainScene* scene = GameMainScene::createScene();
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->replaceScene(scene);
    step();
    ASSERT_TRUE(scene->initTileMap(file, kSaveName, true));
    step();
    for (size_t colour = 1; colour < scene->placesByColour.size(); ++colour) {
        scene->setClickColor(static_cast<int>(colour));
        for (int place : scene->placesByColour[colour])
            scene->colourPlace_(place / scene->gridColumns(), place % scene->gridColumns());
    }
    ASSERT_TRUE(scene->isPictureComplete());
    qel::GameDataManager::getInstance()->kv->set<int>(kSaveName, 30);

    scene->creatShareFormHandleUI("picture.txt", 95.5f, 0);
    step();
    auto* form = cc::UIManager::getInstance()->getPopUpForm<ShareMainForm*>("share");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->saveName, kSaveName);
    EXPECT_EQ(textOf(form->shareControl("tb6")), "6");  // the score stored at completion
    EXPECT_EQ(textOf(form->shareControl("tb5")), "00:01:35");
    EXPECT_EQ(textOf(form->shareControl("or15")), "30");
    EXPECT_EQ(openPopUps(), (std::vector<std::string>{"share", "videopop"}));

    tap(popUpControl("videopop", "bt1"));
    answerLastVideo(true);
    step();
    EXPECT_EQ(textOf(form->shareControl("or15")), "60");
    EXPECT_EQ(storedGold(), 60);
    EXPECT_TRUE(scene->inputLocked);
}

}  // namespace
