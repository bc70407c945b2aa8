// kavirel-x11-typist DISPLAY [BUSY_US]: global typing as the program runs it (the X11 desktop, the typing
// hooks, the built-in Tamil LFK) in a process of its own, for tests that kill it or type into
// other programs. Writes "ready RING" once typing is on (RING: the key codes it may remap), then
// types until SIGTERM or SIGINT, after which it gives its key codes back and ends.
#include "platform/message_box.h"
#include "platform/x11/x11_desktop.h"
#include "typing/hook_procedures.h"
#include "typing/output_primitive.h"
#include "typing/typing_state.h"
#include "typing/typing_switch.h"

#include "support/fresh_tamil_engine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

int g_stopPipe[2] = {-1, -1};

extern "C" void stopSignal(int) {
    const char byte = 1;
    (void)!write(g_stopPipe[1], &byte, 1);
}

// Typing switched off (the output refused) takes the typing hooks away.
class HooksOff : public kv::typing::TypingSwitch {
  public:
    void ToggleTypingForRow(long, long) override {
        auto& st = kv::typing::typingState();
        kv::platform::GlobalHooks* hooks = kv::platform::globalHooks();
        for (kv::platform::HookHandle* h : {&st.hooks.TypingHookHandle, &st.hooks.MouseHookHandle})
            if (*h != 0) hooks->unhook(std::exchange(*h, 0));
    }
    long currentlySelectedRow() override { return 1; }
    bool isFloaterRowHidden(long) override { return false; }
};

} // namespace

int main(int argc, char** argv) {
    using namespace kv;
    if (argc < 2) {
        std::fprintf(stderr, "usage: kavirel-x11-typist DISPLAY [BUSY_US]\n");
        return 2;
    }
    if (pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
    struct sigaction action {};
    action.sa_handler = stopSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    platform::ScriptedMessageBoxes boxes;
    test::FreshTamilEngine tamil;
    typing::TypingState& state = tamil.state;
    state.SetCurrentLfk(engine::BuiltInTamilLfk);
    typing::PrepareInjectedInputs();
    HooksOff hooksOff;
    ScopedService<typing::TypingSwitch> installedSwitch{typing::setTypingSwitch, &hooksOff};

    std::string why;
    auto desktop = platform::x11::X11Desktop::open(argv[1], &why);
    if (!desktop) {
        std::fprintf(stderr, "kavirel-x11-typist: %s\n", why.c_str());
        return 1;
    }
    desktop->prepareCharacters(tamil.engine.script.typedCharacters());
    state.hooks.TypingHookHandle = desktop->installKeyboardHook(typing::KeyboardHookProc);
    state.hooks.MouseHookHandle = desktop->installMouseHook(typing::MouseHookProc);
    desktop->processEvents();
    std::printf("ready %zu\n", desktop->ringSize());
    std::fflush(stdout);
    // A program's event loop has other work besides the desktop's events (its windows, its
    // timers): each wake-up can take this long before the events are handled.
    const long busy = argc > 2 ? std::atol(argv[2]) : 0;
    for (;;) {
        if (busy > 0) usleep(useconds_t(busy));
        desktop->processEvents();
        pollfd fds[2] = {{desktop->connectionNumber(), POLLIN, 0}, {g_stopPipe[0], POLLIN, 0}};
        if (desktop->eventsWaiting()) continue;
        int timeout = -1;
        if (const auto at = desktop->wakeAt())
            timeout = int(std::max<long>(
                0, long(std::chrono::ceil<std::chrono::milliseconds>(*at - std::chrono::steady_clock::now())
                            .count())));
        if (poll(fds, 2, timeout) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) break;
    }
    desktop.reset();
    return 0;
}
