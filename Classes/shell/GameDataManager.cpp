#include "shell/GameDataManager.h"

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

GameDataManager::GameDataManager() : kv(std::make_unique<KV>(kStoreName)) { readData(); }

void GameDataManager::readData() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    wandCount = settings->getIntegerForKey(kWandKey, kDefaultBoosters);
    bombCount = settings->getIntegerForKey(kBombKey, kDefaultBoosters);
    wandIntroSeen = settings->getBoolForKey(kWandIntroKey, false);
    bombIntroSeen = settings->getBoolForKey(kBombIntroKey, false);
    gold = kv->get<int>(kGoldKey, kDefaultGold);
    // Only this week's score is kept.
    settings->deleteValueForKey(weekScoreKey(-1));
}

void GameDataManager::saveData() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kWandKey, wandCount);
    settings->setIntegerForKey(kBombKey, bombCount);
    settings->setBoolForKey(kWandIntroKey, wandIntroSeen);
    settings->setBoolForKey(kBombIntroKey, bombIntroSeen);
}

int GameDataManager::getWeekScore() {
    return engine::UserDefault::getInstance()->getIntegerForKey(weekScoreKey(0), 0);
}

void GameDataManager::setWeekScore_(int score) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string key = weekScoreKey(0);
    settings->setIntegerForKey(key, engine::saturatedInt(static_cast<long long>(settings->getIntegerForKey(key, 0)) + score));
}

void GameDataManager::updateWeekScore(int score) {
    engine::UserDefault::getInstance()->setIntegerForKey(weekScoreKey(0), score);
}

void GameDataManager::setGold(const std::string& saveName, int award, bool doubled) {
    kv->set<int>(saveName, engine::saturatedInt(doubled ? 2LL * award : award));
    kv->set<bool>(saveName + "double", doubled);
    gold = engine::saturatedInt(static_cast<long long>(gold) + award);
    kv->set<int>(kGoldKey, gold);
}

void GameDataManager::onItemUsed(int item, bool pictureComplete) {
    if (!mainForm) return;
    if (item == kWandItem || item == kBombItem) {
        int& count = item == kWandItem ? wandCount : bombCount;
        const int before = count;
        count = before <= 1 ? 0 : before - 1;
        if (before <= 1 && scene) (item == kWandItem ? scene->wandArmed : scene->bombArmed) = false;
        saveData();
    }
    const int usesBefore = pictureItemUses;
    if (pictureItemUses < std::numeric_limits<int>::max()) ++pictureItemUses;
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

void GameDataManager::forgetScene(const GameMainScene* object) { clearIfPointsTo(scene, object); }

void GameDataManager::forgetMainForm(const MainForm* object) { clearIfPointsTo(mainForm, object); }

void GameDataManager::resetLiveState_() {
    scene = nullptr;
    mainForm = nullptr;
    colourDoneCounts.clear();
    colourTotalCounts.clear();
    hasAd = true;
    pictureItemUses = 0;
}

void GameDataManager::reload() {
    kv = std::make_unique<KV>(kStoreName);
    resetLiveState_();
    readData();
}

}  // namespace qel
