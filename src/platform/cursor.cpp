#include "platform/cursor.h"

#include "base/service_slot.h"

namespace kv::platform {

namespace {
ServiceSlot<CursorService> g_cursor;
}

CursorService* setCursorService(CursorService* service) {
    return g_cursor.install(service);
}

BusyCursor::BusyCursor() {
    if (g_cursor) g_cursor->setBusy(true);
}

BusyCursor::~BusyCursor() {
    if (g_cursor) g_cursor->setBusy(false);
}

} // namespace kv::platform
