/*
 * Reads the process's own entries under /proc to count threads and descriptors, and uses the
 * highest open descriptor to exhaust the rest quickly under a lowered soft limit.
 */
#include "support/ProcessLimits.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {
namespace {

int countEntries(const char* dir) {
    std::error_code ec;
    int n = 0;
    // The error_code overloads keep this from throwing; a directory that cannot be opened counts
    // as 0.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) ++n;
    return n;
}

int highestOpenDescriptor() {
    int highest = 2;
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end; it.increment(ec))
        highest = std::max(highest, std::atoi(it->path().filename().c_str()));
    return highest;
}

}  // namespace

NoFileDescriptorsLeft::NoFileDescriptorsLeft() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    // The limit is one above the highest number allowed: with 9 as the highest open descriptor it
    // becomes 25, leaving 10 to 24 and any gaps below to fill.
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, static_cast<rlim_t>(highestOpenDescriptor()) + 16);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    for (;;) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) break;
        taken_.push_back(fd);
    }
}

NoFileDescriptorsLeft::~NoFileDescriptorsLeft() {
    for (int fd : taken_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
}

int threadCount() { return countEntries("/proc/self/task"); }

// The directory iterator holds a descriptor of its own while it counts.
int openFileDescriptorCount() { return countEntries("/proc/self/fd") - 1; }

}  // namespace testing_support
