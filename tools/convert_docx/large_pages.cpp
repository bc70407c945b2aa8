#include "large_pages.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

// The sanitizers' allocator keeps no heap of the C library's, and pairs its own new with its delete.
#if defined(__SANITIZE_ADDRESS__)

void kv::tools::askLargePagesForTheHeap() {}

#else

namespace {

constexpr std::uintptr_t SmallPage = 4096;
constexpr std::uintptr_t LargePage = std::uintptr_t(2) << 20;

// The end of the heap as far as it is marked; 0 while nothing is asked.
std::atomic<std::uintptr_t> markedEnd{0};

std::uintptr_t heapEnd() {
    return reinterpret_cast<std::uintptr_t>(::sbrk(0)) & ~(SmallPage - 1);
}

// Marks what the heap grew by since the last mark, once that is a large page or more: the C
// library has touched only the start of it yet. Reading the heap's end costs no system call.
void markGrownHeap() noexcept {
    std::uintptr_t from = markedEnd.load(std::memory_order_relaxed);
    if (from == 0) return;
    const std::uintptr_t end = heapEnd();
    if (end < from + LargePage || !markedEnd.compare_exchange_strong(from, end)) return;
    ::madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
}

} // namespace

void kv::tools::askLargePagesForTheHeap() {
    std::string enabled;
    std::getline(std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled"), enabled);
    if (enabled.empty() || enabled.find("[never]") != std::string::npos) return;
    // Where the environment tells the C library whether to ask, it is the user's choice.
    if (const char* tunables = std::getenv("GLIBC_TUNABLES");
        tunables && std::string_view(tunables).find("glibc.malloc.hugetlb") != std::string_view::npos)
        return;
    // The heap grows in steps of many large pages, so that each step is mostly whole ones.
    mallopt(M_TOP_PAD, 64 << 20);
    markedEnd.store(heapEnd(), std::memory_order_relaxed);
}

// Every allocation of the C++ code passes here: after one, the heap's growth is marked.
void* operator new(std::size_t size) {
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            markGrownHeap();
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

#endif
