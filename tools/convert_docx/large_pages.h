// Large pages for the heap a conversion grows, asked for from inside the process.
#pragma once

namespace kv::tools {

// From now on the memory the C library's heap grows into is marked for large pages (where the
// system gives them to memory that asks), as it grows: a big document's conversion touches
// hundreds of megabytes once, and with large pages it misses the processor's page caches far less
// and faults 512 times less often. Nothing where the system gives no large pages.
void askLargePagesForTheHeap();

} // namespace kv::tools
