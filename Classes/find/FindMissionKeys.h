#pragma once
// The find mission's state in the engine's settings store. It outlives the mission's scene, which
// is built afresh at every entry: the player leaves the mission to colour a picture and comes
// back through a new entry.
//
//   "FindSceneCompleteTime"  string  mission length in hours as decimal text (every entry writes it)
//   "FSCountDownTime"        int     seconds left; 0: no countdown under way, the next view build
//                                    starts a full one
//   "FSEnterDrawingTime"     int     wall-clock second of the last clock tick; 0: none
//   "FindSceneFindNumImage"  int     targets found, 0 to 3; nothing sets it back to 0
//   <picture key>            float   colouring progress of that picture, 0 to 1 (written by the
//                                    picture screens through FindExternInterface)
//   <mission name>           bool    the intro of this mission was shown
//   "FindReward_"<name>      bool    this mission's success was rewarded; cleared when a new
//                                    countdown starts
#include <string>

namespace qel::findmission {

constexpr const char* kCompleteTimeKey = "FindSceneCompleteTime";
constexpr const char* kCountDownKey = "FSCountDownTime";
constexpr const char* kLastTickKey = "FSEnterDrawingTime";
constexpr const char* kFoundCountKey = "FindSceneFindNumImage";

// Points a completed mission adds to this week's and the all-time score.
constexpr int kMissionReward = 10000;

// The key of the guard that lets a mission's success be rewarded once. It is a key of its own,
// not the intro flag (the bare mission name).
inline std::string rewardGuardKey(const std::string& missionName) { return "FindReward_" + missionName; }

// Whole seconds of the wall clock, as the mission stores them (32-bit).
int nowSeconds();

// The mission length text read as hours: the decimal number at its start (optional sign, digits,
// optional fraction), 0 when it starts with none.
double hoursOf(const std::string& text);

// The full countdown of a mission length: int(float(hours x 3600)), held to the int range.
int countdownSecondsOf(double hours);

// A number held to the int range (NaN counts as 0), truncated toward zero.
int clampToInt(double value);

}  // namespace qel::findmission
