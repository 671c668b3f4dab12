/*
 * Runs a find mission for the tests, from a fresh game to the taps of a player. Each test starts
 * the game on its own writable folder with the wall clock set to a known second, then fills
 * settings and files before it enters the mission through the shared FindExternInterface record.
 * Entering, tapping and stepping frames drive the forms, and the lookups reach controls by form
 * and control name, giving null when the form is not open.
 */
#include "FindTestSupport.h"

#include "engine/base/Clock.h"
#include "engine/nodes/Label.h"
#include "engine/render/Image.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "find/FindForm.h"
#include "find/FindFormParts.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"
#include "support/GameTestSupport.h"

namespace findtest {

const std::string kFolder = "find/garden";
// The order matters: a picture's place, counted from 0, is its card's number, so garden_flower is
// card 1.
const std::vector<std::string> kPictures = {"garden_sun",  "garden_flower", "garden_heart",
                                            "garden_tree", "garden_fish",   "garden_house",
                                            "garden_moon", "garden_mushroom", "garden_boat"};
const std::vector<std::string> kTargets = {"garden_flower", "garden_fish", "garden_mushroom"};
// The third text is also the settings key that tells whether the intro was seen; tests set it to
// true to land in the main view.
const std::vector<std::string> kTexts = {"intro.jpg", "Garden Hunt", "Spring Garden"};

void FindTest::SetUp() {
    writable = dir.path() + "w/";
    java = testing_support::startGame(writable, "find-test");
    FindExternInterface::getInstance()->reset();
    engine::setWallClock(kStartSecond);
}

void FindTest::TearDown() {
    testing_support::stopGame();
    engine::releaseWallClock();
}

bool FindTest::enter(const std::string& hours, bool skipIntro) {
    const bool opened =
        FindExternInterface::getInstance()->enterLumenViewInit(kFolder, kPictures, kTargets, kTexts, hours, skipIntro);
    step();
    return opened;
}

bool FindTest::enterBack(const std::string& key, bool finished, const std::string& hours) {
    FindExternInterface* record = FindExternInterface::getInstance();
    // The record has to be filled before enter(), which passes neither the key nor the finished
    // flag itself.
    record->pictureKey = key;
    record->finished = finished;
    return enter(hours);
}

FindForm* FindTest::form() const {
    return cc::UIManager::getInstance()->getFormByName<FindForm*>(qel::findmission::kMainForm, 0);
}

cc::UIBase* FindTest::control(const std::string& name) const {
    FindForm* f = form();
    return f ? f->findChildByName(qel::findmission::kMainForm, name) : nullptr;
}

cc::UIBase* FindTest::popUp(const std::string& formName) const {
    return cc::UIManager::getInstance()->getPopUpForm(formName);
}

cc::UIBase* FindTest::popUpControl(const std::string& formName, const std::string& name) const {
    cc::UIBase* p = popUp(formName);
    return p ? p->findChildByName(formName, name) : nullptr;
}

// A missing holder gives "<no holder>", so a failed lookup can't pass for an empty text. Only the
// holder itself and its direct children are searched, and the first label found wins.
std::string FindTest::textIn(const cc::UIBase* holder) {
    if (!holder) return "<no holder>";
    if (auto* label = dynamic_cast<const cc::UILabelBase*>(holder)) return label->getString();
    for (engine::Node* child : holder->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
    return "";
}

void FindTest::tap(const cc::UIBase* c) { testing_support::tapControl(c); }

void FindTest::step(int frames) { testing_support::stepFrames(frames); }

// Counts 60 frames to a second; the added 0.5 rounds to the nearest frame where the cast alone
// would cut off.
void FindTest::stepSeconds(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

void FindTest::playToRunningClock() {
    // A failed ASSERT leaves only this helper, so the calling test still runs on.
    ASSERT_TRUE(enter());
    tap(control("bt1"));
    stepSeconds(8);
    ASSERT_NE(popUp(qel::findmission::kStartPopUp), nullptr);
    tap(popUpControl(qel::findmission::kStartPopUp, "or4"));
    step();
}

void FindTest::setProgress(const std::string& key, float progress) {
    engine::UserDefault::getInstance()->setFloatForKey(key, progress);
}

void FindTest::writeFinishedImage(const std::string& key) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(writable + FindTools::kFindFolder);
    // 64 by 64 pixels of 4 bytes each; the cards test recognises the finished image by its width
    // of 64.
    std::vector<uint8_t> pixels(64 * 64 * 4, 200);
    engine::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), pixels.size(), 64, 64, engine::Image::Format::RGBA8));
    ASSERT_TRUE(image.saveToFile(FindTools::backPathFromCurrentName("", key)));
}

void FindTest::writeProgressFile(const std::string& key) { testing_support::writeFile(writable + key + ".xml", "<plist/>"); }

bool FindTest::progressFileExists(const std::string& key) const {
    return testing_support::fileExists(writable + key + ".xml");
}

}  // namespace findtest
