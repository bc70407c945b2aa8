// kavirel-x11-device-keys DISPLAY DELAY_MS (--file FILE | --key KEYSYM... | TEXT): types as a user
// types on a keyboard, through the X server's own keyboard device (the first slave keyboard that is
// no XTest device: Xvfb's "Xvfb keyboard"), where xdotool types through the XTest device. TEXT (or
// FILE's text, UTF-8; a carriage return is Return, a line feed the Linefeed key as xdotool types it,
// or Return where the keyboard has none) is typed a character at a time, each on the lowest key
// code whose first or second level holds it (Shift held for the second), or the keys named (keysym
// names, "Print", "1"), DELAY_MS ms a key, half after its press and half after its release. Ends
// with status 1, typing nothing, when the server has no such device or a character has no key.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XI.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Key {
    KeyCode keycode;
    bool shift;
};

// The keysym of a character: Latin-1 as itself, the rest as Unicode keysyms.
KeySym keysymOf(char32_t c) {
    if (c == '\n') return XK_Linefeed;
    if (c == '\r') return XK_Return;
    if (c == '\t') return XK_Tab;
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return KeySym(c);
    return KeySym(0x1000000 + c);
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < s.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        out += c;
        i += std::size_t(extra) + 1;
    }
    return out;
}

// The lowest key code with the keysym at its first or second level in the first group.
bool keyOf(Display* display, KeySym keysym, Key* key) {
    int minKeycode = 0, maxKeycode = 0;
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    for (int kc = minKeycode; kc <= maxKeycode; ++kc)
        for (int level : {0, 1})
            if (XkbKeycodeToKeysym(display, KeyCode(kc), 0, level) == keysym) {
                *key = {KeyCode(kc), level == 1};
                return true;
            }
    return false;
}

// The first slave keyboard that is not an XTest device.
XID keyboardDevice(Display* display) {
    const Atom xtest = XInternAtom(display, "XTEST Device", True);
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(display, XIAllDevices, &count);
    XID found = 0;
    for (int i = 0; i < count && found == 0; ++i) {
        if (devices[i].use != XISlaveKeyboard) continue;
        bool isXtest = false;
        if (xtest != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            if (XIGetProperty(display, devices[i].deviceid, xtest, 0, 1, False, AnyPropertyType, &type,
                              &format, &items, &after, &data) == Success) {
                isXtest = type != None;
                XFree(data);
            }
        }
        if (!isXtest) found = XID(devices[i].deviceid);
    }
    XIFreeDeviceInfo(devices);
    return found;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: kavirel-x11-device-keys DISPLAY DELAY_MS (--file FILE | --key KEYSYM... | TEXT)\n");
        return 2;
    }
    Display* display = XOpenDisplay(argv[1]);
    if (!display) {
        std::fprintf(stderr, "kavirel-x11-device-keys: no display %s\n", argv[1]);
        return 1;
    }
    const long delayUs = std::atol(argv[2]) * 1000;
    const std::string mode = argv[3];
    std::vector<Key> keys;
    KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
    if (mode == "--key") {
        for (int i = 4; i < argc; ++i) {
            Key key{};
            const KeySym keysym = XStringToKeysym(argv[i]);
            if (keysym == NoSymbol || !keyOf(display, keysym, &key)) {
                std::fprintf(stderr, "kavirel-x11-device-keys: no key for %s\n", argv[i]);
                return 1;
            }
            keys.push_back(key);
        }
    } else {
        std::string text = argv[3];
        if (mode == "--file") {
            std::ifstream in(argc > 4 ? argv[4] : "", std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "kavirel-x11-device-keys: cannot read %s\n", argc > 4 ? argv[4] : "");
                return 1;
            }
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (char32_t c : decodeUtf8(text)) {
            Key key{};
            if (!keyOf(display, keysymOf(c), &key) && !(c == '\n' && keyOf(display, XK_Return, &key))) {
                std::fprintf(stderr, "kavirel-x11-device-keys: no key for U+%04X\n", unsigned(c));
                return 1;
            }
            keys.push_back(key);
        }
    }
    const XID id = keyboardDevice(display);
    XDevice* device = id != 0 ? XOpenDevice(display, id) : nullptr;
    if (!device || shift == 0) {
        std::fprintf(stderr, "kavirel-x11-device-keys: the server has no keyboard device of its own\n");
        return 1;
    }
    const auto press = [&](KeyCode kc, bool down) {
        XTestFakeDeviceKeyEvent(display, device, kc, down ? True : False, nullptr, 0, CurrentTime);
        XFlush(display);
    };
    for (const Key& key : keys) {
        if (key.shift) press(shift, true);
        press(key.keycode, true);
        usleep(useconds_t(delayUs / 2));
        press(key.keycode, false);
        if (key.shift) press(shift, false);
        usleep(useconds_t(delayUs - delayUs / 2));
    }
    XSync(display, False);
    XCloseDevice(display, device);
    XCloseDisplay(display);
    return 0;
}
