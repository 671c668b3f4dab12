#pragma once
// What a host without the phone's screens reads of the ranking scene (the desktop host's report
// and its headless run): which forms are open, the leaderboard form's page and boards, and where
// a control is on the screen, so that it can tap it as a finger would.
//
//     std::string lines = qel::rankingReport();   // "scene=RankScene\npopups=lb\npage=1\n..."
//     engine::Vec2 at;
//     if (qel::controlFramePoint("lb", "or8", &at)) ... tap at ...
//
// Engine thread only.
#include <string>

#include "engine/base/Math.h"

namespace qel {

// "key=value" lines:
//   scene     "RankScene" when the ranking scene is held, else "none"
//   popups    the open pop-ups' names, bottom first, joined by ","
//   me        the signed-in player's id and name ("u42 Ann"; empty when none)
//   page      the leaderboard form's current page (-1 without the form)
//   loading   "true" while its loading mark shows
//   board<p>  for pages 0 (friends), 1 (this week), 2 (all time): the entries received, -1 before
//             any arrived; with board<p>.own = "rank|score", board<p>.top = "rank|name|score" and
//             board<p>.row<i> = "rank|name|score|own" ("own" marks the player's row; names as the
//             rows show them)
std::string rankingReport();

// The centre of a control of the top-most open pop-up `form`, in frame pixels with the origin at
// the top left (as the host reports touches). False when there is no such control or no GL view.
bool controlFramePoint(const std::string& form, const std::string& control, engine::Vec2* out);

}  // namespace qel
