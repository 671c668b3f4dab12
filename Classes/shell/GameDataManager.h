#pragma once
// The process-wide record of game state shared by the picture scenes, their forms, the share
// screens and the leaderboard: the open tile picture scene and its colouring HUD, the per-colour
// counts of the current picture, the booster counters and their first-use flags, the banner flag,
// the gold total and this week's score.
//
// Where the fields live:
//   wandCount, bombCount           settings ints  "_w_d_", "_b_b_"   (default 5)
//   wandIntroSeen, bombIntroSeen   settings bools "_w_g_", "_sb_g_"  (default false)
//   this week's score              settings int   "_week_" + currentWeekKey(0) (default 0)
//   gold                           kv int "__gggg__" (default 100)
//   gold a picture earned          kv int <save name>; kv bool <save name> + "double"
// Everything else is live state only. Each writer persists what it changes at once.
//
// A stored value that exists but cannot be read (a settings file or gold record the disk refused
// to read) shows as its default and is not written over: the counters and the gold keep what
// changed since in memory and add it to the stored values once they read again.
//
//   qel::GameDataManager* data = cc::SingletonT<qel::GameDataManager>::getInstance();
//   data->setGold("pic_12", 30, false);
//
// Engine thread only.
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "qelCore/SingletonT.h"
#include "shell/KV.h"

class GameMainScene;
namespace qel {
class MainForm;
}

namespace qel {

class GameDataManager {
public:
    static GameDataManager* getInstance() { return cc::SingletonT<GameDataManager>::getInstance(); }

    // Non-owning: the running tile picture scene and the colouring HUD. Whoever is destroyed
    // clears its own pointer with forgetScene / forgetMainForm.
    GameMainScene* scene = nullptr;
    MainForm* mainForm = nullptr;
    // Colour number -> tiles of that colour coloured correctly / in total, in the current picture.
    std::unordered_map<int, int> colourDoneCounts;
    std::unordered_map<int, int> colourTotalCounts;
    int wandCount = 5;
    int bombCount = 5;
    bool wandIntroSeen = false;
    bool bombIntroSeen = false;
    // A banner is shown by the host (set by the host; not stored).
    bool hasAd = true;
    // Booster uses in the current picture.
    int pictureItemUses = 0;
    // A picture opens: its booster uses count from 0 again.
    void resetItemUsed() { pictureItemUses = 0; }
    // One booster was used (item 1 wand, 2 bomb): its count falls by one, never below 0 (at 0 the
    // tile scene's booster is disarmed), the counters are saved, the picture's use count grows
    // (the tenth use sends "color_bomb_10") and the HUD refreshes that booster. Nothing without
    // a HUD.
    void onItemUsed(int item, bool pictureComplete);
    // Adds boosters, (item, count) pairs in order (1 wands, 2 bombs, other items ignored); counts
    // of 0 or less are ignored and the counters stop at the largest int. Then saves, and with
    // animate the HUD plays its gift animation.
    void receiveGifts(const std::vector<std::pair<int, int>>& gifts, bool animate);
    int gold = 100;
    // The game's key-value store "gkv", owned for the life of the process.
    std::unique_ptr<KV> kv;

    // Loads the stored fields, then deletes last week's score entry. Run by the constructor.
    void readData();
    // Writes the booster counters and intro flags to the settings store.
    void saveData();

    // This week's total score.
    int getWeekScore();
    // Adds `score` to this week's total.
    void setWeekScore_(int score);
    // Sets this week's total (the leaderboard adopts the server's score).
    void updateWeekScore(int score);

    // Records gold a picture earned: the picture's entry becomes the award (twice the award when
    // doubled), its "double" flag the flag, and the total grows by the award.
    void setGold(const std::string& saveName, int award, bool doubled);

    // Clear `scene` / `mainForm` when they still point to `object` (called by their destructors).
    void forgetScene(const GameMainScene* object);
    void forgetMainForm(const MainForm* object);

    // Starts over as on a fresh process start: reopens the key-value store under the writable
    // directory set now, resets the live state and reads the stored state again. For tests and
    // hosts that switch the writable directory.
    void reload();

private:
    friend class cc::SingletonT<GameDataManager>;
    GameDataManager();
    void resetLiveState_();
    // Whether the booster fields hold what is stored (re-reading them when the settings file
    // reads again); false while the stored ones cannot be read.
    bool rebaseBoosters_();

    bool boostersRead_ = true;
    int wandAtRead_ = 5;
    int bombAtRead_ = 5;
    bool goldRead_ = true;
    int goldUnsaved_ = 0;  // awards added while the stored total could not be read
};

}  // namespace qel
