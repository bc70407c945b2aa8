// The input focus and the stacking order of the top-level windows on the test's X server, and the
// pointer's place, read and set on a connection of its own. Xlib stays in its source file (its macros clash
// with the test framework's names).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct _XDisplay;

namespace kv::test::x11 {

class XWindowState {
  public:
    XWindowState();
    ~XWindowState();
    XWindowState(const XWindowState&) = delete;
    XWindowState& operator=(const XWindowState&) = delete;

    void focus(std::uintptr_t window);
    // Moves the pointer to a point of the screen, as the user's mouse does.
    void pointTo(int x, int y);
    // Presses and lets go the middle button where the pointer is (the selection's paste).
    void middleClick();
    std::uintptr_t focused();
    // Resizes a window as another client may (no window manager stands between).
    void resize(std::uintptr_t window, int width, int height);
    // The window's size as the server has it.
    std::pair<int, int> sizeOf(std::uintptr_t window);
    // Whether `upper` stands above `lower`: in the window manager's stacking list where one runs,
    // else among the root window's children.
    bool above(std::uintptr_t upper, std::uintptr_t lower);
    // The window the window manager calls active (0 without one).
    std::uintptr_t activeWindow();
    // Whether a window manager runs (it names itself on the root window).
    bool windowManagerRuns();

  private:
    _XDisplay* display_;
};

} // namespace kv::test::x11
