#pragma once
// What a host without the phone's screens reads of the share screens (the desktop host's report
// and its scripted runs): whether one is open and how (a pop-up over the tile picture, the
// stand-alone share scene's main form, or the dot picture's screen over the dot picture), what
// it shows (score, drawing time, the picture's
// gold, whether the doubling is still on offer, the watermark), the open pop-ups with what the
// gold pop-up shows, the gold total, and the hooks of ShareExternInterface the screen called.
//
//   qel::watchShareHooks();                      // once, before the screen opens
//   ... the screen opens, the player taps ...
//   qel::ShareScreenReport share = qel::reportShareScreen();
//
// Engine thread only.
#include <string>
#include <vector>

namespace qel {

struct ShareScreenReport {
    bool open = false;            // a ShareMainForm is open
    bool popUp = false;           // ... as a pop-up (over a tile picture), else as a main form
    std::string saveName;
    std::string score;            // "tb6", "" while the score panel is hidden
    std::string time;             // "tb5"
    std::string gold;             // "or15", "" while the score panel is hidden
    bool doublingOffered = false; // "or17" takes touches
    bool watermark = false;       // "or5" shown
    std::vector<std::string> popUps;  // open pop-ups, bottom first
    std::string goldPopUp;        // an open "videopop": its gold ("tb1") and caption ("or6")
    std::string goldPopUpCaption;
    int goldTotal = 0;            // qel::GameDataManager::gold
    std::vector<std::string> hooks;   // "hook(arg, arg)" per call seen since watchShareHooks
    bool dot = false;             // the open screen is the dot picture's (ShareForm)
    bool picture = false;         // ... and holds the dot picture in its "or4"
};

ShareScreenReport reportShareScreen();

// "key=value" lines of the report (lists joined by commas), in the field order above.
std::string formatShareScreenReport(const ShareScreenReport& report);

// Starts recording the hook calls of ShareExternInterface for the report (earlier ones are
// forgotten); it replaces any other watcher.
void watchShareHooks();

}  // namespace qel
