// The global operator new of every benchmark program, counted (one relaxed atomic add per
// allocation); bench::allocationCount reads the count. GL drivers allocate with malloc, which is
// not counted. GCC cannot see that these replace the global pair, hence its mismatch warning.
#include <stdlib.h>

#include <atomic>
#include <new>

#include "support/BenchSupport.h"

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<size_t> allocations{0};
}

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace bench {

size_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

}  // namespace bench
