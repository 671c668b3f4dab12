/*
 * Loads the boosters, their intro flags and the gold total, changes them as play goes on and
 * writes them back through two stores: the settings file and the key-value store. Each store has
 * its own flag saying whether its values could be read. While a flag is false, changes build up in
 * memory as a difference from the value first shown, and the next save or award tries the stored
 * value again and adds that difference. Sums are made in long long and clamped to int, so a
 * counter stops at the limit instead of wrapping.
 */
#include "shell/GameDataManager.h"

#include <algorithm>
#include <limits>

#include "engine/base/Math.h"
#include "engine/storage/Settings.h"
#include "shell/QelSDK.h"
#include "shell/SceneGlobals.h"
#include "shell/WeekKey.h"
#include "tile/GameMainScene.h"
#include "tile/MainForm.h"

namespace qel {

namespace {

// These strings name what is already stored on players' devices; changing one makes the old value
// unreachable and its default appear instead.
const char* kStoreName = "gkv";
const char* kGoldKey = "__gggg__";
const char* kWandKey = "_w_d_";
const char* kBombKey = "_b_b_";
const char* kWandIntroKey = "_w_g_";
const char* kBombIntroKey = "_sb_g_";
const int kDefaultBoosters = 5;
const int kDefaultGold = 100;
const int kWandItem = 1;
const int kBombItem = 2;
// The use of a picture's boosters that is reported to analytics.
const int kReportedUse = 10;
const char* kTenthUseEvent = "color_bomb_10";

std::string weekScoreKey(int offset) { return "_week_" + currentWeekKey(offset); }

}  // namespace

// The store must exist before readData, which reads the gold through it.
GameDataManager::GameDataManager() : kv(std::make_unique<KV>(kStoreName)) { readData(); }

void GameDataManager::readData() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    boostersRead_ = settings->isReadable();
    wandCount = settings->getIntegerForKey(kWandKey, kDefaultBoosters);
    bombCount = settings->getIntegerForKey(kBombKey, kDefaultBoosters);
    wandIntroSeen = settings->getBoolForKey(kWandIntroKey, false);
    bombIntroSeen = settings->getBoolForKey(kBombIntroKey, false);
    // The starting points for rebaseBoosters_: only the distance from these values counts as
    // change while the settings cannot be read.
    wandAtRead_ = wandCount;
    bombAtRead_ = bombCount;

    int storedGold = kDefaultGold;
    // A missing record counts as read, so a first start may write its total; only an unreadable
    // one holds the gold back. The variable keeps the default in both cases, since read changes it
    // only on success.
    goldRead_ = kv->read<int>(kGoldKey, storedGold) != KV::ReadResult::Unreadable;
    gold = storedGold;
    goldUnsaved_ = 0;
    // Only this week's score is kept.
    settings->deleteValueForKey(weekScoreKey(-1));
}

// While the settings file cannot be read the counters started from their defaults: once it reads
// again, what changed since is applied to the stored counters instead of replacing them.
bool GameDataManager::rebaseBoosters_() {
    if (boostersRead_) return true;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->isReadable()) return false;
    // Applies the change since loading to the stored counter. With 8 stored, 5 shown at loading
    // and 3 now, the result is 8 + (3 - 5) = 6; using more than was stored gives 0.
    auto rebased = [&](const char* key, int now, int atRead) {
        const long long stored = settings->getIntegerForKey(key, kDefaultBoosters);
        return std::max(0, engine::saturatedInt(stored + (static_cast<long long>(now) - atRead)));
    };
    wandCount = rebased(kWandKey, wandCount, wandAtRead_);
    bombCount = rebased(kBombKey, bombCount, bombAtRead_);
    // A flag set on either side stays set, so an intro already seen is not forgotten.
    wandIntroSeen = wandIntroSeen || settings->getBoolForKey(kWandIntroKey, false);
    bombIntroSeen = bombIntroSeen || settings->getBoolForKey(kBombIntroKey, false);
    // From here on the early return above applies, so the difference is added once and not again
    // at each save.
    boostersRead_ = true;
    return true;
}

void GameDataManager::saveData() {
    // The stored counters stay as they are while they cannot be read; the change waits here.
    if (!rebaseBoosters_()) return;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kWandKey, wandCount);
    settings->setIntegerForKey(kBombKey, bombCount);
    settings->setBoolForKey(kWandIntroKey, wandIntroSeen);
    settings->setBoolForKey(kBombIntroKey, bombIntroSeen);
}

// The key is built from the current week at each call, so a new week starts at 0 without any
// reset.
int GameDataManager::getWeekScore() {
    return engine::UserDefault::getInstance()->getIntegerForKey(weekScoreKey(0), 0);
}

void GameDataManager::setWeekScore_(int score) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // The key is built once, so the read and the write use the same week's entry even if the week
    // turns between them.
    const std::string key = weekScoreKey(0);
    settings->setIntegerForKey(key, engine::saturatedInt(static_cast<long long>(settings->getIntegerForKey(key, 0)) + score));
}

void GameDataManager::updateWeekScore(int score) {
    engine::UserDefault::getInstance()->setIntegerForKey(weekScoreKey(0), score);
}

// With 100 gold, an award of 30 that is doubled stores 60 under the picture's name and takes the
// total to 130.
void GameDataManager::setGold(const std::string& saveName, int award, bool doubled) {
    kv->set<int>(saveName, engine::saturatedInt(doubled ? 2LL * award : award));
    kv->set<bool>(saveName + "double", doubled);
    gold = engine::saturatedInt(static_cast<long long>(gold) + award);
    if (!goldRead_) {
        // The stored total could not be read: it is not replaced by one counted from the default.
        // The awards wait here and are added to it once it reads.
        goldUnsaved_ = engine::saturatedInt(static_cast<long long>(goldUnsaved_) + award);
        int stored = kDefaultGold;
        // Retried at each award. With 400 stored but unreadable, an award of 30 shows 130; if the
        // next award of 20 finds the record readable, the total becomes 400 + 50 = 450. A
        // successful read also makes the store accept writes to this key again, which the set
        // below depends on.
        if (kv->read<int>(kGoldKey, stored) == KV::ReadResult::Unreadable) return;
        gold = engine::saturatedInt(static_cast<long long>(stored) + goldUnsaved_);
        goldUnsaved_ = 0;
        goldRead_ = true;
    }
    kv->set<int>(kGoldKey, gold);
}

void GameDataManager::onItemUsed(int item, bool pictureComplete) {
    if (!mainForm) return;
    if (item == kWandItem || item == kBombItem) {
        int& count = item == kWandItem ? wandCount : bombCount;
        const int before = count;
        // A count of 1, 0 or less ends at 0, and the same test disarms the booster in the scene.
        count = before <= 1 ? 0 : before - 1;
        if (before <= 1 && scene) (item == kWandItem ? scene->wandArmed : scene->bombArmed) = false;
        saveData();
    }
    const int usesBefore = pictureItemUses;
    // Stops at the largest int, as signed overflow would be undefined. Items other than the two
    // boosters are counted too.
    if (pictureItemUses < std::numeric_limits<int>::max()) ++pictureItemUses;
    // Compares the count before this use, so the event goes out when it moves from 9 to 10, once
    // per picture until the count is reset.
    if (usesBefore == kReportedUse - 1) trackEventJni(kTenthUseEvent);
    mainForm->onItemUsed(item, !pictureComplete);
}

void GameDataManager::receiveGifts(const std::vector<std::pair<int, int>>& gifts, bool animate) {
    for (const auto& [item, count] : gifts) {
        // The host's counts are outside input: nothing negative is taken away, nothing wraps.
        if (count <= 0) continue;
        if (item == kWandItem) wandCount = engine::saturatedInt(static_cast<long long>(wandCount) + count);
        else if (item == kBombItem) bombCount = engine::saturatedInt(static_cast<long long>(bombCount) + count);
    }
    saveData();
    if (animate && mainForm) mainForm->receiveGift(gifts);
}

// The comparison lets an old scene be destroyed after a new one took its place without clearing
// the new pointer.
void GameDataManager::forgetScene(const GameMainScene* object) { clearIfPointsTo(scene, object); }

void GameDataManager::forgetMainForm(const MainForm* object) { clearIfPointsTo(mainForm, object); }

// Leaves the boosters and gold alone, because readData overwrites them right after in reload.
void GameDataManager::resetLiveState_() {
    scene = nullptr;
    mainForm = nullptr;
    colourDoneCounts.clear();
    colourTotalCounts.clear();
    hasAd = true;
    pictureItemUses = 0;
}

void GameDataManager::reload() {
    // A new store is needed because its folder path is fixed when it is built; it also starts with
    // no keys blocked from writing.
    kv = std::make_unique<KV>(kStoreName);
    resetLiveState_();
    readData();
}

}  // namespace qel
