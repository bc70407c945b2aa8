#include "lfk/main_window_floater.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {
ServiceSlot<MainWindowFloater>& slot() {
    static ServiceSlot<MainWindowFloater> s;
    return s;
}
} // namespace

MainWindowFloater* setMainWindowFloater(MainWindowFloater* floater) {
    return slot().install(floater);
}

MainWindowFloater& mainWindowFloater() {
    if (!slot()) throw FailureError(failure_no::ObjectRequired, u"Object required");
    return *slot().get();
}

bool hasMainWindowFloater() {
    return static_cast<bool>(slot());
}

} // namespace kv::lfk
