#include "core/word_processes.h"

#include "base/failure.h"
#include "platform/process_list.h"

namespace kv {

std::vector<std::int32_t> WordProcessIds{-1};

void FindProcessIds(TextView exeName) {
    std::vector<platform::ProcessEntry> snapshot;
    try {
        if (!platform::processSnapshotSource().takeSnapshot(snapshot)) return;
    } catch (...) {
        return; // no snapshot: the list stays as it was
    }
    reportOnFailure(u"Gen-FPIs", [&] {
        std::size_t found = 0;
        for (const auto& p : snapshot) {
            if (!equalsIgnoreCase(p.exeName, exeName)) continue;
            // The first match replaces the list; each further one extends it.
            WordProcessIds.resize(++found);
            WordProcessIds[found - 1] = p.pid;
        }
    });
}

void RefreshWordProcessIds() {
    skipOnFailure([] {
        std::vector<platform::ProcessEntry> snapshot;
        if (!platform::processSnapshotSource().takeSnapshot(snapshot)) return;
        std::vector<std::int32_t> ids;
        for (const auto& p : snapshot)
            if (equalsIgnoreCase(p.exeName, WordExeName)) ids.push_back(p.pid);
        if (ids.empty()) ids.push_back(-1);
        WordProcessIds = std::move(ids);
    });
}

} // namespace kv
