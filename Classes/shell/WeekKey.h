#pragma once
// The week key that names this week's score entry ("_week_" + key) and the leaderboard's weekly
// board. The leaderboard server keys weeks the same way, so the odd keys at the turn of the year
// are kept as they are: the last days of December can be week 53, which rolls over into the next
// year's key ("202501" for Monday 30 December 2024), and the days before a year's first Monday are
// week 0 ("202500"); going one week back from week 0 gives a negative remainder ("20250-1").
#include <string>

#include "engine/base/Clock.h"

// The key of the week of `date`, `offset` weeks away (0 this week, -1 last week):
//   w = (dayOfYear + 7 + (weekday == 0 ? -6 : 1 - weekday)) / 7 + offset
//   key = decimal(year + w / 52) then decimal(w % 52), with a "0" between them when w % 52 <= 9
// Both divisions truncate toward zero. Weeks start on Monday.
std::string currentWeekKey(const engine::LocalTime& date, int offset);

// The same for the local time now.
std::string currentWeekKey(int offset);
