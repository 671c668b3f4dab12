/*
 * Tests the seeded random functions and the wall, monotonic and calendar clocks. The random tests
 * seed, draw, seed again and expect the same numbers. The calendar tests put a ZoneScope around
 * their calls, because local time depends on the TZ variable of the whole process. The settable
 * wall clock is shared state too, so the test that sets it has to release it at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Random.h"

using namespace engine;

TEST(Random, SeedRepeatsAndRangesHold) {
    seedRandom(1234);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(randomInt(0, 1000));
    seedRandom(1234);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(randomInt(0, 1000), first[i]);

    std::set<int> seen;
    // Each of the three values comes up about 333 times in 1000 draws, and the sequence follows
    // from the seed above, so the size check does not fail by chance.
    for (int i = 0; i < 1000; ++i) {
        int v = randomInt(4, 2);  // reversed bounds mean [2, 4]
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 3u);  // both ends included
    EXPECT_EQ(randomInt(7, 7), 7);

    for (int i = 0; i < 10000; ++i) {
        float f = randomFloat(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LT(f, 1.0f);
    }
    EXPECT_EQ(randomFloat(3.0f, 3.0f), 3.0f);
    // The narrowest range a float has still stays below max.
    float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    // No float lies between these two bounds, so lo is the one allowed result. A plain lo + r *
    // (hi - lo) could round up to hi.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(randomFloat(lo, hi), lo);

    seedRandom(5);
    // A draw taken straight from the engine equals randomU32 after the same seed, so that function
    // hands on the raw output unchanged.
    uint32_t raw = randomEngine()();
    seedRandom(5);
    EXPECT_EQ(randomU32(), raw);

    seedPlainRandom(9);
    int p = plainRandom();
    seedPlainRandom(9);
    EXPECT_EQ(plainRandom(), p);
    EXPECT_GE(p, 0);
    EXPECT_LE(p, kPlainRandomMax);
}

namespace {
// Runs the body with the local time zone set to `zone`, then restores it.
struct ZoneScope {
    std::string saved;
    bool had;
    explicit ZoneScope(const char* zone) {
        const char* old = std::getenv("TZ");
        had = old != nullptr;
        // The text is copied at once, since the setenv below may overwrite the storage that getenv
        // points into. The flag keeps an unset variable apart from an empty one.
        if (had) saved = old;
        setenv("TZ", zone, 1);
        // The C library may go on using the old zone until tzset reads the variable again.
        tzset();
    }
    ~ZoneScope() {
        if (had) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
        tzset();
    }
};
}  // namespace

TEST(Clock, LocalTimeBreakdown) {
    ZoneScope utc("UTC0");
    struct Case {
        std::time_t t;
        LocalTime expected;
    };
    // Months and days of the month count from 1, but days of the year from 0 and weekdays from
    // Sunday as 0. For 10 March 2024 that is 31 + 29 + 9 = 69.
    const Case cases[] = {
        // 2024-03-10 12:34:56, a Sunday, day 69 of a leap year.
        {1710074096, {2024, 3, 10, 69, 0, 12, 34, 56}},
        // 2023-01-01 00:00:00, a Sunday, the year's first day.
        {1672531200, {2023, 1, 1, 0, 0, 0, 0, 0}},
        // 2023-12-31 23:59:59, a Sunday, the last day.
        {1704067199, {2023, 12, 31, 364, 0, 23, 59, 59}},
        // 2025-06-04 (a Wednesday).
        {1749038400, {2025, 6, 4, 154, 3, 12, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        LocalTime lt = localTimeAt(c.t);
        EXPECT_EQ(lt.year, c.expected.year);
        EXPECT_EQ(lt.month, c.expected.month);
        EXPECT_EQ(lt.dayOfMonth, c.expected.dayOfMonth);
        EXPECT_EQ(lt.dayOfYear, c.expected.dayOfYear);
        EXPECT_EQ(lt.weekday, c.expected.weekday);
        EXPECT_EQ(lt.hour, c.expected.hour);
        EXPECT_EQ(lt.minute, c.expected.minute);
        EXPECT_EQ(lt.second, c.expected.second);
    }
    {
        // In a TZ text the sign is reversed, so -2 lies east of UTC. 23:59:59 on 31 December
        // becomes 01:59:59 on 1 January 2024. When the inner scope ends, it puts "UTC0" back.
        ZoneScope east("XYZ-2");  // two hours ahead of UTC
        EXPECT_EQ(localTimeAt(1704067199).year, 2024);
        EXPECT_EQ(localTimeAt(1704067199).hour, 1);
    }
}

TEST(Clock, WallAndMonotonicClocksAgreeWithTheSystem) {
    double wall = wallClockSeconds();
    std::time_t now = std::time(nullptr);
    EXPECT_NEAR(wall, static_cast<double>(now), 2.0);
    EXPECT_NEAR(static_cast<double>(wallClockWholeSeconds()), wall, 2.0);
    double a = monotonicSeconds();
    double b = monotonicSeconds();
    // Two quick readings may be equal, so only a step backwards is an error.
    EXPECT_LE(a, b);
}

TEST(Clock, ASetWallClockStandsStillUntilAdvancedOrReleased) {
    setWallClock(1700000000.75);
    EXPECT_TRUE(isWallClockSet());
    EXPECT_DOUBLE_EQ(wallClockSeconds(), 1700000000.75);
    EXPECT_EQ(wallClockWholeSeconds(), 1700000000);
    advanceWallClock(90);
    EXPECT_EQ(wallClockWholeSeconds(), 1700000090);
    // The fraction is kept between steps: 1700000000.75 + 90 - 100.5 is 1699999990.25, of which
    // the whole seconds are 1699999990.
    advanceWallClock(-100.5);
    EXPECT_EQ(wallClockWholeSeconds(), 1699999990);
    // The calendar follows the set clock: 2023-11-14 22:13:10 UTC.
    {
        ZoneScope utc("UTC0");
        const LocalTime lt = localTimeNow();
        EXPECT_EQ(lt.year, 2023);
        EXPECT_EQ(lt.month, 11);
        EXPECT_EQ(lt.dayOfMonth, 14);
        EXPECT_EQ(lt.hour, 22);
    }
    // Settings far outside any calendar are pinned, not overflowed.
    setWallClock(1e30);
    // Converting a double that does not fit the integer type is undefined in C++, so the value has
    // to be limited before the cast.
    EXPECT_EQ(wallClockWholeSeconds(), INT64_MAX);
    setWallClock(-1e30);
    EXPECT_EQ(wallClockWholeSeconds(), INT64_MIN);
    releaseWallClock();
    EXPECT_FALSE(isWallClockSet());
    EXPECT_NEAR(wallClockSeconds(), static_cast<double>(std::time(nullptr)), 2.0);
}
