#include "platform/cursor.h"

#include "base/service_slot.h"

namespace kv::platform {

namespace {
// Optional: the wait cursor is only a hint, and the command-line tools run the same routines
// without a display.
ServiceSlot<CursorService> g_cursor{u"cursor", SlotUse::Optional};
} // namespace

CursorService* setCursorService(CursorService* service) {
    return g_cursor.install(service);
}

BusyCursor::BusyCursor() {
    g_cursor.ifInstalled([](CursorService& c) { c.setBusy(true); });
}

BusyCursor::~BusyCursor() {
    g_cursor.ifInstalled([](CursorService& c) { c.setBusy(false); });
}

} // namespace kv::platform
