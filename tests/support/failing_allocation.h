// Allocations made to fail on purpose, anywhere in the process: this file's malloc, calloc, realloc
// and aligned allocations take the C library's place, so that operator new and the libraries' own
// allocations (the XML library's pages, zlib's windows, libzip's buffers) fail as well. Linked into
// a test executable (failAllocationAfter), or preloaded into a program (the module
// kavirel_failing_allocation) with the environment variable KAVIREL_FAIL_ALLOCATION="N MINBYTES"
// (or "N MINBYTES on"): the allocation of at least MINBYTES after N more such fails (and, with
// "on", every one of at least MINBYTES after it, as memory that has run out for good), and the
// module then writes FailedAllocationSaid to the standard error. Neither runs under the
// sanitizers, whose allocator is their own.
#pragma once

#include <cstddef>

namespace kv::test {

inline constexpr char FailedAllocationSaid[] = "failing-allocation: the chosen allocation failed\n";

// Makes the allocation of at least minBytes that comes after n more such ones fail, once; the
// ones before and after it are made.
void failAllocationAfter(long n, std::size_t minBytes = 0);
// The same, and every allocation of at least minBytes after it fails too.
void failAllocationsFrom(long n, std::size_t minBytes = 0);
void stopFailingAllocations();
// Whether the allocation chosen by the last failAllocationAfter has come (and failed).
bool allocationFailed();

// The chosen allocation fails until the scope ends (and none after).
struct FailingAllocation {
    FailingAllocation(long n, std::size_t minBytes = 0) { failAllocationAfter(n, minBytes); }
    ~FailingAllocation() { stopFailingAllocations(); }
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
};

} // namespace kv::test
