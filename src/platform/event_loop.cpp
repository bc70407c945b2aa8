#include "platform/event_loop.h"

namespace kv::platform {

namespace {
ServiceSlot<TaskPoster> g_poster;
}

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
