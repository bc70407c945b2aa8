#include "platform/event_loop.h"

namespace kv::platform {

namespace {
// Optional: without an event loop a posted task runs at once.
ServiceSlot<TaskPoster> g_poster{u"task poster", SlotUse::Optional};
// Posted and not yet run (the event loop's thread only).
int g_waiting = 0;
} // namespace

TaskPoster* setTaskPoster(TaskPoster* poster) {
    return g_poster.install(poster);
}

void postTask(std::function<void()> task) {
    if (!g_poster) {
        task();
        return;
    }
    ++g_waiting;
    g_poster->post([task = std::move(task)] {
        --g_waiting;
        task();
    });
}

bool postedTasksWaiting() {
    return g_waiting > 0;
}

void serviceEvents() {
    if (g_poster) g_poster->serviceEvents();
}

} // namespace kv::platform
