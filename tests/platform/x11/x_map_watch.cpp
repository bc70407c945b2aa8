// kavirel-x11-map-watch DISPLAY: a client that only listens for changes of the keyboard map. Writes
// "ready" once it listens, then one line for each XkbMapNotify the server sends ("SECONDS map
// FIRST_KEY NUM_KEYS DEVICE": CLOCK_MONOTONIC seconds when it was read, the key codes whose
// keysyms changed and the keyboard device told) and for each core MappingNotify ("SECONDS core
// REQUEST FIRST_KEY COUNT"). Ends quietly when the server goes away. The typing burst benchmark
// counts the changes during a burst with it: each one makes every client of the display read the
// map again.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

void stamp() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld.%09ld", static_cast<long long>(now.tv_sec), now.tv_nsec);
}

int serverGone(Display*) {
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kavirel-x11-map-watch DISPLAY\n");
        return 2;
    }
    int xkbEvent = 0, xkbError = 0, reason = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* display = XkbOpenDisplay(argv[1], &xkbEvent, &xkbError, &major, &minor, &reason);
    if (!display) {
        std::fprintf(stderr, "kavirel-x11-map-watch: no display %s with XKB (reason %d)\n", argv[1], reason);
        return 1;
    }
    XSetIOErrorHandler(serverGone);
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask, XkbMapNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == xkbEvent) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(ev);
            if (xkb.any.xkb_type != XkbMapNotify) continue;
            stamp();
            std::printf(" map %d %d %d\n", xkb.map.first_key_sym, xkb.map.num_key_syms, xkb.map.device);
        } else if (ev.type == MappingNotify) {
            stamp();
            std::printf(" core %d %d %d\n", ev.xmapping.request, ev.xmapping.first_keycode,
                        ev.xmapping.count);
        } else {
            continue;
        }
        std::fflush(stdout);
    }
}
