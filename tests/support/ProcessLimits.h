#pragma once
// The process running short of what the kernel gives it, for tests of code that must not lose
// data when a read fails for a reason other than "no such file".
//
//     {
//         testing_support::NoFileDescriptorsLeft exhausted;  // every open() now fails with EMFILE
//         store.reload();
//     }                                                      // and works again here
//
// And counts of what the process holds, for tests of bounds on threads and connections.
#include <sys/resource.h>

#include <vector>

namespace testing_support {

// Uses up every file descriptor the process may open, as a process that leaks them would: the
// soft limit is lowered to just above the descriptors in use (so that this is quick), the rest
// are filled with duplicates. The destructor closes them and restores the limit.
class NoFileDescriptorsLeft {
public:
    NoFileDescriptorsLeft();
    ~NoFileDescriptorsLeft();
    NoFileDescriptorsLeft(const NoFileDescriptorsLeft&) = delete;
    NoFileDescriptorsLeft& operator=(const NoFileDescriptorsLeft&) = delete;

private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// Threads and open file descriptors of this process now.
int threadCount();
int openFileDescriptorCount();

}  // namespace testing_support
