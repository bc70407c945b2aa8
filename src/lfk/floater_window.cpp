#include "lfk/floater_window.h"

#include "base/failure.h"

namespace kv::lfk {

namespace {
ServiceSlot<FloaterWindow>& slot() {
    static ServiceSlot<FloaterWindow> s;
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
