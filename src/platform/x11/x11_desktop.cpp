#include "platform/x11/x11_desktop.h"

#include "platform/event_loop.h"
#include "platform/key_kinds.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_key_names.h"
#include "platform/x11/x11_resource_mask.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <exception>
#include <mutex>
#include <utility>

namespace kv::platform::x11 {

namespace {

// Xlib has one error handler per process: errors of our connections are noted on them (a window
// that vanished between two queries is no reason to end the program), all others go on to the
// handler that was there before.
std::mutex g_connectionsLock;
std::vector<X11Desktop::Connection*> g_connections;
XErrorHandler g_previousHandler = nullptr;

int noteError(Display* display, XErrorEvent* error) {
    {
        std::lock_guard lock(g_connectionsLock);
        for (X11Desktop::Connection* c : g_connections) {
            if (c->display == display) {
                c->lastError = error->error_code;
                return 0;
            }
        }
    }
    return g_previousHandler ? g_previousHandler(display, error) : 0;
}

void addConnection(X11Desktop::Connection* c) {
    std::lock_guard lock(g_connectionsLock);
    if (g_connections.empty()) g_previousHandler = XSetErrorHandler(noteError);
    g_connections.push_back(c);
}

void removeConnection(X11Desktop::Connection* c) {
    std::lock_guard lock(g_connectionsLock);
    std::erase(g_connections, c);
    if (g_connections.empty()) XSetErrorHandler(g_previousHandler);
}

// The keys a hook procedure may swallow.
bool mayBeSwallowed(std::uint16_t k) {
    return isCharacterKey(k) || k == vk::PrintScreen || k == vk::CapsLock;
}

// The keys that change an application's text besides the characters: they must come after the
// output of the keys typed before them.
bool keepsOrder(std::uint16_t k) {
    return isTabOrEnterKey(k) || (isEditingKey(k) && !isKeypadDigitKey(k));
}

} // namespace

std::array<unsigned, 4> lockVariants(unsigned numLockMask) {
    return {0u, LockMask, numLockMask, LockMask | numLockMask};
}

X11Desktop::Connection::~Connection() {
    if (!display) return;
    ungrabHookKeys();
    for (const auto& [id, hotkey] : hotkeys)
        for (unsigned v : lockVariants(numLockMask))
            XUngrabKey(display, hotkey.keycode, hotkey.modifiers | v, root);
    stopWatchingMapReaders();
    // Spare key codes are given back empty.
    if (ringOwner != 0) releaseRing();
    XSync(display, False);
    removeConnection(this);
    XCloseDisplay(display);
}

std::unique_ptr<X11Desktop> X11Desktop::open(const std::string& displayName, std::string* why,
                                             bool watchMapReads) {
    const auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return std::unique_ptr<X11Desktop>();
    };
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) return fail("no X display to connect to");
    auto c = std::make_unique<Connection>();
    c->display = display;
    addConnection(c.get());
    c->root = DefaultRootWindow(display);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor))
        return fail("the X display lacks XTest");
    if (!XQueryExtension(display, "XInputExtension", &c->xiOpcode, &event, &error))
        return fail("the X display lacks XInput");
    major = 2;
    minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 2))
        return fail("the X display lacks XInput 2.2");
    major = XkbMajorVersion;
    minor = XkbMinorVersion;
    int opcode = 0;
    if (!XkbQueryExtension(display, &opcode, &c->xkbEventBase, &error, &major, &minor))
        return fail("the X display lacks XKB");
    c->xkbOpcode = opcode;
    c->resourceMask = resourceMaskOf(display);

    char atomNames[][32] = {
        "_NET_ACTIVE_WINDOW",       "_NET_WM_NAME", "UTF8_STRING",        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_PID",  "_KAVIREL_RING_KEYS", "_KAVIREL_RING_OWNER"};
    char* names[] = {atomNames[0], atomNames[1], atomNames[2], atomNames[3],
                     atomNames[4], atomNames[5], atomNames[6], atomNames[7]};
    Atom atoms[8] = {};
    XInternAtoms(display, names, 8, False, atoms);
    c->atoms = {atoms[0], atoms[1], atoms[2], atoms[3], atoms[4], atoms[5], atoms[6], atoms[7]};

    // Raw key and button events of every device: what the hooks watch and the held keys.
    unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(mask, XI_RawKeyPress);
    XISetMask(mask, XI_RawKeyRelease);
    XISetMask(mask, XI_RawButtonPress);
    XISetMask(mask, XI_RawButtonRelease);
    XIEventMask events{XIAllMasterDevices, int(sizeof mask), mask};
    XISelectEvents(display, c->root, &events, 1);
    c->watchDesktopChanges();
    XkbSelectEventDetails(display, XkbUseCoreKbd, XkbStateNotify, XkbAllStateComponentsMask,
                          XkbAllStateComponentsMask);
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) {
        c->grabMods = state.compat_grab_mods;
        c->lockedMods = state.locked_mods;
        c->baseMods = state.base_mods;
    }
    // The map readers are watched before the ring is written, so that its first remaps are seen.
    c->connectionClient = std::uint32_t(resourceBaseOf(display));
    if (watchMapReads) c->watchMapReaders();
    c->claimRing();
    c->loadKeymap();
    c->loadRepeatControls();
    char keys[32] = {};
    XQueryKeymap(display, keys);
    for (int k = 0; k < 256; ++k)
        c->held[std::size_t(k)] = (keys[k / 8] >> (k % 8)) & 1;
    XSync(display, False);
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(c)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : c_(std::move(connection)) {}

X11Desktop::~X11Desktop() = default;

int X11Desktop::connectionNumber() const {
    return ConnectionNumber(c_->display);
}

bool X11Desktop::eventsWaiting() const {
    return XEventsQueued(c_->display, QueuedAlready) > 0;
}

// The keymap: the virtual key of every key code and Num Lock's modifier bit.
void X11Desktop::Connection::loadKeymap() {
    XDisplayKeycodes(display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    const int count = maxKeycode - minKeycode + 1;
    KeySym* syms = XGetKeyboardMapping(display, KeyCode(minKeycode), count, &perKeycode);
    if (!syms) return;
    vkOfKeycode = {};
    vkOfKeycodeNumLock = {};
    lowestKeycodeOf.clear();
    for (int i = 0; i < count; ++i) {
        const KeyCode kc = KeyCode(minKeycode + i);
        const KeySym* s = syms + i * perKeycode;
        if (isRingKey(kc)) continue;
        for (int level = 0; level < perKeycode; ++level)
            if (s[level] != NoSymbol) lowestKeycodeOf.emplace(s[level], kc);
        vkOfKeycode[kc] = virtualKeyOfKeysym(std::uint32_t(s[0]));
        if (perKeycode > 1 && IsKeypadKey(s[1]))
            vkOfKeycodeNumLock[kc] = virtualKeyOfKeysym(std::uint32_t(s[1]));
    }
    XFree(syms);
    numLockMask = 0;
    modifierOfKeycode = {};
    if (XModifierKeymap* mods = XGetModifierMapping(display)) {
        const KeyCode numLock = XKeysymToKeycode(display, XK_Num_Lock);
        for (int m = 0; m < 8; ++m)
            for (int k = 0; k < mods->max_keypermod; ++k) {
                const KeyCode kc = mods->modifiermap[m * mods->max_keypermod + k];
                if (kc != 0) modifierOfKeycode[kc] |= 1u << m;
                if (numLock != 0 && kc == numLock) numLockMask = 1u << m;
            }
        XFreeModifiermap(mods);
    }
    for (int kc = 0; kc < 256; ++kc) {
        const std::uint16_t pad = vkOfKeycodeNumLock[std::size_t(kc)];
        const std::uint16_t k = vkOfKeycode[std::size_t(kc)];
        if (isKeypadDigitKey(pad))
            hookGrab[std::size_t(kc)] = HookGrab::NumLockOn;
        else if (mayBeSwallowed(k))
            hookGrab[std::size_t(kc)] = HookGrab::AnyLock;
        else if (keepsOrder(k) && modifierOfKeycode[std::size_t(kc)] == 0)
            hookGrab[std::size_t(kc)] = HookGrab::InOrder;
        else
            hookGrab[std::size_t(kc)] = HookGrab::Never;
    }
}

std::uint16_t X11Desktop::Connection::virtualKeyOf(KeyCode keycode) const {
    const std::uint16_t pad = vkOfKeycodeNumLock[keycode];
    if (pad != 0 && (lockedMods & numLockMask) != 0) return pad;
    return vkOfKeycode[keycode];
}

KeyCode X11Desktop::Connection::keycodeOf(std::uint16_t virtualKey) const {
    std::uint16_t k = virtualKey;
    if (k == vk::Shift) k = vk::LeftShift;
    if (k == vk::Control) k = vk::LeftControl;
    if (k == vk::Alt) k = vk::LeftAlt;
    for (int kc = minKeycode; kc <= maxKeycode; ++kc)
        if (vkOfKeycode[std::size_t(kc)] == k) return KeyCode(kc);
    for (int kc = minKeycode; kc <= maxKeycode; ++kc)
        if (vkOfKeycodeNumLock[std::size_t(kc)] == k) return KeyCode(kc);
    return 0;
}

void X11Desktop::Connection::loadRepeatControls() {
    XkbDescPtr xkb = XkbAllocKeyboard();
    if (!xkb) return;
    if (XkbGetControls(display, XkbRepeatKeysMask | XkbPerKeyRepeatMask | XkbControlsEnabledMask, xkb) ==
            Success &&
        xkb->ctrls) {
        std::array<bool, 256> keys{};
        for (int kc = 0; kc < 256; ++kc)
            keys[std::size_t(kc)] = (xkb->ctrls->per_key_repeat[kc / 8] >> (kc % 8)) & 1;
        repeat.setControls((xkb->ctrls->enabled_ctrls & XkbRepeatKeysMask) != 0,
                           std::chrono::milliseconds(xkb->ctrls->repeat_delay),
                           std::chrono::milliseconds(std::max<int>(1, xkb->ctrls->repeat_interval)), keys);
    }
    XkbFreeKeyboard(xkb, 0, True);
}

void X11Desktop::Connection::armRepeat(KeyCode keycode, unsigned state) {
    if (held[keycode]) repeat.arm(keycode, state, std::chrono::steady_clock::now());
}

bool X11Desktop::Connection::isRingKey(KeyCode keycode) const {
    return std::find(ring.begin(), ring.end(), keycode) != ring.end();
}

namespace {

// The states of the selector keys a user's press may come in (one handled between a selector key of
// ours and its slot's key carries its modifier).
std::vector<unsigned> selectorStates(const X11Desktop::Connection& c) {
    std::vector<unsigned> states{0};
    for (unsigned mask : {c.selectors.levelThreeMask, c.selectors.levelFiveMask})
        if (mask != 0)
            for (std::size_t i = 0, n = states.size(); i < n; ++i)
                states.push_back(states[i] | mask);
    return states;
}

void grabKeyFor(X11Desktop::Connection& c, int kc) {
    const HookGrab grab = c.hookGrab[std::size_t(kc)];
    if (grab == HookGrab::Never) return;
    for (unsigned selected : selectorStates(c))
        for (unsigned shift : {0u, unsigned(ShiftMask)})
            for (unsigned v : lockVariants(c.numLockMask))
                if (grabbedInEveryState(grab) || (v & c.numLockMask) != 0)
                    XGrabKey(c.display, kc, selected | shift | v, c.root, False, GrabModeAsync, GrabModeSync);
}

void ungrabKeyFor(X11Desktop::Connection& c, int kc) {
    if (c.hookGrab[std::size_t(kc)] == HookGrab::Never) return;
    for (unsigned selected : selectorStates(c))
        for (unsigned shift : {0u, unsigned(ShiftMask)})
            for (unsigned v : lockVariants(c.numLockMask))
                XUngrabKey(c.display, kc, selected | shift | v, c.root);
}

} // namespace

void X11Desktop::Connection::grabHookKeys() {
    if (keysGrabbed) return;
    keysGrabbed = true;
    grabRefused = {};
    if (withoutErrors([&] {
            for (int kc = minKeycode; kc <= maxKeycode; ++kc)
                grabKeyFor(*this, kc);
        }))
        return;
    // Another client holds some key (a desktop's Print Screen): found key by key, it is only
    // watched, in every state alike.
    for (int kc = minKeycode; kc <= maxKeycode; ++kc)
        if (hookGrab[std::size_t(kc)] != HookGrab::Never)
            grabRefused[std::size_t(kc)] = !grabHookKey(KeyCode(kc));
}

// Grabs one key code for the hooks; false, holding none of its states, when another client holds
// one of them.
bool X11Desktop::Connection::grabHookKey(KeyCode keycode) {
    if (withoutErrors([&] { grabKeyFor(*this, keycode); })) return true;
    withoutErrors([&] { ungrabKeyFor(*this, keycode); });
    return false;
}

void X11Desktop::Connection::ungrabHookKeys() {
    if (!keysGrabbed) return;
    keysGrabbed = false;
    withoutErrors([&] {
        for (int kc = minKeycode; kc <= maxKeycode; ++kc)
            ungrabKeyFor(*this, kc);
    });
    grabRefused = {};
}

void X11Desktop::Connection::updateHookGrabs() {
    const bool keyboardHooks =
        std::any_of(hooks.begin(), hooks.end(), [](const Hook& h) { return bool(h.keyboard); });
    if (keyboardHooks)
        grabHookKeys();
    else
        ungrabHookKeys();
}

namespace {

// One event of the desktop's connection: the keys and buttons seen, the keyboard's state and map.
void handleEvent(X11Desktop::Connection& c, XEvent& ev) {
    Display* d = c.display;
    c.noteDesktopEvent(ev);
    if (ev.type == GenericEvent && ev.xcookie.extension == c.xiOpcode && XGetEventData(d, &ev.xcookie)) {
        const auto* raw = static_cast<const XIRawEvent*>(ev.xcookie.data);
        c.noteTime(raw->time);
        switch (ev.xcookie.evtype) {
        case XI_RawKeyPress:
            c.watchedKey(KeyCode(raw->detail), false);
            break;
        case XI_RawKeyRelease:
            c.watchedKey(KeyCode(raw->detail), true);
            break;
        case XI_RawButtonPress:
            c.button(raw->detail, false);
            break;
        case XI_RawButtonRelease:
            c.button(raw->detail, true);
            break;
        default:
            break;
        }
        XFreeEventData(d, &ev.xcookie);
    } else if (ev.type == KeyPress) {
        c.noteTime(ev.xkey.time);
        c.grabbedPress(ev.xkey);
    } else if (ev.type == KeyRelease) {
        // Comes only while a grab of ours holds the keyboard, which keeps its raw twin from us.
        c.noteTime(ev.xkey.time);
        c.watchedKey(KeyCode(ev.xkey.keycode), true);
    } else if (ev.type == c.xkbEventBase) {
        const auto& xkb = reinterpret_cast<const XkbEvent&>(ev);
        if (xkb.any.xkb_type == XkbStateNotify) {
            c.grabMods = xkb.state.compat_grab_mods;
            c.lockedMods = xkb.state.locked_mods;
            c.baseMods = xkb.state.base_mods;
        }
    } else if (ev.type == MappingNotify) {
        XRefreshKeyboardMapping(&ev.xmapping);
        const bool ours = ev.xmapping.request == MappingKeyboard &&
                          c.isOwnMapWrite(ev.xmapping.first_keycode, ev.xmapping.count);
        if (!ours && ev.xmapping.request != MappingPointer) {
            const bool grabbed = c.keysGrabbed;
            c.ungrabHookKeys();
            c.loadKeymap();
            if (grabbed) c.grabHookKeys();
        }
    }
}

} // namespace

void X11Desktop::processEvents() {
    Connection& c = *c_;
    Display* d = c.display;
    const std::uint64_t changesBefore = c.desktopChanges;
    c.expireOwnKeys();
    c.pumpMapReaders();
    // The deferred presses give way to events come meanwhile (runDeferred returns when one is
    // queued): a press one of our grabs took holds the whole keyboard until it is read, and the
    // server's repeat of a key runs on meanwhile, its release queued behind the hold (a key
    // repeated on past its release, for good).
    for (;;) {
        while (XPending(d) > 0) {
            XEvent ev;
            XNextEvent(d, &ev);
            handleEvent(c, ev);
            if (!c.deferred.empty()) c.runDeferred();
        }
        c.repeatIfDue();
        if (!c.deferred.empty()) c.runDeferred();
        if (XQLength(d) == 0) break;
    }
    c.restIfDue();
    if (c.desktopChanges != changesBefore && c.changeListener) c.changeListener();
}

std::optional<std::chrono::steady_clock::time_point> X11Desktop::wakeAt() const {
    std::optional<std::chrono::steady_clock::time_point> at;
    if (!c_->deferred.empty()) at = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    if (const auto& held = c_->repeat.held(); held && (!at || held->next < *at)) at = held->next;
    // Typing comes to rest: what waited for it is placed then.
    if (!c_->rested) {
        const auto rest = std::max(c_->lastKeyAt + RestAfter, std::chrono::steady_clock::now());
        if (!at || rest < *at) at = rest;
    }
    return at;
}

bool X11Desktop::Connection::isKeyDown(int virtualKey) const {
    // A deferred press is decided on with the modifiers it was typed with.
    if (deferredState) {
        const unsigned state = *deferredState;
        switch (virtualKey) {
        case vk::Shift:
        case vk::LeftShift:
        case vk::RightShift:
            return (state & ShiftMask) != 0;
        case vk::Control:
        case vk::LeftControl:
        case vk::RightControl:
            return (state & ControlMask) != 0;
        case vk::Alt:
        case vk::LeftAlt:
        case vk::RightAlt:
            return (state & Mod1Mask) != 0;
        case vk::LeftWin:
        case vk::RightWin:
            return (state & Mod4Mask) != 0;
        default:
            break;
        }
    }
    // A modifier key's release can pass unseen (one that comes while a grab of our own holds the
    // keyboard is not watched): the server's modifier state has the last word.
    const auto down = [&](std::uint16_t k) {
        for (int kc = minKeycode; kc <= maxKeycode; ++kc) {
            const auto i = std::size_t(kc);
            if (held[i] && vkOfKeycode[i] == k &&
                (modifierOfKeycode[i] == 0 || (modifierOfKeycode[i] & baseMods) != 0))
                return true;
        }
        return false;
    };
    switch (virtualKey) {
    case vk::Shift:
        return down(vk::LeftShift) || down(vk::RightShift);
    case vk::Control:
        return down(vk::LeftControl) || down(vk::RightControl);
    case vk::Alt:
        return down(vk::LeftAlt) || down(vk::RightAlt);
    default:
        return virtualKey > 0 && virtualKey < 256 && down(std::uint16_t(virtualKey));
    }
}

bool X11Desktop::isKeyDown(int virtualKey) const {
    return c_->isKeyDown(virtualKey);
}

std::uint32_t X11Desktop::tickCount() const {
    const auto since = std::chrono::steady_clock::now() - c_->eventReadAt;
    return c_->eventTime +
           std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

HookHandle X11Desktop::installKeyboardHook(KeyboardHookProc procedure) {
    c_->hooks.push_back({c_->nextHandle, std::move(procedure), {}});
    c_->updateHookGrabs();
    return c_->nextHandle++;
}

HookHandle X11Desktop::installMouseHook(MouseHookProc procedure) {
    c_->hooks.push_back({c_->nextHandle, {}, std::move(procedure)});
    return c_->nextHandle++;
}

bool X11Desktop::unhook(HookHandle hook) {
    auto& hooks = c_->hooks;
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& h) { return h.handle == hook; });
    if (it == hooks.end()) return false;
    hooks.erase(it);
    c_->updateHookGrabs();
    return true;
}

bool X11Desktop::isKeyHeldElsewhere(std::uint16_t virtualKey) const {
    const Connection& c = *c_;
    for (int kc = c.minKeycode; kc <= c.maxKeycode; ++kc)
        if (c.grabRefused[std::size_t(kc)] && c.virtualKeyOf(KeyCode(kc)) == virtualKey) return true;
    return false;
}

long X11Desktop::callNextKeyboard(HookHandle hook, int code, int message, const KeyEvent& event) {
    (void)code;
    auto& hooks = c_->hooks;
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& h) { return h.handle == hook; });
    return runKeyboardChain(*c_, std::size_t(it - hooks.begin()), message, event);
}

long X11Desktop::callNextMouse(HookHandle hook, int code, int message, const MouseEvent& event) {
    (void)code;
    auto& hooks = c_->hooks;
    const auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& h) { return h.handle == hook; });
    return runMouseChain(*c_, std::size_t(it - hooks.begin()), message, event);
}

} // namespace kv::platform::x11
