// Time lines: the value of a list of keys at a time within a span.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "qelCore/component/editorData/ExtendParticleData.h"

using cc::ExtendParticleData;
using Line = ExtendParticleData::TimeLine;
using Checker = ExtendParticleData::TimeLineChecker;

namespace {

// Builds a time line from {percent, value} keys in the order given, so a test can also pass them
// unsorted. Two keys may share a percent, which makes a step.
Line line(std::vector<ExtendParticleData::TimeLinePropertyData> keys) {
    Line l;
    l.keys = std::move(keys);
    return l;
}

// Reads one value through a checker made for this call alone, so no segment found by an earlier
// call can steer the search. The cache test below uses this as its reference.
float at(const Line& l, float time, float total) {
    Checker fresh(&l);
    return fresh.getTimeLineValue(time, total);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

}  // namespace

// A time becomes a percent of the total, and the value is interpolated between the keys around it.
// For hill, 0.5 of 2 is 25 percent, half way from 0 to 50, which gives 5. A time of 3 of 2 is 150
// percent, and the last slope of -0.2 per percent leads from 10 down to -10.
TEST(TimeLine, ValuesAtTimesWithinTheSpan) {
    const Line constant = line({{0, 5}, {100, 5}});
    const Line hill = line({{0, 0}, {50, 10}, {100, 0}});
    const Line step = line({{0, 1}, {50, 1}, {50, 3}, {100, 3}});
    const Line lateStart = line({{20, 4}, {100, 8}});
    const Line single = line({{40, 7}});
    // The last segment has no width here, so carrying its slope onward would divide by zero; the
    // later key's value 3 is expected instead.
    const Line stepAtEnd = line({{0, 0}, {50, 1}, {50, 3}});
    const Line unsorted = line({{80, 1}, {20, 5}, {50, 2}});
    struct Case {
        const char* what;
        const Line* line;
        float time, total, expected;
    } cases[] = {
        {"a constant line ignores the time", &constant, 123, 1, 5},
        {"a constant line ignores a total of 0", &constant, 1, 0, 5},
        {"rising half", &hill, 0.5f, 2, 5},
        {"an interior key is exact", &hill, 1, 2, 10},
        {"falling half", &hill, 1.5f, 2, 5},
        {"the last key", &hill, 2, 2, 0},
        {"after the last key the last segment goes on", &hill, 3, 2, -10},
        {"before a step", &step, 49, 100, 1},
        {"at a step the later value", &step, 50, 100, 3},
        {"after a step", &step, 75, 100, 3},
        {"before the first key: the first value", &lateStart, 10, 100, 4},
        {"a negative time: the first value", &lateStart, -5, 100, 4},
        {"between late keys", &lateStart, 60, 100, 6},
        {"one key before it", &single, 10, 100, 7},
        {"one key after it", &single, 90, 100, 7},
        {"last two keys at one percent, at it", &stepAtEnd, 50, 100, 3},
        {"last two keys at one percent, beyond it", &stepAtEnd, 90, 100, 3},
        {"a total of 0 is the start", &hill, 1, 0, 0},
        {"a negative total is the start", &hill, 1, -2, 0},
        {"a time that is no number is the start", &hill, kNaN, 2, 0},
        {"a total that is no number is the start", &hill, 1, kNaN, 0},
        {"an infinite time is the start", &hill, kInf, 2, 0},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(at(*c.line, c.time, c.total), c.expected) << c.what;

    // Keys out of order (never written by the editor) give some finite value, never a bad index.
    for (float t : {-10.0f, 0.0f, 30.0f, 60.0f, 90.0f, 200.0f}) EXPECT_TRUE(std::isfinite(at(unsorted, t, 100)));
}

TEST(TimeLine, NoTimeLineOrNoKeysGivesZero) {
    Checker unbound;
    EXPECT_EQ(unbound.getTimeLineValue(0.5f, 1), 0.0f);
    const Line empty;
    EXPECT_EQ(at(empty, 0.5f, 1), 0.0f);

    ExtendParticleData set;
    set.timeLines[ExtendParticleData::Life] = line({{0, 2}, {100, 2}});
    EXPECT_EQ(set.getTimeLineByType(ExtendParticleData::Speed), nullptr);
    EXPECT_EQ(set.timeLines.size(), 1u);  // looking never creates one
    ASSERT_NE(set.getTimeLineByType(ExtendParticleData::Life), nullptr);
    EXPECT_EQ(set.getTimeLineByType(ExtendParticleData::Life)->keys.size(), 2u);
}

TEST(TimeLine, ExtremeKeysNeverGiveNaNOrInfinity) {
    // The difference between -FLT_MAX and FLT_MAX overflows a float, and here it is spread over
    // only 1e-30 percent. The time 1e-35 of a total of 1 is 1e-33 percent, which falls inside that
    // first segment.
    const Line steep = line({{0, -FLT_MAX}, {1e-30f, FLT_MAX}, {2e-30f, -FLT_MAX}});
    const Line huge = line({{0, FLT_MAX}, {100, -FLT_MAX}});
    const Line broken = line({{0, kNaN}, {100, kInf}});
    for (const Line* l : {&steep, &huge, &broken}) {
        for (float t : {0.0f, 1e-35f, 0.5f, 1.0f, 10.0f, 1e30f, -1e30f, FLT_MAX}) {
            const float v = at(*l, t, 1);
            EXPECT_TRUE(std::isfinite(v)) << t;
        }
    }
}

TEST(TimeLine, TheCachedSegmentNeverChangesAResult) {
    // One checker shared by particles of different ages, sampled in every order, against a fresh
    // search each time.
    const Line l = line({{0, 0}, {10, 4}, {10, 6}, {35, -2}, {60, 9}, {60, 1}, {100, 3}});
    Checker shared(&l);
    const float total = 1.7f;
    std::vector<float> times;
    for (int i = 0; i <= 40; ++i) times.push_back(total * i / 32);       // rising, past the end
    for (int i = 40; i >= -4; --i) times.push_back(total * i / 32);      // falling, before the start
    // 37 and 41 share no factor, so the remainders jump through 0 to 40: 0, 37, 33, 29 and so on.
    // Remainders 4 and 24 land at about 10 and 60 percent, where the line has its two steps.
    for (int i = 0; i < 60; ++i) times.push_back(total * ((i * 37) % 41) / 40);  // jumping about
    // The comparison is exact, so a kept segment has to give the very value a fresh search gives,
    // also where two keys share a percent.
    for (float t : times) EXPECT_EQ(shared.getTimeLineValue(t, total), at(l, t, total)) << t;

    // Rebinding forgets the segment of the old line.
    const Line other = line({{0, 100}, {100, 200}});
    shared.bind(&other);
    // An index kept from the seven-key line could lie past the two keys of this one.
    EXPECT_EQ(shared.cachedIndex, -1);
    EXPECT_FLOAT_EQ(shared.getTimeLineValue(0.85f, total), 150);
    shared.bind(nullptr);
    EXPECT_EQ(shared.getTimeLineValue(0.85f, total), 0.0f);
}
