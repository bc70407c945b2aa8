#include "platform/cursor.h"

namespace kv::platform {

namespace {
CursorService* g_cursor = nullptr;
}

CursorService* setCursorService(CursorService* service) {
    CursorService* prev = g_cursor;
    g_cursor = service;
    return prev;
}

BusyCursor::BusyCursor() {
    if (g_cursor) g_cursor->setBusy(true);
}

BusyCursor::~BusyCursor() {
    if (g_cursor) g_cursor->setBusy(false);
}

} // namespace kv::platform
