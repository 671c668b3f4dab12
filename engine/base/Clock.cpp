#include "engine/base/Clock.h"

#include <chrono>

namespace engine {

double wallClockSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t wallClockWholeSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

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

LocalTime localTimeNow() { return localTimeAt(std::time(nullptr)); }

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
