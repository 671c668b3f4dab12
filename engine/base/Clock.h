#pragma once
// Time. Game logic takes time as an input (the frame step's dt); these are for what needs the
// calendar or a timestamp: the week key, drawing times, timestamps of saves.
#include <cstdint>
#include <ctime>

namespace engine {

// Wall clock: seconds since 1970-01-01 UTC, with the fraction.
double wallClockSeconds();
// Wall clock in whole seconds (truncated).
int64_t wallClockWholeSeconds();

// Calendar breakdown of a moment in the local time zone.
struct LocalTime {
    int year = 1970;      // calendar year, e.g. 2024
    int month = 1;        // 1 = January ... 12
    int dayOfMonth = 1;   // 1 ... 31
    int dayOfYear = 0;    // 0 = 1 January ... 365
    int weekday = 4;      // 0 = Sunday, 1 = Monday ... 6 = Saturday
    int hour = 0;         // 0 ... 23
    int minute = 0;       // 0 ... 59
    int second = 0;       // 0 ... 60 (a leap second)
};
LocalTime localTimeAt(std::time_t t);
LocalTime localTimeNow();

// Monotonic seconds from an arbitrary start: for measuring spans, never for dates.
double monotonicSeconds();

}  // namespace engine
