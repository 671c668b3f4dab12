// The main view's cards and target bar, and what a card tap hands over.
#include "FindTestSupport.h"

#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindMissionReport.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "shell/FindExternInterface.h"

namespace findtest {
namespace {

using Cards = FindTest;

engine::Node* faceOf(cc::UIBase* clip) {
    auto* box = dynamic_cast<cc::UIClipBox*>(clip);
    if (!box || box->getContentNode()->getChildrenCount() != 1) return nullptr;
    return box->getContentNode()->getChildren().front();
}

TEST_F(Cards, FacesShowThePlainBackTheDarkenedShareOrTheFinishedImage) {
    engine::UserDefault::getInstance()->setBoolForKey(kTexts[2], true);
    setProgress("garden_flower", 0.505f);   // card 1
    setProgress("garden_heart", 1.0f);      // card 2, with its image
    writeFinishedImage("garden_heart");
    setProgress("garden_tree", 1.0f);       // card 3, no image
    setProgress("garden_fish", -2.0f);      // card 4: bad progress reads as none
    setProgress("garden_boat", 0.25f);      // card 8
    ASSERT_TRUE(enter());

    const qel::FindMissionReport report = qel::reportFindMission();
    const std::vector<std::string> expected = {"back", "50%", "face", "empty", "back", "back", "back", "back", "25%"};
    EXPECT_EQ(report.cards, expected);

    cc::UIBase* grid = control("or36");
    // The plain back fills the clip box's width from its bottom-left corner.
    cc::UIBase* clip0 = grid->findChildByName("findscene", "or13");
    engine::Node* back = faceOf(clip0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getChildrenCount(), 0u);
    EXPECT_NEAR(back->getContentSize().width * back->getScaleX(), clip0->getContentSize().width, 0.01f);
    EXPECT_EQ(back->getAnchorPoint(), engine::Vec2(0, 0));

    // 0.505: the lower 50.5 % darkened and "50%" in black, both tagged with the card.
    engine::Node* half = faceOf(grid->findChildByName("findscene", "or14"));
    ASSERT_NE(half, nullptr);
    ASSERT_EQ(half->getChildrenCount(), 2u);
    engine::DrawNode* shade = nullptr;
    engine::Label* percent = nullptr;
    for (engine::Node* child : half->getChildren()) {
        EXPECT_EQ(child->getTag(), 1);
        if (!shade) shade = dynamic_cast<engine::DrawNode*>(child);
        if (!percent) percent = dynamic_cast<engine::Label*>(child);
    }
    ASSERT_NE(shade, nullptr);
    ASSERT_NE(percent, nullptr);
    EXPECT_NEAR(shade->getContentSize().height, 0.505f * half->getContentSize().height, 0.01f);
    EXPECT_EQ(percent->getString(), "50%");
    EXPECT_EQ(percent->getTextColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_NEAR(percent->getPositionX() + percent->getContentSize().width / 2, half->getContentSize().width / 2, 0.01f);

    // The finished card shows the image from the find picture folder.
    auto* face = dynamic_cast<engine::Sprite*>(faceOf(grid->findChildByName("findscene", "or15")));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getContentSize().width, 64);

    // Target bar: the flower (half done) and the mushroom are open, the fish's bad value too.
    EXPECT_EQ(report.targets, (std::vector<std::string>{"open", "open", "open"}));
    for (int holder = 26; holder <= 28; ++holder)
        EXPECT_EQ(control("or" + std::to_string(holder))->getChildrenCount(), 1u);

    // A second build (confirming a result, say) replaces the faces rather than stacking them.
    form()->formCreateView(kFolder, kPictures, kTargets, false, "", kTexts, true);
    EXPECT_NE(faceOf(clip0), nullptr);
    EXPECT_EQ(control("or26")->getChildrenCount(), 1u);
}

TEST_F(Cards, AFoundTargetIsMarkedInTheTargetBar) {
    engine::UserDefault::getInstance()->setBoolForKey(kTexts[2], true);
    setProgress("garden_fish", 1.0f);
    writeFinishedImage("garden_fish");
    ASSERT_TRUE(enter());
    EXPECT_EQ(qel::reportFindMission().targets, (std::vector<std::string>{"open", "found", "open"}));
    EXPECT_TRUE(control("or48")->isVisible());
    EXPECT_FALSE(control("or51")->isVisible());
    EXPECT_FALSE(control("or47")->isVisible());
    EXPECT_TRUE(control("or50")->isVisible());
}

TEST_F(Cards, ATapHandsThePictureAndItsProgressOverAndOpensNothing) {
    engine::UserDefault::getInstance()->setBoolForKey(kTexts[2], true);
    setProgress("garden_house", 0.4f);
    ASSERT_TRUE(enter());
    FindExternInterface* record = FindExternInterface::getInstance();
    record->finished = true;
    tap(control("or43"));  // card 5
    EXPECT_TRUE(record->fromFind);
    EXPECT_FALSE(record->finished);
    EXPECT_EQ(record->pictureKey, "garden_house");
    EXPECT_FLOAT_EQ(record->progress, 0.4f);
    EXPECT_EQ(control("or43")->getTag(), 5);
    step();
    EXPECT_EQ(qel::reportFindMission().view, "main");
    EXPECT_TRUE(java->callsTo("getData").empty());

    // The close button hands nothing over and deletes nothing.
    writeProgressFile("garden_sun");
    tap(control("bt2"));
    EXPECT_TRUE(progressFileExists("garden_sun"));
}

TEST_F(Cards, AShortSetLeavesTheOtherCardsWithoutAKey) {
    engine::UserDefault::getInstance()->setBoolForKey("Short", true);
    FindExternInterface* record = FindExternInterface::getInstance();
    ASSERT_TRUE(record->enterLumenViewInit(kFolder, {"garden_sun", "garden_moon"}, {"garden_moon"},
                                           {"intro.jpg", "Short"}, "1", false));
    step();
    // Two texts: the mission name reads as empty, so its intro shows.
    EXPECT_EQ(qel::reportFindMission().view, "intro");
    ASSERT_TRUE(record->enterLumenViewInit(kFolder, {"garden_sun", "garden_moon"}, {"garden_moon"},
                                           {"intro.jpg", "Short", "Short"}, "1", false));
    step();
    const qel::FindMissionReport report = qel::reportFindMission();
    EXPECT_EQ(report.view, "main");
    EXPECT_EQ(report.cards.size(), 9u);
    EXPECT_EQ(report.targets.size(), 1u);
    tap(control("or46"));  // card 8 has no key
    EXPECT_FALSE(record->fromFind);
    tap(control("or39"));
    EXPECT_EQ(record->pictureKey, "garden_moon");
}

}  // namespace
}  // namespace findtest
