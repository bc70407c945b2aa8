#include "platform/global_hooks.h"

namespace kv::platform {

namespace {
// Optional: without an X display there are no hooks, and global typing is refused.
ServiceSlot<GlobalHooks> g_hooks{u"global hooks", SlotUse::Optional};
} // namespace

GlobalHooks* setGlobalHooks(GlobalHooks* hooks) {
    return g_hooks.install(hooks);
}

GlobalHooks* globalHooks() {
    return g_hooks.get();
}

} // namespace kv::platform
