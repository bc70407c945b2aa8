#include "lfk/floater_access.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {
ServiceSlot<FloaterWindow>& slot() {
    // Optional: the floater window is not always open.
    static ServiceSlot<FloaterWindow> s{u"floater window", SlotUse::Optional};
    return s;
}
} // namespace

FloaterWindow* setFloaterWindow(FloaterWindow* floater) {
    return slot().install(floater);
}

FloaterWindow* installedFloaterWindow() {
    return slot().get();
}

FloaterWindow& floaterWindow() {
    return required(slot().get());
}

} // namespace kv::lfk
