/*
 * Fills the tile picture's share screen from stored values and runs the doubling of its gold. The
 * save name is set first because the settings and key-value keys are built from it, and the score
 * and time texts are kept for the later watermark report. Doubling is a round trip: this form
 * opens the pop-up and registers for its event, the event brings control back here, and the stored
 * flag decides whether the gold may still grow.
 */
#include "share/ShareMainForm.h"

#include <cmath>
#include <limits>

#include "engine/storage/Settings.h"
#include "share/ShareParts.h"
#include "share/SharePopUps.h"
#include "shell/FindTools.h"
#include "shell/GameDataManager.h"
#include "shell/QelSDK.h"

using namespace qel::share;

ShareMainForm::~ShareMainForm() = default;

void ShareMainForm::fillPoppedUpForm(cc::UIBase* form, const std::string& picture, const std::string& name,
                                     float drawTime, int score) {
    if (auto* screen = cc::UIManager::castForm<ShareMainForm*>(form)) screen->firstCrateUI(picture, name, drawTime, score);
}

int ShareMainForm::drawingSeconds(float drawTime) {
    // Not a number fails both range tests below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(drawTime)) return 0;
    // Compared as doubles: the int limits are exact there, and a float beyond them would be
    // undefined to convert.
    const double t = std::trunc(static_cast<double>(drawTime));
    // Infinity and 3e9 both give 2147483647 here, while 125.9 passes both tests and gives 125.
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

bool ShareMainForm::goldDoubled_() const {
    return qel::GameDataManager::getInstance()->kv->get<bool>(saveName + "double", false);
}

int ShareMainForm::storedGold_() const { return qel::GameDataManager::getInstance()->kv->get<int>(saveName, 0); }

void ShareMainForm::disableDoubling_() {
    if (cc::UIBase* mark = shareControl("or8")) {
        mark->setVisible(false);
        mark->setEnableUserTouch(false);
    }
    if (cc::UIBase* button = shareControl("or17")) button->setEnableUserTouch(false);
}

void ShareMainForm::firstCrateUI(const std::string&, const std::string& name, float drawTime, int score) {
    saveName = name;
    topViewInShareSc();
    centerViewInShareSc(score, drawTime, std::string());
    bottomViewInShareSc();
    wireShareButtons();
    // The callback is attached even when doubling is impossible; disableDoubling_ blocks it by
    // turning off the button's touches.
    if (cc::UIBase* button = shareControl("or17"))
        button->setTouchEndCallback([this](cc::UIBase*) { doubleWatchVideoPop(0); });
    // Only the flag is tested, so the pop-up opens even when no video is ready; its main button
    // then just closes it.
    if (!goldDoubled_()) doubleWatchVideoPop(0);
}

void ShareMainForm::centerViewInShareSc(int score, float drawTime, const std::string&) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int stored = settings->getIntegerForKey(saveName + "_imgScore", 0);
    // A stored score wins: stored 90 with 120 passed shows 90, stored 0 with 120 passed shows 120.
    // A negative passed score is not shown.
    const int shown = stored == 0 && score > 0 ? score : stored;
    scoreText = std::to_string(shown);

    const std::string timeKey = saveName + "_drawColorTime";
    int seconds = 0;
    // Any other number counts as a passed time and overwrites the stored seconds, so even 0.4
    // stores 0.
    if (drawTime != 0 && !std::isnan(drawTime)) {
        seconds = drawingSeconds(drawTime);
        settings->setIntegerForKey(timeKey, seconds);
    } else {
        seconds = settings->getIntegerForKey(timeKey, 0);
    }
    timeText = FindTools::packageFromIntToStdString(seconds);

    // The second test matters only for a negative score with none stored: the text is then "0",
    // yet the panel appears.
    if (shown != 0 || score != 0) {
        setShown(shareControl("or9"), true);
        setLabel(shareControl("tb6"), scoreText);
        setLabel(shareControl("or15"), std::to_string(storedGold_()));
        // Controls are only switched off here; when doubling is possible they keep the state they
        // already had.
        if (goldDoubled_() || !rewardVideoReady()) disableDoubling_();
    } else {
        setShown(shareControl("or9"), false);
        disableDoubling_();
    }
    setLabel(shareControl("tb5"), timeText);
}

void ShareMainForm::doubleWatchVideoPop(int) {
    ShareVideoForm* pop = openPopUp<ShareVideoForm>(kVideoPopUp);
    if (!pop) return;
    pop->creatRedPointValue(storedGold_(), false);
    // The handler checks the flag itself, so it tolerates being called more than once.
    cc::UIManager::getInstance()->registerUIRefreshFunctionWithName(kDoubleGoldEvent, this,
                                                                    [this] { tapDoubleBtnBlockRefresh(); });
}

void ShareMainForm::tapDoubleBtnBlockRefresh() {
    // A second reward (two videos asked for, or one answered late) finds the flag set.
    if (goldDoubled_()) return;
    disableDoubling_();
    // The old amount serves all the steps below: with 40 stored, the label shows 80, while setGold
    // and the pop-up are given 40 together with true.
    const int gold = storedGold_();
    setLabel(shareControl("or15"), std::to_string(doubled(gold)));
    qel::GameDataManager::getInstance()->setGold(saveName, gold, true);
    // The pop-up that fired the event removed itself first, so this opens a new one, which offers
    // no further video.
    if (ShareVideoForm* pop = openPopUp<ShareVideoForm>(kVideoPopUp)) pop->creatRedPointValue(gold, true);
}
