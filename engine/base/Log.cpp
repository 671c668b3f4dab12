/*
 * Formats each message into one line, writes it to the platform's log, then hands the same text to
 * the installed sink, if there is one. A mutex guards the sink across threads.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}

void emit(const char* tag, const char* format, va_list args) {
    // Longer messages are cut to 4095 characters plus the terminator.
    char buffer[4096];
    vsnprintf(buffer, sizeof(buffer), format, args);
#ifdef __ANDROID__
    __android_log_print(ANDROID_LOG_DEBUG, tag, "%s", buffer);
#else
    std::fprintf(stderr, "[%s] %s\n", tag, buffer);
#endif
    // Held while the sink runs, so a sink must not log or call setLogSink itself: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) sink()(tag, buffer);
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit("engine", format, args);
    va_end(args);
}

void logTag(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    emit(tag, format, args);
    va_end(args);
}

void setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink() = std::move(s);
}

}  // namespace engine
