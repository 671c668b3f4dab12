#pragma once
// Time. Game logic takes time as an input (the frame step's dt); these are for what needs the
// calendar or a timestamp: the week key, drawing times, timestamps of saves, the find mission's
// countdown while the player is away.
//
// The wall clock can be set: while set it stands still at the time given and moves only when
// advanced, so tests (and scripted runs) decide what "now" is:
//
//   engine::setWallClock(1700000000);   // the wall clock reads 1700000000 s from now on
//   engine::advanceWallClock(90);       // ... and now 1700000090 s
//   engine::releaseWallClock();         // back to the system's clock
//
// Every reading of the wall clock (wallClockSeconds, wallClockWholeSeconds, localTimeNow)
// follows it; the monotonic clock does not.
#include <cstdint>
#include <ctime>

namespace engine {

// Wall clock: seconds since 1970-01-01 UTC, with the fraction.
double wallClockSeconds();
// Wall clock in whole seconds (the fraction dropped).
int64_t wallClockWholeSeconds();

// Sets the wall clock to `seconds` since the epoch until it is released.
void setWallClock(double seconds);
// Moves the set wall clock by `seconds` (negative goes back); a clock that is not set is set to
// the system's time plus `seconds`.
void advanceWallClock(double seconds);
// The wall clock follows the system's clock again.
void releaseWallClock();
bool isWallClockSet();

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
// The local time of the wall clock.
LocalTime localTimeNow();

// Monotonic seconds from an arbitrary start: for measuring spans, never for dates.
double monotonicSeconds();

}  // namespace engine
