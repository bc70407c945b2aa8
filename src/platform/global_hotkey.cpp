#include "platform/global_hotkey.h"

namespace kv::platform {

namespace {
// Optional: without an X display there is no hotkey.
ServiceSlot<GlobalHotkeys> g_hotkeys{u"global hotkeys", SlotUse::Optional};
} // namespace

GlobalHotkeys* setGlobalHotkeys(GlobalHotkeys* hotkeys) {
    return g_hotkeys.install(hotkeys);
}

GlobalHotkeys* globalHotkeys() {
    return g_hotkeys.get();
}

} // namespace kv::platform
