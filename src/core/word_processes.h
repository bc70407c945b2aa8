// The list of running Word processes that the typing side and the Word converter share.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <vector>

namespace kv {

// The ids of the running Word processes in snapshot order; the single element -1 when none is
// known. Element 1 of the old 1-based list is front().
extern std::vector<std::int32_t> WordProcessIds;

inline constexpr char16_t WordExeName[] = u"winword.exe";

// When at least one process has that executable name (ignoring case), WordProcessIds becomes
// their ids; otherwise it is left as it was. A failure during the walk reports "Gen-FPIs" and keeps
// what was written so far.
void FindProcessIds(TextView exeName);

// WordProcessIds becomes the running Word processes, or {-1} when none runs. Failures end it
// silently.
void RefreshWordProcessIds();

} // namespace kv
