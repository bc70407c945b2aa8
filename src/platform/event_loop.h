// Work handed to the event loop, to run once the current event has been handled: what may not
// happen inside a hook procedure (a modal box would stall the desktop's input) waits for it.
#pragma once

#include "base/service_slot.h"

#include <functional>

namespace kv::platform {

class TaskPoster {
  public:
    virtual ~TaskPoster() = default;
    virtual void post(std::function<void()> task) = 0;
    // Handles the events that are waiting, then returns.
    virtual void serviceEvents() {}
};

// Installs the event loop's poster (nullptr: none). Returns the previous one.
TaskPoster* setTaskPoster(TaskPoster* poster);
// Runs the task when the event loop is back; at once when no event loop is installed.
void postTask(std::function<void()> task);
// Tasks posted and not yet run: a source of events that hands the loop several at a time (the X11
// desktop's keys) gives way to them first, so that what an event's handling left to the loop (an
// LFK's map read after the key that chose it) is done before the next event is handled.
bool postedTasksWaiting();
// Lets the event loop handle what is waiting (nothing without an event loop).
void serviceEvents();

} // namespace kv::platform
