// kavirel-x11-lookup-client DISPLAY OUTFILE [LATENCY_US]: a text box in a process of its own that
// reads its keys as toolkits do: each press looked up with XLookupString from the keymap as Xlib
// holds it when the press is read (Xlib fetches the keys that changed then), LATENCY_US
// microseconds of work after each press. Return types a line break, Backspace erases; Escape
// writes the text to OUTFILE (UTF-8) and "written" to standard output. Writes "ready" once it has
// the input focus.
#include "platform/x11/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kavirel-x11-lookup-client DISPLAY OUTFILE [LATENCY_US]\n");
        return 2;
    }
    const long latency = argc > 3 ? std::atol(argv[3]) : 0;
    Display* display = XOpenDisplay(argv[1]);
    if (!display) return 1;
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes a{};
    a.event_mask = KeyPressMask | KeyReleaseMask | FocusChangeMask;
    const Window window = XCreateWindow(display, root, 20, 20, 400, 100, 0, CopyFromParent, InputOutput,
                                        CopyFromParent, CWEventMask, &a);
    XMapWindow(display, window);
    XSync(display, False);
    for (int i = 0; i < 2000; ++i) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        if (attributes.map_state == IsViewable) break;
        usleep(1000);
    }
    // As toolkits do at start: the keymap is read (Xlib's XKB state set up) before any key.
    XkbKeycodeToKeysym(display, KeyCode(8), 0, 0);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    std::u32string text;
    for (;;) {
        XEvent ev;
        XNextEvent(display, &ev);
        if (ev.type == MappingNotify) {
            XRefreshKeyboardMapping(&ev.xmapping);
            continue;
        }
        if (ev.type != KeyPress) continue;
        if (latency > 0) usleep(useconds_t(latency));
        KeySym sym = NoSymbol;
        char buffer[32];
        XLookupString(&ev.xkey, buffer, sizeof buffer, &sym, nullptr);
        if (sym == XK_Escape) {
            if (FILE* f = std::fopen(argv[2], "wb")) {
                const std::string bytes = utf8(text);
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
            std::printf("written\n");
            std::fflush(stdout);
        } else if (sym == XK_BackSpace) {
            if (!text.empty()) text.pop_back();
        } else if (sym == XK_Return || sym == XK_KP_Enter) {
            text += U'\n';
        } else if (const char32_t cp = kv::platform::x11::codePointOfKeysym(std::uint32_t(sym)); cp != 0) {
            if (!(ev.xkey.state & ControlMask)) text += cp;
        }
    }
}
