/*
 * Runs tests against a private X server: XvfbServer starts Xvfb on a display number no one seems
 * to hold, and ChildProcess spawns helper programs whose standard output is read back a line at a
 * time. XTextClient maps a focused window on its own connection and turns the key presses it reads
 * into UTF-16 text and shortcut names, while XUser sends keys, button presses and pointer motion
 * through XTest, either as the core XTest device or through the server's own keyboard device.
 * Nothing a client receives is seen until its processEvents runs, so tests type through XUser and
 * then wait in pumpUntil, which drains the desktop's and the client's queues in turn until a
 * condition holds or the time is up.
 */
#include "platform/x11/x_test_desktop.h"

#include "base/text.h"
#include "platform/x11/x11_key_names.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <utility>

// The process environment, passed on to Xvfb and to each child by posix_spawnp.
extern char** environ;

namespace kv::test::x11 {

namespace {

// Display numbers are looked for from here up: never :0 or the low numbers a desktop, xvfb-run (:99)
// or a server started with -displayfd (the lowest free one) takes. Each test process starts at a
// place of its own in the range, so that tests started together rarely try the same number.
constexpr int FirstDisplay = 200;
// The 800 numbers from 200 to 999 are searched, wrapping from 999 back to 200.
constexpr int DisplaySpread = 800;
// At most 64 numbers that do not look taken are started before the search gives up.
constexpr int DisplaysTried = 64;

// Either the lock file or the socket is enough to skip a number, so one left behind by a server
// that died also keeps that number out of the search.
bool displayLooksTaken(int number) {
    const std::string n = std::to_string(number);
    return access(("/tmp/.X" + n + "-lock").c_str(), F_OK) == 0 ||
           access(("/tmp/.X11-unix/X" + n).c_str(), F_OK) == 0;
}

// Xvfb on display `number`: its process id once it is ready for clients, -1 when it ended without
// (another server took the number first: the lock file decides, so two can never share one), -2
// when it could not be started at all.
int startXvfb(int number) {
    // A pipe that cannot be made gives -1, so the constructor goes on to the next number instead
    // of stopping as it does on -2.
    int fds[2];
    if (pipe(fds) != 0) return -1;
    // Xvfb writes the display number to the descriptor, and a line break after it, when it is ready.
    const std::string display = ":" + std::to_string(number);
    const std::string fd = std::to_string(fds[1]);
    // No TCP listener, only the local socket, and screen 0 at 1024x768 with 24-bit colour.
    const char* args[] = {"Xvfb", display.c_str(), "-displayfd", fd.c_str(),    "-nolisten",
                          "tcp",  "-screen",       "0",          "1024x768x24", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server gets only the write end, so the read end here is the only reader.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Neither of the test's output streams: a test that ends abruptly must not leave the server
    // holding the runner's pipe open.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our copy of the write end closed, the read loop sees end of file as soon as the server
    // exits, rather than waiting forever.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return -2;
    }
    std::string said;
    pollfd p{fds[0], POLLIN, 0};
    char ch = 0;
    // As long as it takes (a loaded machine can take tens of seconds): a server that fails closes
    // the descriptor, and the test's own time limit ends a server that never answers.
    while (poll(&p, 1, -1) > 0 && read(fds[0], &ch, 1) == 1 && ch != '\n')
        said += ch;
    close(fds[0]);
    // Started on :250, the server writes "250" and a line break; any other text, or an end of the
    // pipe before the line break, means it did not get the number, and it is stopped and reaped so
    // no zombie stays.
    if (said == std::to_string(number)) return pid;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return -1;
}

} // namespace

XvfbServer::XvfbServer() {
    // For a process id of 12345 the start is 12345 % 800 = 345, so the first number tried is 545.
    const int start = int(getpid() % DisplaySpread);
    for (int i = 0, tried = 0; i < DisplaySpread && tried < DisplaysTried; ++i) {
        const int number = FirstDisplay + (start + i) % DisplaySpread;
        if (displayLooksTaken(number)) continue;
        ++tried;
        const int pid = startXvfb(number);
        // Xvfb could not be spawned at all, so no other number can do better; pid_ and display_
        // are left as they were.
        if (pid == -2) return;
        if (pid > 0) {
            pid_ = pid;
            display_ = ":" + std::to_string(number);
            return;
        }
    }
}

XvfbServer::~XvfbServer() {
    // No server was started, so there is nothing to stop or reap.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

// The window listens for key, focus and button events; its class hint, UTF-8 _NET_WM_NAME and
// _NET_WM_PID are set before mapping, so a reader of these properties sees them from the first
// map. The small window in hidden_ is created but never mapped.
XTextClient::XTextClient(const std::string& display, const char* windowClass, const char* utf8Title) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) throw std::runtime_error("the test client cannot reach " + display);
    const Window root = DefaultRootWindow(display_);
    XSetWindowAttributes a{};
    a.event_mask = KeyPressMask | KeyReleaseMask | FocusChangeMask | ButtonPressMask;
    window_ = XCreateWindow(display_, root, 10, 10, 400, 100, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWEventMask, &a);
    hidden_ = XCreateSimpleWindow(display_, root, 0, 0, 10, 10, 0, 0, 0);
    XClassHint hint{const_cast<char*>("kavirel-test"), const_cast<char*>(windowClass)};
    XSetClassHint(display_, window_, &hint);
    const Atom netName = XInternAtom(display_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
    XChangeProperty(display_, window_, netName, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8Title), int(std::strlen(utf8Title)));
    // Format-32 property data goes to Xlib as longs, so the process id is held in a long.
    const long pid = getpid();
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    XMapWindow(display_, window_);
    XSync(display_, False);
    focus();
}

XTextClient::~XTextClient() {
    XCloseDisplay(display_);
}

int XTextClient::connectionNumber() const {
    return ConnectionNumber(display_);
}

// QueuedAlready counts only events already read into Xlib's queue, neither reading the socket nor
// flushing; pumpUntil polls the socket for the rest.
bool XTextClient::eventsWaiting() const {
    return XEventsQueued(display_, QueuedAlready) > 0;
}

void XTextClient::focus() {
    // Until the window is viewable the focus cannot move to it.
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        if (attributes.map_state == IsViewable) break;
        usleep(1000);
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XTextClient::place(int x, int y) {
    XMoveWindow(display_, window_, x, y);
    XSync(display_, False);
}

// Each MappingNotify is counted for keyboard changes and refreshes Xlib's keymap so later lookups
// see the new keysyms. A press then becomes one of: nothing for a modifier, a "Ctrl+" shortcut,
// Tab or Shift+Tab, a line break also named in shortcuts, a keypad navigation key named with the
// text length at that moment, Backspace, or a character appended.
void XTextClient::processEvents() {
    while (XPending(display_) > 0) {
        XEvent ev;
        XNextEvent(display_, &ev);
        if (ev.type == MappingNotify) {
            if (ev.xmapping.request == MappingKeyboard) ++keyboardMapNotices;
            XRefreshKeyboardMapping(&ev.xmapping);
            continue;
        }
        if (ev.type != KeyPress) continue;
        KeySym sym = NoSymbol;
        char buffer[16];
        XLookupString(&ev.xkey, buffer, sizeof buffer, &sym, nullptr);
        // Modifier presses add nothing; their effect shows only in the state of later presses.
        if (IsModifierKey(sym)) continue;
        if (ev.xkey.state & ControlMask) {
            // Named by the key's first-level keysym, so Ctrl+Shift+a still reads "Ctrl+a".
            const char* name = XKeysymToString(XkbKeycodeToKeysym(display_, KeyCode(ev.xkey.keycode), 0, 0));
            shortcuts.push_back(std::string("Ctrl+") + (name ? name : "?"));
            continue;
        }
        if (sym == XK_Tab || sym == XK_ISO_Left_Tab) {
            shortcuts.push_back((ev.xkey.state & ShiftMask) ? "Shift+Tab" : "Tab");
            continue;
        }
        if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Linefeed) {
            shortcuts.push_back(XKeysymToString(sym));
            text += u'\n';
            continue;
        }
        // The keypad's navigation keysyms; a keypad digit under Num Lock falls through and is
        // typed as a character.
        if (sym >= XK_KP_Home && sym <= XK_KP_Delete) {
            shortcuts.push_back(std::string(XKeysymToString(sym)) + " after " + std::to_string(text.size()));
            continue;
        }
        // One character is erased even when it takes two units: U+1F600 stored as D83D DE00 loses
        // DE00, then D83D because it is a high surrogate.
        if (sym == XK_BackSpace) {
            if (!text.empty()) text.pop_back();
            if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
            continue;
        }
        const char32_t cp = platform::x11::codePointOfKeysym(std::uint32_t(sym));
        if (cp == 0) continue;
        // U+1F600: 0x1F600 - 0x10000 = 0xF600; 0xF600 >> 10 = 0x3D gives D83D and 0xF600 & 0x3FF =
        // 0x200 gives DE00.
        if (cp > 0xFFFF) {
            text += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            text += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            text += char16_t(cp);
        }
    }
}

XUser::XUser(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    if (!display_) throw std::runtime_error("the test user cannot reach " + display);
}

XUser::~XUser() {
    if (keyboard_) XCloseDevice(display_, static_cast<XDevice*>(keyboard_));
    XCloseDisplay(display_);
}

// The first extension keyboard whose name lacks "XTEST" is opened, and key() then sends through
// it; with none found, keyboard_ stays null and keys go through the core XTest device.
bool XUser::typeOnTheKeyboard() {
    int count = 0;
    XDeviceInfo* devices = XListInputDevices(display_, &count);
    for (int i = 0; i < count && !keyboard_; ++i)
        if (devices[i].use == IsXExtensionKeyboard &&
            std::string_view(devices[i].name).find("XTEST") == std::string_view::npos)
            keyboard_ = XOpenDevice(display_, devices[i].id);
    if (devices) XFreeDeviceList(devices);
    return keyboard_ != nullptr;
}

// Detaching leaves the device floating, so its events no longer reach the core keyboard; after it
// is closed, key() falls back to the core XTest device.
void XUser::detachTheKeyboard() {
    if (!keyboard_) return;
    XIAnyHierarchyChangeInfo change{};
    change.detach.type = XIDetachSlave;
    change.detach.deviceid = int(static_cast<XDevice*>(keyboard_)->device_id);
    XIChangeHierarchy(display_, &change, 1);
    XCloseDevice(display_, static_cast<XDevice*>(keyboard_));
    keyboard_ = nullptr;
    XSync(display_, False);
}

void XUser::key(unsigned long keysym, bool down) {
    const KeyCode kc = XKeysymToKeycode(display_, keysym);
    if (keyboard_)
        XTestFakeDeviceKeyEvent(display_, static_cast<XDevice*>(keyboard_), kc, down ? True : False, nullptr,
                                0, CurrentTime);
    else
        XTestFakeKeyEvent(display_, kc, down ? True : False, CurrentTime);
    sent();
}

// Inside together() requests are only queued; the outermost call syncs once, so its events reach
// the server without round trips between them.
void XUser::sent() {
    if (!together_) XSync(display_, False);
}

// The group in effect is read, group 0 is locked and then that group again, so the server sees two
// group changes yet ends where it started.
void XUser::lockGroupAroundAKey() {
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    XkbLockGroup(display_, XkbUseCoreKbd, 0);
    XkbLockGroup(display_, XkbUseCoreKbd, state.group);
    XSync(display_, False);
}

void XUser::together(const std::function<void()>& events) {
    // The outer flag is kept so nested calls, such as click() within together(), sync only when
    // the outermost one ends.
    const bool outer = std::exchange(together_, true);
    events();
    together_ = outer;
    sent();
}

void XUser::press(unsigned long keysym) {
    key(keysym, true);
}

void XUser::release(unsigned long keysym) {
    key(keysym, false);
}

void XUser::tap(unsigned long keysym) {
    press(keysym);
    release(keysym);
}

// Each shifted sign is typed as its unshifted keysym with Shift_L held: '?' at index 20 of
// shiftedSigns becomes '/' at index 20 of keySigns.
void XUser::typeText(std::string_view ascii) {
    // Each shifted sign and the sign its key types unshifted.
    static constexpr std::string_view shiftedSigns = "~!@#$%^&*()_+{}|:\"<>?";
    static constexpr std::string_view keySigns = "`1234567890-=[]\\;',./";
    for (char c : ascii) {
        // Other characters are typed as their own Latin-1 keysym: 'a' is keysym 0x61.
        KeySym sym = KeySym(static_cast<unsigned char>(c));
        bool shift = false;
        if (c >= 'A' && c <= 'Z') {
            sym = KeySym(c - 'A' + 'a');
            shift = true;
        } else if (const auto p = shiftedSigns.find(c); p != std::string_view::npos) {
            sym = KeySym(static_cast<unsigned char>(keySigns[p]));
            shift = true;
        }
        if (shift) press(XK_Shift_L);
        tap(sym);
        if (shift) release(XK_Shift_L);
    }
}

void XUser::click() {
    together([&] {
        pressButton();
        releaseButton();
    });
}

void XUser::pressButton() {
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    sent();
}

void XUser::releaseButton() {
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    sent();
}

void XUser::moveTo(int x, int y) {
    // Screen -1 moves the pointer on the screen it is on.
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
}

unsigned long XUser::focus() const {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    // Focus-follows-pointer reads as 0, the same value as no focus at all.
    return focus == PointerRoot ? 0 : focus;
}

bool XUser::isDown(unsigned long keysym) const {
    char keys[32] = {};
    XQueryKeymap(display_, keys);
    const KeyCode kc = XKeysymToKeycode(display_, keysym);
    // XQueryKeymap keeps key code kc at bit kc % 8 of byte kc / 8: code 50 is bit 2 of byte 6.
    return ((keys[kc / 8] >> (kc % 8)) & 1) != 0;
}

void XUser::focusFollowsPointer() {
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XUser::grabKey(unsigned long keysym, unsigned modifiers) {
    XGrabKey(display_, XKeysymToKeycode(display_, keysym), modifiers, DefaultRootWindow(display_), False,
             GrabModeAsync, GrabModeAsync);
    XSync(display_, False);
}

void XUser::freezeKeyboard() {
    // The keyboard is grabbed in synchronous mode, so its events are held by the server until
    // thawKeyboard releases the grab.
    XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeSync, CurrentTime);
    XSync(display_, False);
}

void XUser::thawKeyboard() {
    XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
}

unsigned XUser::keycodeOf(unsigned long keysym) const {
    return XKeysymToKeycode(display_, keysym);
}

void XUser::remap(unsigned keycode, unsigned long keysym) {
    KeySym sym = keysym;
    // One key code with one keysym per code: the key's whole row becomes that single keysym.
    XChangeKeyboardMapping(display_, int(keycode), 1, &sym, 1);
    XSync(display_, False);
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<char*> args;
    for (const std::string& a : arguments)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The child's standard output becomes the pipe's write end; its standard error stays the
    // test's own.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With our write end closed, readLine sees end of file once the child and its inheritors exit.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    out_ = fds[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        wait();
    }
    if (out_ >= 0) close(out_);
}

// A partial line stays in buffered_ for the next call. An empty string comes back on a timeout,
// end of file or read error, and also for an empty line, so callers cannot tell these apart.
std::string ChildProcess::readLine(std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (const auto nl = buffered_.find('\n'); nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (out_ < 0 || left.count() <= 0) return {};
        pollfd p{out_, POLLIN, 0};
        if (poll(&p, 1, int(left.count())) <= 0) continue;
        char buffer[256];
        const ssize_t n = read(out_, buffer, sizeof buffer);
        if (n <= 0) return {};
        buffered_.append(buffer, std::size_t(n));
    }
}

void ChildProcess::signal(int number) {
    if (pid_ > 0) kill(pid_, number);
}

int ChildProcess::wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    // Exit status, or 128 plus the signal number as shells report it: a child ended by SIGTERM
    // (15) gives 143; -1 when no child is left to wait for.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Every key code with no keysym at any level gets two keysyms, 0x1002600 + kc at level one and
// 0x1002700 + kc at level two: code 250 gets U+26FA and U+27FA. Returns how many were filled, 0
// when the display cannot be reached.
int fillSpareKeycodes(const std::string& display) {
    Display* d = XOpenDisplay(display.c_str());
    if (!d) return 0;
    int low = 0, high = 0, perKeycode = 0;
    XDisplayKeycodes(d, &low, &high);
    KeySym* syms = XGetKeyboardMapping(d, KeyCode(low), high - low + 1, &perKeycode);
    int filled = 0;
    for (int kc = low; syms && kc <= high; ++kc) {
        const KeySym* s = syms + (kc - low) * perKeycode;
        if (std::any_of(s, s + perKeycode, [](KeySym k) { return k != NoSymbol; })) continue;
        KeySym two[2] = {KeySym(0x1002600 + kc), KeySym(0x1002700 + kc)};
        XChangeKeyboardMapping(d, kc, 2, two, 1);
        ++filled;
    }
    if (syms) XFree(syms);
    XSync(d, False);
    XCloseDisplay(d);
    return filled;
}

namespace {
// Both queues are drained before each check of done, and the sockets are polled only when neither
// queue already holds events, since poll cannot see what Xlib has buffered. Without a desktop its
// descriptor is -1, which poll ignores.
bool pumpUntil(platform::x11::X11Desktop* desktop, XTextClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (desktop) desktop->processEvents();
        client.processEvents();
        if (done()) return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        if ((desktop && desktop->eventsWaiting()) || client.eventsWaiting()) continue;
        pollfd fds[2] = {{client.connectionNumber(), POLLIN, 0},
                         {desktop ? desktop->connectionNumber() : -1, POLLIN, 0}};
        // At most 20 ms a wait, so the deadline is checked again soon even when nothing arrives.
        poll(fds, 2, int(std::min<long>(left.count(), 20)));
    }
}
} // namespace

bool pumpUntil(platform::x11::X11Desktop& desktop, XTextClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds timeout) {
    return pumpUntil(&desktop, client, done, timeout);
}

bool pumpUntil(XTextClient& client, const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return pumpUntil(nullptr, client, done, timeout);
}

void pumpFor(platform::x11::X11Desktop& desktop, XTextClient& client, std::chrono::milliseconds time) {
    // The condition is never true, so both queues are pumped for the whole time given.
    pumpUntil(
        desktop, client, [] { return false; }, time);
}

} // namespace kv::test::x11
