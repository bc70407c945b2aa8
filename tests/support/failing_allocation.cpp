#include "support/failing_allocation.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

// The C library's own allocator, which these take the place of; its free() frees what they give.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

// The allocations of at least smallest bytes still to be made before the one that fails; -1: none
// fails.
std::atomic<long> before{-1};
std::atomic<std::size_t> smallest{0};
std::atomic<bool> failed{false};
std::atomic<bool> forGood{false}; // every one from the chosen one on fails
bool sayWhenFailed = false;       // preloaded: the program's standard error tells the test

bool failsNow(std::size_t size) {
    if (size < smallest.load(std::memory_order_relaxed)) return false;
    if (failed.load(std::memory_order_relaxed) && forGood.load(std::memory_order_relaxed)) {
        errno = ENOMEM;
        return true;
    }
    long left = before.load(std::memory_order_relaxed);
    while (left >= 0) {
        if (!before.compare_exchange_weak(left, left - 1)) continue;
        if (left > 0) return false;
        failed = true;
        if (sayWhenFailed) [[maybe_unused]]
            const auto said =
                ::write(2, kv::test::FailedAllocationSaid, std::strlen(kv::test::FailedAllocationSaid));
        errno = ENOMEM;
        return true;
    }
    return false;
}

// Preloaded, the allocation to fail comes from the environment before the program's own start.
__attribute__((constructor)) void readChosenAllocation() {
    const char* chosen = std::getenv("KAVIREL_FAIL_ALLOCATION");
    if (!chosen) return;
    char* end = nullptr;
    const long n = std::strtol(chosen, &end, 10);
    const unsigned long minBytes = std::strtoul(end, &end, 10);
    sayWhenFailed = true;
    if (std::strstr(end, "on"))
        kv::test::failAllocationsFrom(n, minBytes);
    else
        kv::test::failAllocationAfter(n, minBytes);
}

} // namespace

namespace kv::test {

void failAllocationAfter(long n, std::size_t minBytes) {
    before = -1;
    forGood = false;
    failed = false;
    smallest = minBytes;
    before = n;
}

void failAllocationsFrom(long n, std::size_t minBytes) {
    failAllocationAfter(n, minBytes);
    forGood = true;
}

void stopFailingAllocations() {
    before = -1;
    forGood = false;
}

bool allocationFailed() {
    return failed;
}

} // namespace kv::test

extern "C" {

void* malloc(std::size_t size) noexcept {
    return failsNow(size) ? nullptr : __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    return failsNow(count * size) ? nullptr : __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t size) noexcept {
    return size > 0 && failsNow(size) ? nullptr : __libc_realloc(p, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    return failsNow(size) ? nullptr : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    return memalign(alignment, size);
}

int posix_memalign(void** p, std::size_t alignment, std::size_t size) noexcept {
    void* made = memalign(alignment, size);
    if (!made) return ENOMEM;
    *p = made;
    return 0;
}

} // extern "C"
