#include "engine/base/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

// The set wall clock. Read on any thread (HTTP workers stamp their logs), set on the engine
// thread or by a test; a reader sees either the old or the new setting whole.
std::atomic<bool> clockSet{false};
std::atomic<double> clockValue{0.0};

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double wallClockSeconds() { return clockSet.load() ? clockValue.load() : systemSeconds(); }

int64_t wallClockWholeSeconds() {
    if (clockSet.load()) {
        const double value = clockValue.load();
        // Far outside any calendar: pinned rather than overflowing the conversion.
        if (!(value > -9.0e18)) return value != value ? 0 : INT64_MIN;
        if (value >= 9.0e18) return INT64_MAX;
        return static_cast<int64_t>(std::floor(value));
    }
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void setWallClock(double seconds) {
    clockValue.store(seconds);
    clockSet.store(true);
}

void advanceWallClock(double seconds) {
    const double base = clockSet.load() ? clockValue.load() : systemSeconds();
    setWallClock(base + seconds);
}

void releaseWallClock() { clockSet.store(false); }

bool isWallClockSet() { return clockSet.load(); }

LocalTime localTimeAt(std::time_t t) {
    LocalTime out;
    std::tm parts{};
    if (!localtime_r(&t, &parts)) return out;  // out of the calendar's range: the epoch
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.dayOfMonth = parts.tm_mday;
    out.dayOfYear = parts.tm_yday;
    out.weekday = parts.tm_wday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return out;
}

LocalTime localTimeNow() { return localTimeAt(static_cast<std::time_t>(wallClockWholeSeconds())); }

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
