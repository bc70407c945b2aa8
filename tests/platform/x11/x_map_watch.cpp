// kavirel-x11-map-watch DISPLAY: a client that only listens for changes of the keyboard map and
// watches the other clients read it. Writes "ready" once it listens, then one line for each
// XkbMapNotify the server sends ("SECONDS map FIRST_KEY NUM_KEYS DEVICE": CLOCK_MONOTONIC seconds
// when it was read, the key codes whose keysyms changed and the keyboard device told), for each
// XkbNewKeyboardNotify ("SECONDS new DEVICE OLD_DEVICE"), for each core MappingNotify ("SECONDS core
// REQUEST FIRST_KEY COUNT") and, where the server has RECORD, for each request of another client
// that reads the keyboard's keysyms ("SECONDS read CLIENT FIRST_KEY COUNT": GetKeyboardMapping, or
// XkbGetMap with the keysyms; CLIENT the client's part of ids in hex), and for each client that
// connects ("SECONDS client CLIENT": a typist that reads the map at each of its keys, as xdotool
// does, is told from the clients typed into by when it came), and for each key press a client asks
// XTest for ("SECONDS key CLIENT KEYSYM HELD": the keysym's name at the key code's first level and
// the keys the client holds down through XTest meanwhile, which may choose another level, as the
// server reads the request: when a typist typed it). Ends quietly when the server goes away. The
// typing burst benchmark counts the changes and the reads during a burst with it: each change makes every
// client of the display read the map again.
#include "platform/x11/x11_resource_mask.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/XIproto.h>
#include <X11/extensions/XKBproto.h>
#include <X11/extensions/record.h>
#include <X11/extensions/xtestproto.h>

#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {

int g_xkbOpcode = 0;
int g_xtestOpcode = 0;
// A key typed through a device of XInput's (a keyboard's own) comes with its event types.
int g_xiEventBase = -1000;
Display* g_display = nullptr;
// The key codes each client holds down through XTest.
std::map<XID, std::set<int>> g_down;
XID g_ownClient = 0;

void stamp() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld.%09ld", static_cast<long long>(now.tv_sec), now.tv_nsec);
}

int serverGone(Display*) {
    std::fflush(stdout);
    std::_Exit(0);
}

void recorded(XPointer, XRecordInterceptData* data) {
    const unsigned char* request = data->data;
    const std::size_t size = std::size_t(data->data_len) * 4;
    if (data->category == XRecordClientStarted) {
        stamp();
        std::printf(" client %lx\n", static_cast<unsigned long>(data->id_base));
        std::fflush(stdout);
    } else if (data->category == XRecordFromClient && request && !data->client_swapped &&
               data->id_base != g_ownClient) {
        int first = -1, count = 0;
        if (request[0] == X_GetKeyboardMapping && size >= sizeof(xGetKeyboardMappingReq)) {
            xGetKeyboardMappingReq read;
            std::memcpy(&read, request, sizeof read);
            first = read.firstKeyCode;
            count = read.count;
        } else if (request[0] == g_xkbOpcode && request[1] == X_kbGetMap && size >= sizeof(xkbGetMapReq)) {
            xkbGetMapReq read;
            std::memcpy(&read, request, sizeof read);
            if (read.full & XkbKeySymsMask) {
                first = 0;
                count = 256;
            } else if (read.partial & XkbKeySymsMask) {
                first = read.firstKeySym;
                count = read.nKeySyms;
            }
        }
        if (first >= 0) {
            stamp();
            std::printf(" read %lx %d %d\n", static_cast<unsigned long>(data->id_base), first, count);
            std::fflush(stdout);
        }
        if (g_xtestOpcode != 0 && request[0] == g_xtestOpcode && request[1] == X_XTestFakeInput &&
            size >= sizeof(xXTestFakeInputReq)) {
            xXTestFakeInputReq fake;
            std::memcpy(&fake, request, sizeof fake);
            std::set<int>& down = g_down[data->id_base];
            if (fake.type == KeyPress || fake.type == g_xiEventBase + XI_DeviceKeyPress) {
                const char* name = XKeysymToString(XkbKeycodeToKeysym(g_display, fake.detail, 0, 0));
                stamp();
                std::printf(" key %lx %s %zu\n", static_cast<unsigned long>(data->id_base), name ? name : "-",
                            down.size());
                std::fflush(stdout);
                down.insert(fake.detail);
            } else if (fake.type == KeyRelease || fake.type == g_xiEventBase + XI_DeviceKeyRelease) {
                down.erase(fake.detail);
            }
        }
    }
    XRecordFreeData(data);
}

// The map's readers, recorded on a connection of their own (none where the server lacks RECORD).
Display* watchReaders(Display* display, const char* name) {
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(display, &major, &minor)) return nullptr;
    Display* data = XOpenDisplay(name);
    if (!data) return nullptr;
    XRecordRange* requests[3] = {XRecordAllocRange(), XRecordAllocRange(), XRecordAllocRange()};
    requests[0]->core_requests = {X_GetKeyboardMapping, X_GetKeyboardMapping};
    requests[0]->client_started = True;
    requests[1]->ext_requests.ext_major = {static_cast<unsigned char>(g_xkbOpcode),
                                           static_cast<unsigned char>(g_xkbOpcode)};
    requests[1]->ext_requests.ext_minor = {X_kbGetMap, X_kbGetMap};
    requests[2]->ext_requests.ext_major = {static_cast<unsigned char>(g_xtestOpcode),
                                           static_cast<unsigned char>(g_xtestOpcode)};
    requests[2]->ext_requests.ext_minor = {X_XTestFakeInput, X_XTestFakeInput};
    XRecordClientSpec clients = XRecordAllClients;
    const XRecordContext context =
        XRecordCreateContext(display, 0, &clients, 1, requests, g_xtestOpcode != 0 ? 3 : 2);
    for (XRecordRange* range : requests)
        XFree(range);
    XSync(display, False);
    if (context == 0 || !XRecordEnableContextAsync(data, context, recorded, nullptr)) {
        XCloseDisplay(data);
        return nullptr;
    }
    return data;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kavirel-x11-map-watch DISPLAY\n");
        return 2;
    }
    int xkbEventBase = 0, xkbError = 0, reason = 0;
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    Display* display = XkbOpenDisplay(argv[1], &xkbEventBase, &xkbError, &major, &minor, &reason);
    if (!display) {
        std::fprintf(stderr, "kavirel-x11-map-watch: no display %s with XKB (reason %d)\n", argv[1], reason);
        return 1;
    }
    XSetIOErrorHandler(serverGone);
    int event = 0, error = 0;
    XQueryExtension(display, XkbName, &g_xkbOpcode, &event, &error);
    if (!XQueryExtension(display, XTestExtensionName, &g_xtestOpcode, &event, &error)) g_xtestOpcode = 0;
    if (int xiOpcode = 0; XQueryExtension(display, "XInputExtension", &xiOpcode, &event, &error))
        g_xiEventBase = event;
    g_display = display;
    g_ownClient = XID(kv::platform::x11::resourceBaseOf(display));
    XkbSelectEvents(display, XkbUseCoreKbd, XkbMapNotifyMask | XkbNewKeyboardNotifyMask,
                    XkbMapNotifyMask | XkbNewKeyboardNotifyMask);
    Display* readers = watchReaders(display, argv[1]);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        if (readers) XRecordProcessReplies(readers);
        if (XPending(display) == 0) {
            pollfd fds[2] = {{ConnectionNumber(display), POLLIN, 0},
                             {readers ? ConnectionNumber(readers) : -1, POLLIN, 0}};
            poll(fds, 2, -1);
            continue;
        }
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == xkbEventBase) {
            const auto& xkb = reinterpret_cast<const XkbEvent&>(ev);
            if (xkb.any.xkb_type == XkbMapNotify) {
                stamp();
                std::printf(" map %d %d %d\n", xkb.map.first_key_sym, xkb.map.num_key_syms, xkb.map.device);
            } else if (xkb.any.xkb_type == XkbNewKeyboardNotify) {
                stamp();
                std::printf(" new %d %d\n", xkb.new_kbd.device, xkb.new_kbd.old_device);
            } else {
                continue;
            }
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
