#pragma once
// printf-style debug log lines: stderr on the desktop, the Android log on a phone.
#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logTag(const char* tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Tests and the desktop host can watch the log; pass an empty function to restore stderr only.
using LogSink = std::function<void(const std::string& tag, const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
