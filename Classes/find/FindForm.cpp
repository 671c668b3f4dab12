// The find mission's main form: building the view (target bar, cards, clock), the clock tick and
// the outcomes (time-out, found, miss, mission success). The intro and the shuffle are in
// FindFormIntro.cpp.
#include "find/FindForm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"
#include "find/FindFormParts.h"
#include "find/FindMissionKeys.h"
#include "qelCore/base/AssetReader.h"
#include "qelCore/ui/UIManager.h"
#include "qelCore/ui/controls/UIClipBox.h"
#include "qelCore/ui/controls/UILabelBase.h"
#include "shell/FindExternInterface.h"
#include "shell/FindTools.h"
#include "shell/GameDataManager.h"
#include "shell/RankingNatives.h"

using namespace qel::findmission;

namespace {

const engine::Color4B kBlack(0, 0, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);
// The darkening over the coloured share of a card.
const engine::Color4F kColouredShade(0, 0, 0, 127 / 255.0f);

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// A picture's progress as the cards read it: 0 for a missing, negative or unreadable value.
float progressOf(const std::string& key) {
    if (key.empty()) return 0.0f;
    const float p = settings()->getFloatForKey(key, 0.0f);
    // The test is written as "greater than zero" so that a NaN fails it too and reads as 0;
    // callers can then compare the result without a check of their own.
    return p > 0.0f ? p : 0.0f;
}

// Progress is a share of 1, and anything from 1.0 up counts as finished. The target bar, the
// pop-up thumbnails and the cards use this same limit, so a change here must be matched in
// buildCards_, which compares for itself.
bool isFinished(const std::string& key) { return progressOf(key) >= 1.0f; }

std::string finishedImage(const std::string& key) { return FindTools::backPathFromCurrentName(std::string(), key); }

// Scales `sprite` to `width` across and anchors it at its bottom-left corner, as a card face
// inside its clip box.
void fitAcross(engine::Sprite* sprite, float width) {
    const float own = sprite->getContentSize().width;
    // A sprite without a width keeps its scale instead of dividing by zero. Otherwise one factor
    // serves both axes, so the height follows the picture's shape: 300 across into a width of 150
    // gives 0.5.
    if (own > 0) sprite->setScale(width / own);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
}

}  // namespace

// ---- shared helpers ------------------------------------------------------------------------------

namespace qel::findmission {

int nowSeconds() {
    // Whole seconds of the time of day, stored as a 32-bit int as the mission always has.
    return static_cast<int>(static_cast<int32_t>(engine::wallClockWholeSeconds()));
}

// Reads the longest number at the start of the text and ignores what follows: "1.5x" gives 1 + 5 *
// 0.1 = 1.5, ".5" gives 0.5. Exponents are not read, so "1e3" gives 1. Text without a leading
// number gives 0.
double hoursOf(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) sign = text[i++] == '-' ? -1 : 1;
    double value = 0;
    // Set by a digit on either side of the point, so that a lone sign or point is told apart from
    // a written 0.
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) value = value * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10, digits = true)
            value += (text[i] - '0') * scale;
    }
    // Two cases leave here: no digits gives 0, and a run of digits too long for a double, which
    // has become infinite, gives a huge finite number with its sign kept.
    if (!digits || !std::isfinite(value)) return digits ? sign * 1e300 : 0.0;
    return sign * value;
}

// Converting a double outside the int range is undefined in C++, so the limits are tested before
// the cast. Inside them the fraction is dropped toward zero: 59.9 gives 59 and -0.5 gives 0.
int clampToInt(double value) {
    // Only NaN differs from itself; it would pass both range tests below and reach the cast.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so its negation would
    // not be an int constant.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

// The step through float rounds a product just under a whole second, such as 2519.9999999999, up
// to 2520 before clampToInt cuts the fraction. Above 16,777,216 seconds a float no longer holds
// every whole number, so long countdowns lose single seconds.
int countdownSecondsOf(double hours) { return clampToInt(static_cast<float>(hours * 3600.0)); }

std::string orName(int number) { return "or" + std::to_string(number); }

// A null parent gives null, so lookups can be chained, as in childControl(control_("or56"),
// "or55"), with one check at the end.
cc::UIBase* childControl(const cc::UIBase* parent, const std::string& name) {
    return parent ? parent->findChildByName(parent->getLayoutName(), name) : nullptr;
}

engine::Label* missionText(const std::string& text, float fontSize, const engine::Color4B& colour,
                           const engine::Size& dimensions) {
    engine::Label* label = engine::Label::createWithTTF(text, kTextFont, fontSize, dimensions,
                                                        engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    if (label) label->setTextColor(colour);
    return label;
}

// The holder keeps one added node: the previous one under kAddedTag goes first, so a rebuild
// replaces a picture or text instead of stacking it. A null node returns before that, leaving the
// old content in place.
void putAtCentre(cc::UIBase* holder, engine::Node* node) {
    if (!holder || !node) return;
    holder->removeChildByTag(kAddedTag);
    const engine::Size size = holder->getContentSize();
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setPosition(size.width / 2, size.height / 2);
    holder->addChild(node, 1, kAddedTag);
}

void setPopUpText(cc::UIBase* holder, const std::string& text) {
    if (!holder) return;
    putAtCentre(holder, missionText(text, 30, kBlack, holder->getContentSize()));
}

}  // namespace qel::findmission

// ---- the form ------------------------------------------------------------------------------------

FindForm::FindForm(cc::CustomControlCreateFuncParameters&& params) { initWith(params); }

FindForm::~FindForm() = default;

cc::UIBase* FindForm::control_(const std::string& name) const { return findChildByName(kMainForm, name); }

// The third mission text is more than a caption: it is the settings key of the intro flag and the
// base of the reward guard's key. Changing the text therefore changes which stored state the
// mission finds.
std::string FindForm::missionName_() const { return missionTexts.size() > 2 ? missionTexts[2] : std::string(); }

std::string FindForm::pictureImage_(const std::string& key) const {
    const std::string path = FindTools::backCurrentImgPathFromNameKey(folderName, key, ".jpg");
    return cc::isSafeAssetName(path) ? path : std::string();
}

std::string FindForm::packageFromIntToStdString(int seconds) { return FindTools::packageFromIntToStdString(seconds); }

// Takes one of three paths, in this order: the intro, the result of a picture just finished, or
// the main view. The intro wins even when `finished` is set; skipIntro passes it by.
void FindForm::formCreateView(const std::string& folder, const std::vector<std::string>& pictureKeys,
                              const std::vector<std::string>& targetKeys, bool finished,
                              const std::string& pictureKey, const std::vector<std::string>& texts,
                              bool skipIntro) {
    // The result pop-up's confirm button calls this with the form's own members as arguments, so
    // these may be self-assignments. Clearing a member before copying into it would lose the data.
    folderName = folder;
    pictures = pictureKeys;
    targets = targetKeys;
    missionTexts = texts;
    if (missionTexts.size() < 3) missionTexts.resize(3);

    if (!skipIntro && !settings()->getBoolForKey(missionName_(), false)) {
        // buildClock_ schedules the tick only while this is true, so a view built with it still
        // false shows a clock that stands still.
        clockRunning = false;
        setShown(control_("or56"), false);
        firstCreateView(folderName, targets, missionTexts);
        return;
    }
    if (finished) {
        // The rest of the view is built when the result is confirmed.
        popFinishFormInFinishImg(finished, pictureKey);
        return;
    }
    buildMainView_();
}

void FindForm::buildMainView_() {
    if (cc::UIBase* close = control_("bt2")) {
        // The step is taken from the button's present position, not from a fixed one, so each run
        // of this method on the same form shifts the button again.
        close->setPositionY(close->getPositionY() - kCloseButtonStep);
        // The callback holds its own copy of the keys and so does not reach into the form when
        // tapped.
        const std::vector<std::string> keys = pictures;
        close->setTouchEndCallback(
            [keys](cc::UIBase*) { FindExternInterface::getInstance()->backFindSceneViewTapClose(false, keys); });
    }
    setShown(control_("or10"), false);
    setShown(control_("or11"), false);
    setShown(control_("or22"), true);
    setShown(control_("or36"), true);
    if (cc::UIBase* start = control_("bt1")) start->setEnableUserTouch(false);

    buildTargetBar_();
    buildCards_();
    buildClock_();
}

// Target n uses three controls at fixed offsets: the picture at or(26 + n), the found mark at
// or(47 + n) and the not-found mark at or(50 + n). For n = 1 these are or27, or48 and or51. With
// fewer targets than kTargetCount the remaining controls are left as they are.
void FindForm::buildTargetBar_() {
    const size_t count = std::min<size_t>(targets.size(), kTargetCount);
    for (size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i);
        const bool found = isFinished(targets[i]);
        const std::string image = found ? finishedImage(targets[i]) : pictureImage_(targets[i]);
        putAtCentre(control_(orName(26 + n)), FindTools::setCircleImg(image, kThumbStencil, kThumbRing));
        setShown(control_(orName(47 + n)), found);
        setShown(control_(orName(50 + n)), !found);
    }
}

// Goes through kCardCount cards even when there are fewer pictures: a card without a key reads as
// progress 0 and shows the plain back. Card i has its clip box at or(13 + i) and its button at
// or(38 + i), so card 1 uses or14 and or39.
void FindForm::buildCards_() {
    cc::UIBase* grid = control_("or36");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int i = 0; i < kCardCount; ++i) {
        const std::string key = static_cast<size_t>(i) < pictures.size() ? pictures[size_t(i)] : std::string();
        const float p = progressOf(key);

        if (auto* clip = dynamic_cast<cc::UIClipBox*>(childControl(grid, orName(13 + i)))) {
            engine::Node* content = clip->getContentNode();
            content->removeChildByTag(kAddedTag);
            const float width = clip->getContentSize().width;
            if (p >= 1.0f) {
                // A finished card shows the coloured picture; without its file it stays empty.
                const std::string path = finishedImage(key);
                engine::Sprite* face =
                    !path.empty() && files->isFileExist(path) ? engine::Sprite::create(path) : nullptr;
                if (face) {
                    face->setName(kCardFaceName);
                    fitAcross(face, width);
                    content->addChild(face, 0, kAddedTag);
                }
            } else if (engine::Sprite* back = engine::Sprite::create(kCardBack)) {
                back->setName(kCardBackName);
                fitAcross(back, width);
                content->addChild(back, 0, kAddedTag);
                if (p != 0.0f) {
                    // The coloured share, darkened from the bottom, and its percentage.
                    const engine::Size size = back->getContentSize();
                    engine::DrawNode* shade = engine::DrawNode::create();
                    shade->setAnchorPoint(engine::Vec2(0, 0));
                    // Measured in the back's unscaled size, since the shade is its child and
                    // shrinks or grows with it. Progress 0.4 on a back 500 high gives a shade 200
                    // high.
                    shade->setContentSize(engine::Size(size.width, p * size.height));
                    shade->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(size.width, p * size.height), kColouredShade);
                    back->addChild(shade, 0, i);
                    // The cast cuts the fraction, so 0.999 reads 99% and an unfinished card never
                    // claims 100%; 0.004 reads 0%.
                    const std::string text = std::to_string(static_cast<int>(p * 100)) + "%";
                    if (engine::Label* percent =
                            engine::Label::createWithTTF(text, kPercentFont, 28, engine::Size(),
                                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP)) {
                        percent->setTextColor(kBlack);
                        percent->setAnchorPoint(engine::Vec2(0, 0));
                        percent->setPosition(size.width / 2 - percent->getContentSize().width / 2, 0);
                        back->addChild(percent, 1, i);
                    }
                }
            }
        }

        if (cc::UIBase* button = childControl(grid, orName(38 + i))) {
            // The tag carries the card's index to tapSpriteBtnJumpDrawing, which looks up the
            // picture by it.
            button->setTag(i);
            button->setAnchorPoint(engine::Vec2(0, 0));
            button->setTouchEndCallback([this](cc::UIBase* tapped) {
                engine::log("find card %d", tapped->getTag());
                tapSpriteBtnJumpDrawing(tapped);
            });
        }
    }
}

// Restores the countdown from two settings: the seconds left and the time of the last tick, where
// 0 means there is no absence to deduct. With 600 left, a last tick at 1000 and the time now 1250,
// 250 seconds go and 350 are stored.
void FindForm::buildClock_() {
    engine::UserDefault* store = settings();
    const int last = store->getIntegerForKey(kLastTickKey, 0);
    double left = store->getIntegerForKey(kCountDownKey, 0);
    if (last != 0) {
        // The clock ran while the player was away: the whole seconds since the last tick go.
        const long long away = static_cast<long long>(nowSeconds()) - last;
        // If the device clock was set back, the difference is negative and the countdown keeps its
        // value rather than growing.
        if (away > 0) left -= static_cast<double>(away);
        // Cleared once the absence is deducted, so that building the view again before the next
        // tick does not deduct it twice.
        store->setIntegerForKey(kLastTickKey, 0);
        store->setIntegerForKey(kCountDownKey, clampToInt(left));
        left = clampToInt(left);
    }
    int shown;
    // Exactly 0 means a fresh start. A countdown overrun during the absence is negative, say 100 -
    // 250 = -150, and is kept, so the next tick finds it below zero and reports the time-out.
    if (left == 0) {
        // No countdown under way: a full one starts, and with it a mission that can be rewarded.
        shown = countdownSecondsOf(hoursOf(store->getStringForKey(kCompleteTimeKey, "")));
        store->setIntegerForKey(kCountDownKey, shown);
        // Removing the guard lets grantMissionReward_ pay again, which ties the reward to one per
        // started countdown.
        store->deleteValueForKey(rewardGuardKey(missionName_()));
    } else {
        shown = clampToInt(left);
    }

    cc::UIBase* panel = control_("or56");
    // Undoes the hiding done by formCreateView when it went to the intro.
    setShown(panel, true);
    if (cc::UIBase* holder = childControl(panel, "or55")) {
        holder->removeAllChildren();
        if (engine::Label* clock =
                missionText(packageFromIntToStdString(shown), 30, kWhite, holder->getContentSize())) {
            const engine::Size size = holder->getContentSize();
            clock->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            clock->setPosition(size.width / 2, size.height / 2);
            // countDownInterval finds the label by this tag; without it the tick returns at once
            // and the countdown stops.
            holder->addChild(clock, 1, kLabelTag);
        }
    }
    if (clockRunning) startClock_();
}

void FindForm::startClock_() { schedule(kScheduleSelector(FindForm::countDownInterval), 1.0f); }

void FindForm::stopClock_() { unschedule(kScheduleSelector(FindForm::countDownInterval)); }

// Each call takes one second off the stored count, whatever time really passed. The count lives in
// the settings rather than in the form, so it outlasts the form, and the tick time saved with it
// lets buildClock_ deduct the absence.
void FindForm::countDownInterval(float /*dt*/) {
    cc::UIBase* holder = childControl(control_("or56"), "or55");
    auto* clock = holder ? dynamic_cast<engine::Label*>(holder->getChildByTag(kLabelTag)) : nullptr;
    if (!clock) return;
    engine::UserDefault* store = settings();
    // Subtracting in double keeps the lowest int from overflowing; clampToInt then holds it at
    // that limit.
    const double x = static_cast<double>(store->getIntegerForKey(kCountDownKey, 0)) - 1.0;
    const int left = clampToInt(x);
    clock->setString(packageFromIntToStdString(left));
    store->setIntegerForKey(kCountDownKey, left);
    store->setIntegerForKey(kLastTickKey, nowSeconds());
    if (x <= 0) {
        store->setIntegerForKey(kLastTickKey, 0);
        // Stopped before the pop-up opens, or the following ticks would open it again.
        stopClock_();
        popUpTimeOut();
    }
}

void FindForm::tapSpriteBtnJumpDrawing(cc::UIBase* button) {
    if (!button) return;
    const int i = button->getTag();
    // Cards beyond the end of the picture list have buttons too, so a tap may carry an index or
    // key with no picture behind it.
    if (i < 0 || static_cast<size_t>(i) >= pictures.size() || pictures[size_t(i)].empty()) return;
    const std::string& key = pictures[size_t(i)];
    FindExternInterface::getInstance()->blockiOSorAndroid(key, settings()->getFloatForKey(key, 0.0f));
}

// ---- outcomes ------------------------------------------------------------------------------------

void FindForm::packageThreeImgShowState(const std::vector<std::string>& targetKeys, cc::UIBase* form, int a, int b,
                                        int c) {
    if (!form) return;
    const size_t count = std::min<size_t>(targetKeys.size(), kTargetCount);
    // The three numbers are the first controls of the pictures (a), the not-found marks (b) and
    // the found marks (c). With 5, 15 and 8, target 1 has its picture in or6 and shows or9 when
    // finished or or16 when not.
    for (size_t i = 0; i < count; ++i) {
        const int n = static_cast<int>(i);
        const bool found = isFinished(targetKeys[i]);
        const std::string image = found ? finishedImage(targetKeys[i]) : pictureImage_(targetKeys[i]);
        putAtCentre(childControl(form, orName(a + n)), FindTools::setCircleImg(image, kThumbStencil, kThumbRing));
        setShown(childControl(form, orName(c + n)), found);
        setShown(childControl(form, orName(b + n)), !found);
    }
}

void FindForm::popUpTimeOut() {
    // An overrun countdown is still negative here. Setting it to 0 makes the next buildClock_
    // start a full one, and this happens even if the pop-up cannot be opened.
    settings()->setIntegerForKey(kCountDownKey, 0);
    cc::UIBase* result = cc::UIManager::getInstance()->popUpFormByName(kResultPopUp);
    if (!result) return;
    setShown(childControl(result, "or3"), false);
    setShown(childControl(result, "or19"), false);
    setPopUpText(childControl(result, "or18"),
                 FindTools::getCurrentShowLabText(fsTxtEnum::MissionFail, std::string(), std::string()));
    packageThreeImgShowState(targets, result, 5, 15, 8);
    setLabel(childControl(result, "or14"), "Okay");
    if (cc::UIBase* confirm = childControl(result, "or13")) {
        const std::vector<std::string> keys = pictures;
        confirm->setTouchEndCallback(
            [keys](cc::UIBase*) { FindExternInterface::getInstance()->backFindSceneViewTapClose(true, keys); });
    }
}

void FindForm::popFinishFormInFinishImg(bool /*finished*/, const std::string& pictureKey) {
    cc::UIBase* result = cc::UIManager::getInstance()->popUpFormByName(kResultPopUp);
    if (!result) return;
    setShown(childControl(result, "or21"), false);

    engine::UserDefault* store = settings();
    bool complete = false;
    std::string text;
    // Whether the finished picture is among the targets decides between a miss, which leaves count
    // and clock alone, and a find.
    if (std::find(targets.begin(), targets.end(), pictureKey) == targets.end()) {
        setShown(childControl(result, "or3"), false);
        text = FindTools::getCurrentShowLabText(fsTxtEnum::FindFail, std::string(), std::string());
    } else {
        // A target; one found again counts again.
        setShown(childControl(result, "or20"), false);
        setShown(childControl(result, "or19"), false);
        const int found = store->getIntegerForKey(kFoundCountKey, 0);
        store->setIntegerForKey(kFoundCountKey, engine::saturatedInt(static_cast<long long>(found) + 1));
        // `found` is the count before this picture: 0 and 1 report finds 1 and 2, while 2 makes
        // this the third and completes the mission.
        if (found < 2) {
            text = FindTools::getCurrentShowLabText(fsTxtEnum::FindSuccess, std::to_string(found + 1), std::string());
        } else {
            // With 2 the line above has already stored 3. A higher count is put back to 3, so
            // further finds report success again without the number growing.
            if (found != 2) store->setIntegerForKey(kFoundCountKey, 3);
            text = FindTools::getCurrentShowLabText(fsTxtEnum::MissionSuccess, missionName_(), std::string());
            if (auto* collect = dynamic_cast<cc::UILabelBase*>(childControl(result, "or14")))
                collect->setString(
                    FindTools::getCurrentShowLabText(fsTxtEnum::MissionSuccessLabText, std::string(), std::string()));
            store->setIntegerForKey(kCountDownKey, 0);
            store->setIntegerForKey(kLastTickKey, 0);
            // A tick left running would take the zeroed countdown to -1 and open the time-out
            // pop-up over the success.
            stopClock_();
            complete = true;
        }
    }
    setPopUpText(childControl(result, "or18"), text);
    putAtCentre(childControl(result, "or4"),
                FindTools::setCircleImg(finishedImage(pictureKey), kResultStencil, kResultRing));
    packageThreeImgShowState(targets, result, 5, 15, 8);

    if (cc::UIBase* confirm = childControl(result, "or13")) {
        confirm->setTouchEndCallback(cc::guarded(getLifeToken(), [this, complete](cc::UIBase* button) {
            // One confirmation per pop-up: a second tap would grant or rebuild again.
            button->setEnableUserTouch(false);
            if (complete) {
                grantMissionReward_();
                FindExternInterface::getInstance()->backFindSceneViewTapClose(true, pictures);
                return;
            }
            cc::UIManager::getInstance()->removePopUpFormByName(kResultPopUp);
            // Passing finished as false and skipIntro as true leads straight to buildMainView_,
            // which had been put off while the result was showing.
            formCreateView(folderName, pictures, targets, false, std::string(), missionTexts, true);
        }));
    }
}

// Pays once for each guard: a repeated call finds the flag set and changes nothing until
// buildClock_ starts a full countdown and deletes it.
void FindForm::grantMissionReward_() {
    engine::UserDefault* store = settings();
    const std::string guard = rewardGuardKey(missionName_());
    if (store->getBoolForKey(guard, false)) return;
    store->setBoolForKey(guard, true);
    qel::GameDataManager::getInstance()->setWeekScore_(kMissionReward);
    // Held in 64 bits so that adding the reward to a total near the int limit cannot wrap before
    // saturatedInt converts it.
    const long long all = store->getIntegerForKey(qel::ranking::kAllTimeScoreKey, 0);
    store->setIntegerForKey(qel::ranking::kAllTimeScoreKey, engine::saturatedInt(all + kMissionReward));
}
