// The errors of one display connection of ours. Xlib has one error handler per process: errors of
// our connections are noted on them (a window that vanished between two queries is no reason to end
// the program), all others go on to the handler that was there before.
#pragma once

#include <X11/Xlib.h>

namespace kv::platform::x11 {

class DisplayErrors {
  public:
    DisplayErrors() = default;
    ~DisplayErrors() { detach(); }
    DisplayErrors(const DisplayErrors&) = delete;
    DisplayErrors& operator=(const DisplayErrors&) = delete;

    // Notes the display's errors from now on, until detach().
    void attach(Display* display);
    void detach();
    Display* display() const { return display_; }
    // The last error code the connection received (0: none).
    int last() const { return last_; }
    // Runs requests and waits for their errors: true when none came.
    template <class Requests> bool withoutErrors(Requests requests) {
        last_ = 0;
        requests();
        XSync(display_, False);
        return last_ == 0;
    }

  private:
    static int noteError(Display* display, XErrorEvent* error);

    Display* display_ = nullptr;
    bool attached_ = false;
    int last_ = 0;
};

} // namespace kv::platform::x11
