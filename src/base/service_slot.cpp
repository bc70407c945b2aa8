/*
 * Records each call that met an empty service slot and reports it. The name goes onto a locked
 * list, to standard error and to the installed problem reporter. failMissingService then also
 * throws "Object required", and takeMissingServicesMet hands the list to the test mains.
 */
#include "base/service_slot.h"

#include "base/failure.h"

#include <cstdio>
#include <mutex>

namespace kv {

namespace {
std::mutex g_metLock;
// Only the name pointers are kept, not copies of the text, so a name must outlive its entry.
std::vector<const char16_t*>& met() {
    static std::vector<const char16_t*> names;
    return names;
}

Failure missingServiceFailure(const char16_t* name) {
    return {failure_no::ObjectRequired, u"Korvel++",
            u"Object required: the " + Text(name) + u" service is not installed"};
}
} // namespace

void reportMissingService(const char16_t* name) noexcept {
    try {
        const Failure failure = missingServiceFailure(name);
        {
            const std::lock_guard lock(g_metLock);
            met().push_back(name);
        }
        // Standard error too: the reporter may be the one missing.
        std::fprintf(stderr, "Korvel++: %s\n", toUtf8(failure.description).c_str());
        ReportProblem(u"Missing service", failure);
    } catch (...) {
    }
}

void failMissingService(const char16_t* name) {
    reportMissingService(name);
    throw FailureError(missingServiceFailure(name));
}

std::vector<const char16_t*> takeMissingServicesMet() {
    const std::lock_guard lock(g_metLock);
    std::vector<const char16_t*> names;
    // Swapping hands over every name met so far and leaves the list empty for the next test.
    names.swap(met());
    return names;
}

} // namespace kv
