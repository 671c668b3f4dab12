/*
 * Checks the year-and-week text that currentWeekKey builds from a local calendar date and an
 * offset in weeks. A table feeds it fixed dates around New Year, each turned into a LocalTime by
 * localDate, and a second test compares the form that reads the clock with the form that is handed
 * a date.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/base/Clock.h"
#include "shell/WeekKey.h"

namespace {

// The local calendar breakdown of noon on a date, as the engine's clock gives it.
engine::LocalTime localDate(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // A negative value lets mktime work out daylight saving for that date by itself.
    tm.tm_isdst = -1;
    return engine::localTimeAt(std::mktime(&tm));
}

}  // namespace

TEST(WeekKey, DatesAroundTheTurnOfTheYear) {
    struct Case {
        int year, month, day, offset;
        const char* key;
        const char* what;
    };
    // The expected keys fit w = week + offset, with the year moved by w / 52 and w % 52 written
    // after it. Week 53 of 2024 gives 1 and 1, so 202501; week 1 of 2025 with offset -54 gives w =
    // -53, so -1 and -1, and 20240-1.
    const Case cases[] = {
        {2024, 12, 30, 0, "202501", "Monday, week 53 rolls into the next year"},
        {2024, 12, 31, 0, "202501", "Tuesday, week 53"},
        {2025, 1, 1, 0, "202500", "Wednesday before the first Monday: week 0"},
        {2025, 1, 5, 0, "202500", "Sunday ends week 0"},
        {2025, 1, 6, 0, "202501", "first Monday"},
        {2026, 12, 31, 0, "202700", "Thursday, week 52"},
        {2026, 2, 16, 0, "202607", "week 7"},
        {2025, 3, 10, 0, "202510", "week 10: no padding"},
        {2025, 3, 9, 0, "202509", "Sunday of week 9"},
        {2025, 1, 1, -1, "20250-1", "last week from week 0: negative remainder"},
        {2025, 1, 13, -1, "202501", "last week from week 2"},
        {2024, 12, 30, -1, "202500", "last week from week 53"},
        {2025, 1, 6, 52, "202601", "a year ahead"},
        {2025, 1, 6, -54, "20240-1", "truncating division for w = -53"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(currentWeekKey(localDate(c.year, c.month, c.day), c.offset), c.key) << c.what;
    }
}

TEST(WeekKey, NowIsTheKeyOfToday) {
    const engine::LocalTime before = engine::localTimeNow();
    const std::string key = currentWeekKey(0);
    // Equal unless the week turned between the two readings.
    if (before.dayOfYear == engine::localTimeNow().dayOfYear) {
        EXPECT_EQ(key, currentWeekKey(before, 0));
    }
}
