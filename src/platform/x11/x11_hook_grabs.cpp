#include "platform/x11/x11_hook_grabs.h"

#include "platform/key_kinds.h"

#include <utility>

namespace kv::platform::x11 {

namespace {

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

void HookGrabs::setup(Window root, unsigned levelThreeMask, unsigned levelFiveMask) {
    root_ = root;
    selectorMasks_ = levelThreeMask | levelFiveMask;
    selectorStates_ = {0};
    for (unsigned mask : {levelThreeMask, levelFiveMask})
        if (mask != 0)
            for (std::size_t i = 0, n = selectorStates_.size(); i < n; ++i)
                selectorStates_.push_back(selectorStates_[i] | mask);
}

void HookGrabs::classify() {
    for (int kc = 0; kc < 256; ++kc) {
        const std::uint16_t pad = keyboard_.vkWithNumLockOf(KeyCode(kc));
        const std::uint16_t k = keyboard_.vkOf(KeyCode(kc));
        if (isKeypadDigitKey(pad))
            hookGrab_[std::size_t(kc)] = HookGrab::NumLockOn;
        else if (mayBeSwallowed(k))
            hookGrab_[std::size_t(kc)] = HookGrab::AnyLock;
        else if (keepsOrder(k) && keyboard_.modifiersOf(KeyCode(kc)) == 0)
            hookGrab_[std::size_t(kc)] = HookGrab::InOrder;
        else
            hookGrab_[std::size_t(kc)] = HookGrab::Never;
    }
}

bool HookGrabs::takes(KeyCode kc) const {
    const HookGrab grab = hookGrab_[kc];
    const unsigned numLock = keyboard_.numLockMask();
    const unsigned beyond = keyboard_.grabMods() & ~(GrabIgnored | numLock | selectorMasks_);
    return keysGrabbed_ && grab != HookGrab::Never && !grabRefused_[kc] && beyond == 0 &&
           (grabbedInEveryState(grab) || (keyboard_.grabMods() & numLock) != 0);
}

bool HookGrabs::heldElsewhere(std::uint16_t virtualKey) const {
    for (int kc = keyboard_.minKeycode(); kc <= keyboard_.maxKeycode(); ++kc)
        if (grabRefused_[std::size_t(kc)] && keyboard_.virtualKeyOf(KeyCode(kc)) == virtualKey) return true;
    return false;
}

// The pointer is held with the keyboard: a button pressed while the keys typed before it wait in
// the server behind the grabbed press would reach the hooks ahead of them (a click between a
// key's press and its release, or before the vowel it came after).
void HookGrabs::grabKeyFor(int kc) {
    const HookGrab grab = hookGrab_[std::size_t(kc)];
    if (grab == HookGrab::Never) return;
    const unsigned numLock = keyboard_.numLockMask();
    for (unsigned selected : selectorStates_)
        for (unsigned shift : {0u, unsigned(ShiftMask)})
            for (unsigned v : lockVariants(numLock))
                if (grabbedInEveryState(grab) || (v & numLock) != 0)
                    XGrabKey(errors_.display(), kc, selected | shift | v, root_, False, GrabModeSync,
                             GrabModeSync);
}

void HookGrabs::ungrabKeyFor(int kc) {
    ungrabKeyAs(kc, grabbing());
}

void HookGrabs::ungrabKeyAs(int kc, const Grabbing& grabbing) {
    if (grabbing.grab[std::size_t(kc)] == HookGrab::Never) return;
    for (unsigned selected : grabbing.selectorStates)
        for (unsigned shift : {0u, unsigned(ShiftMask)})
            for (unsigned v : lockVariants(grabbing.numLock))
                XUngrabKey(errors_.display(), kc, selected | shift | v, root_);
}

void HookGrabs::regrabChanged(const Grabbing& before) {
    const bool statesChanged =
        before.selectorStates != selectorStates_ || before.numLock != keyboard_.numLockMask();
    // The other clients' requests (an auto-typer's keys) wait while a key's grab is made again.
    XGrabServer(errors_.display());
    for (int kc = 0; kc < 256; ++kc) {
        const auto k = std::size_t(kc);
        if (!statesChanged && before.grab[k] == hookGrab_[k]) continue;
        errors_.withoutErrors([&] { ungrabKeyAs(kc, before); });
        grabRefused_[k] = false;
        if (hookGrab_[k] != HookGrab::Never) grabRefused_[k] = !grabHookKey(KeyCode(kc));
    }
    XUngrabServer(errors_.display());
    XFlush(errors_.display());
}

void HookGrabs::update(bool keyboardHooks) {
    if (keyboardHooks)
        grabHookKeys();
    else
        ungrabHookKeys();
}

void HookGrabs::grabHookKeys() {
    if (keysGrabbed_) return;
    keysGrabbed_ = true;
    grabRefused_ = {};
    if (errors_.withoutErrors([&] {
            for (int kc = keyboard_.minKeycode(); kc <= keyboard_.maxKeycode(); ++kc)
                grabKeyFor(kc);
        }))
        return;
    // Another client holds some key (a desktop's Print Screen): found key by key, it is only
    // watched, in every state alike.
    for (int kc = keyboard_.minKeycode(); kc <= keyboard_.maxKeycode(); ++kc)
        if (hookGrab_[std::size_t(kc)] != HookGrab::Never)
            grabRefused_[std::size_t(kc)] = !grabHookKey(KeyCode(kc));
}

bool HookGrabs::grabHookKey(KeyCode keycode) {
    if (errors_.withoutErrors([&] { grabKeyFor(keycode); })) return true;
    errors_.withoutErrors([&] { ungrabKeyFor(keycode); });
    return false;
}

void HookGrabs::ungrabHookKeys() {
    if (!keysGrabbed_) return;
    keysGrabbed_ = false;
    errors_.withoutErrors([&] {
        for (int kc = keyboard_.minKeycode(); kc <= keyboard_.maxKeycode(); ++kc)
            ungrabKeyFor(kc);
    });
    grabRefused_ = {};
}

void HookGrabs::released(KeyCode kc) {
    if (keysGrabbed_ && grabRefused_[kc] && grabHookKey(kc)) grabRefused_[kc] = false;
}

bool HookGrabs::takePressInjected(KeyCode keycode) {
    return std::exchange(pressInjected_[keycode], false);
}

} // namespace kv::platform::x11
