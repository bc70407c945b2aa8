#include "platform/desktop.h"

namespace kv::platform {

namespace {
// Optional: without an X display there is no desktop, and global typing is refused.
ServiceSlot<Desktop> g_desktop{u"desktop", SlotUse::Optional};
} // namespace

Desktop* setDesktop(Desktop* desktop) {
    return g_desktop.install(desktop);
}

Desktop* desktop() {
    return g_desktop.get();
}

} // namespace kv::platform
