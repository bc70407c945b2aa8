#include "platform/event_loop.h"

namespace kv::platform {

namespace {
// Optional: without an event loop a posted task runs at once.
ServiceSlot<TaskPoster> g_poster{u"task poster", SlotUse::Optional};
} // namespace

TaskPoster* setTaskPoster(TaskPoster* poster) {
    return g_poster.install(poster);
}

void postTask(std::function<void()> task) {
    if (g_poster)
        g_poster->post(std::move(task));
    else
        task();
}

void serviceEvents() {
    if (g_poster) g_poster->serviceEvents();
}

} // namespace kv::platform
