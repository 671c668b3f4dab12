/*
 * Numbers a date's week by its Monday and carries each 52 weeks into the year.
 */
#include "shell/WeekKey.h"

#include <cstdio>

std::string currentWeekKey(const engine::LocalTime& date, int offset) {
    const int k = date.weekday;
    // Wednesday (3) on day 10 gives (10 + 7 - 2) / 7 = 2.
    const int w = (date.dayOfYear + 7 + (k == 0 ? -6 : 1 - k)) / 7 + offset;
    const int q = w / 52;
    const int r = w - 52 * q;
    char text[32];
    std::snprintf(text, sizeof text, r <= 9 ? "%d0%d" : "%d%d", date.year + q, r);
    return text;
}

std::string currentWeekKey(int offset) { return currentWeekKey(engine::localTimeNow(), offset); }
