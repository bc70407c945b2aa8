// The desktop as the typing side sees it: the foreground window and its application, a window's
// class, title and visibility, the focused control and its caret.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace kv::platform {

using WindowId = std::uintptr_t; // 0: no window

// The class a desktop gives its taskbar.
inline constexpr char16_t TaskbarWindowClass[] = u"Shell_TrayWnd";

struct CaretPlace {
    WindowId window = 0; // the control that shows the caret
    int x = 0;           // screen coordinates of the caret's top left
    int y = 0;
};

class Desktop {
  public:
    virtual ~Desktop() = default;
    virtual WindowId foregroundWindow() const = 0;
    // The application (its input thread) a window belongs to; 0 for no such window.
    virtual std::uint32_t windowClient(WindowId window) const = 0;
    virtual Text windowClass(WindowId window) const = 0;
    virtual Text windowTitle(WindowId window) const = 0;
    virtual bool isWindowVisible(WindowId window) const = 0;
    // The process a window belongs to; 0 for no such window.
    virtual std::uint32_t windowProcess(WindowId window) const = 0;
    // The application (input thread) of the program's own windows.
    virtual std::uint32_t ownClient() const = 0;
    // The control with the keyboard focus in the foreground application, or 0.
    virtual WindowId focusWindow() const = 0;
    // The control with the keyboard focus in the application of a window, or 0.
    virtual WindowId focusWindowOf(WindowId window) const = 0;
    // Where the desktop cannot tell where the caret is (a desktop without carets), none.
    virtual std::optional<CaretPlace> caret() const = 0;
    virtual std::optional<CaretPlace> caretOf(WindowId window) const = 0;
    virtual bool setForeground(WindowId window) = 0;
    virtual bool setFocus(WindowId window) = 0;
    // A count that moves whenever an answer above may have changed: a window shown, hidden, made
    // or gone, the foreground or the focus moved, a key or a button. None where the desktop cannot
    // tell, so that every answer is to be asked again.
    virtual std::optional<std::uint64_t> changeCount() const { return std::nullopt; }
    // Asks to be told, on the program's thread, after the change count moved (empty: no more).
    // A desktop without a count never tells.
    virtual void setChangeListener(std::function<void()> listener) { (void)listener; }
};

// Installs the desktop (nullptr: none). Returns the previous one.
Desktop* setDesktop(Desktop* desktop);
Desktop* desktop();

} // namespace kv::platform
