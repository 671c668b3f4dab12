#pragma once
// What a host without the phone's screens reads of the find mission (the desktop host's report
// and its scripted run): which view the mission shows, its pop-ups and result text, the clock,
// the card faces and target marks, the scores, the hand-over record, and where a named control
// is drawn, so that it can tap it as a finger would; and a way to start a mission from nothing
// for a scripted run.
//
//   qel::FindMissionReport mission = qel::reportFindMission();
//   engine::Vec2 at;
//   if (qel::controlFramePosition("findscene", "bt1", &at)) ... tap at ...
//
// Engine thread only.
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace qel {

struct FindMissionReport {
    bool open = false;          // the find mission's form is the current main form
    std::string view;           // "intro", "shuffle", "main" or "none"
    std::vector<std::string> popUps;  // open pop-ups, bottom first
    std::string resultText;     // the text of an open "findfinish"
    std::string clockText;      // the clock label ("" while it has none)
    bool clockRunning = false;  // the clock ticks
    int countDown = 0;          // "FSCountDownTime"
    int lastTick = 0;           // "FSEnterDrawingTime"
    int found = 0;              // "FindSceneFindNumImage"
    // Per card: "back", "NN%" (a darkened back), "face" (the finished image) or "empty".
    std::vector<std::string> cards;
    // Per target: "found" or "open", as the target bar marks it.
    std::vector<std::string> targets;
    int allTimeScore = 0;       // "_All_"
    int weekScore = 0;          // this week's total
    // The hand-over record (FindExternInterface).
    bool fromFind = false;
    bool finished = false;
    float progress = 0.0f;
    std::string pictureKey;
};

FindMissionReport reportFindMission();

// "key=value" lines of the report (lists joined by commas).
std::string formatFindMissionReport(const FindMissionReport& report);

// The middle of the first visible control named (layout, name) of the running UI, searched in the
// open pop-ups (the top one first) and then the current main form, in frame pixels with the
// origin at the top left as the host reports touches. False when there is none or no GL view.
bool controlFramePosition(const std::string& layout, const std::string& name, engine::Vec2* at);

// Forgets what earlier runs left of a mission: the countdown, last tick and found count, the
// mission's intro flag and reward guard, and per picture its progress, its tile progress files
// (grid, history, wrong count) and its finished image. Keys that are no plain file names are
// skipped.
void startFindMissionAfresh(const std::vector<std::string>& pictures, const std::string& missionName);

}  // namespace qel
