// The simulated desktop as X11 serves it: no caret another application's window can be asked for.
// Installed as the desktop while it lives.
#pragma once

#include "base/service_slot.h"
#include "platform/desktop.h"
#include "platform/sim/sim_desktop.h"

#include <optional>

namespace kv::test {

class CaretlessDesktop : public platform::Desktop {
  public:
    explicit CaretlessDesktop(platform::sim::SimDesktop& d) : desk(d) {}
    platform::WindowId foregroundWindow() const override { return desk.foregroundWindow(); }
    std::uint32_t windowClient(platform::WindowId w) const override { return desk.windowClient(w); }
    Text windowClass(platform::WindowId w) const override { return desk.windowClass(w); }
    Text windowTitle(platform::WindowId w) const override { return desk.windowTitle(w); }
    bool isWindowVisible(platform::WindowId w) const override { return desk.isWindowVisible(w); }
    std::uint32_t windowProcess(platform::WindowId w) const override { return desk.windowProcess(w); }
    std::uint32_t ownClient() const override { return desk.ownClient(); }
    platform::WindowId focusWindow() const override { return desk.focusWindow(); }
    platform::WindowId focusWindowOf(platform::WindowId w) const override { return desk.focusWindowOf(w); }
    std::optional<platform::CaretPlace> caret() const override { return std::nullopt; }
    std::optional<platform::CaretPlace> caretOf(platform::WindowId) const override { return std::nullopt; }
    bool setForeground(platform::WindowId w) override { return desk.setForeground(w); }
    bool setFocus(platform::WindowId w) override { return desk.setFocus(w); }

  private:
    platform::sim::SimDesktop& desk;
    ScopedService<platform::Desktop> installed_{platform::setDesktop, this};
};

} // namespace kv::test
