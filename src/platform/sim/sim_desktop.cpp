/*
 * Carries out the simulated desktop: the user's key actions become pending keys in a queue that
 * runQueue drains one at a time, each going first through the keyboard hook chain, then to the
 * registered hotkeys, and last to the front application's text and caret. Posted tasks share the
 * same loop and run only when no key is waiting, and running_ keeps a key injected from inside a
 * hook from being delivered before the current one finishes. Windows are found by searching every
 * application's main window and text box, and the front application stands for both the foreground
 * window and the focus.
 */
#include "platform/sim/sim_desktop.h"

#include "platform/key_kinds.h"

#include <algorithm>

namespace kv::platform::sim {

namespace {

// The characters a key types on a United States keyboard, unshifted and shifted.
struct KeyChars {
    std::uint16_t vk;
    char plain;
    char shifted;
};
// Read both ways: typeText looks up the key for a character and stops at the first entry holding
// it, while applyToApplication looks up the character for a key.
constexpr KeyChars kSigns[] = {
    {32, ' ', ' '},  {48, '0', ')'},   {49, '1', '!'},  {50, '2', '@'},  {51, '3', '#'},  {52, '4', '$'},
    {53, '5', '%'},  {54, '6', '^'},   {55, '7', '&'},  {56, '8', '*'},  {57, '9', '('},  {186, ';', ':'},
    {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'}, {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'},
    {219, '[', '{'}, {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'}};

// Counts the generic modifier codes together with whatever isModifierKey accepts;
// applyToApplication ignores these keys, so holding a modifier never types anything.
bool isModifier(std::uint16_t k) {
    return k == vk::Shift || k == vk::Control || k == vk::Alt || isModifierKey(k);
}

} // namespace

// Example: "ab|c" gives text "abc" and caret 2; only the first bar is taken as the caret, and any
// later bars stay in the text.
void SimApplication::setText(TextView withCaret) {
    const auto bar = withCaret.find(u'|');
    text = Text(withCaret);
    if (bar == TextView::npos) {
        caret = text.size();
    } else {
        text.erase(bar, 1);
        caret = bar;
    }
}

// The caret must not be past the end of the text, or std::basic_string::insert throws
// std::out_of_range.
Text SimApplication::textWithCaret() const {
    Text t = text;
    t.insert(caret, 1, u'|');
    return t;
}

SimDesktop::SimDesktop() = default;
SimDesktop::~SimDesktop() = default;

SimApplication& SimDesktop::addApplication(TextView windowClass, TextView title) {
    auto app = std::make_unique<SimApplication>();
    // Client numbers count from 1 in the order applications are added, and the process is 4000
    // plus the client, so the first application is client 1 and process 4001.
    app->client = static_cast<std::uint32_t>(applications_.size() + 1);
    app->process = 4000 + app->client;
    // Each application takes two consecutive window ids starting at 0x100: the first application's
    // window is 0x100 and its text box 0x101.
    app->window = {nextWindow_++, Text(windowClass), Text(title), true};
    app->textBox = {nextWindow_++, u"Edit", Text(), true};
    applications_.push_back(std::move(app));
    // The pointer stays valid as the vector grows because each application lives in its own
    // unique_ptr.
    front_ = applications_.back().get();
    return *front_;
}

SimApplication& SimDesktop::addWordApplication() {
    SimApplication& word = addApplication(u"OpusApp", u"Document1 - Word");
    word.textBox.className = u"_WwG";
    // Replaces the process addApplication gave, so windowProcess reports WordProcess for both of
    // its windows.
    word.process = WordProcess;
    return word;
}

SimApplication* SimDesktop::foregroundApplication() {
    return front_;
}

void SimDesktop::press(std::uint16_t virtualKey) {
    queueKey({virtualKey, 0, false, false});
}

void SimDesktop::release(std::uint16_t virtualKey) {
    queueKey({virtualKey, 0, true, false});
}

void SimDesktop::tap(std::uint16_t virtualKey) {
    press(virtualKey);
    release(virtualKey);
}

// Unlike tap, the character travels with both events, so the hooks see it and applyToApplication
// types it directly instead of mapping the key through kSigns.
void SimDesktop::tapTyping(std::uint16_t virtualKey, char32_t character) {
    queueKey({virtualKey, 0, false, false, character});
    queueKey({virtualKey, 0, true, false, character});
}

// Lower-case letters tap the letter's upper-case code without Shift, capitals wrap the tap in a
// Left Shift, and signs need Shift only when they match the shifted column; characters with no
// key, such as a newline, are skipped. Example: "A!" gives Shift down, A, Shift up, Shift down,
// key 49, Shift up.
void SimDesktop::typeText(std::string_view ascii) {
    for (char c : ascii) {
        std::uint16_t key = 0;
        bool shift = false;
        if (c >= 'a' && c <= 'z') {
            key = static_cast<std::uint16_t>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            key = static_cast<std::uint16_t>(c);
            shift = true;
        } else {
            for (const KeyChars& k : kSigns) {
                if (k.plain == c || k.shifted == c) {
                    key = k.vk;
                    shift = k.plain != c;
                    break;
                }
            }
        }
        if (key == 0) continue;
        if (shift) press(vk::LeftShift);
        tap(key);
        if (shift) release(vk::LeftShift);
    }
}

// running_ is set first so that anything the mouse hooks queue or post waits until both button
// messages have passed, and only then does runQueue deliver it; a click never reaches an
// application.
void SimDesktop::click(int x, int y) {
    const MouseEvent event{x, y, 0, tick_};
    running_ = true;
    runMouseChain(hooks_.size(), hook_message::LeftButtonDown, event);
    runMouseChain(hooks_.size(), hook_message::LeftButtonUp, event);
    runQueue();
}

// With no room set, or no more characters than the room, every character has a key and the result
// is empty; otherwise the characters past the room are returned, so room 2 and "abcd" give "cd".
std::u32string SimDesktop::charactersWithoutKey(std::u32string_view characters) const {
    if (!characterRoom || characters.size() <= *characterRoom) return {};
    return std::u32string(characters.substr(*characterRoom));
}

// Returns how many records were taken: none under refuseInjection, and under refuseCharacters
// every record but the Unicode ones. Unicode records travel as the Packet key with their scan
// field as the UTF-16 unit; the rest keep their virtual key.
std::size_t SimDesktop::inject(std::span<const KeyRecord> records) {
    if (refuseInjection) return 0;
    std::size_t taken = 0;
    for (const KeyRecord& r : records) {
        const bool up = (r.flags & inject_flag::KeyUp) != 0;
        if (r.flags & inject_flag::Unicode) {
            if (refuseCharacters) continue;
            queueKey({vk::Packet, r.scan, up, true});
        } else {
            queueKey({r.vk, 0, up, true});
        }
        ++taken;
    }
    return taken;
}

// Injected keys that a hook procedure sends arrive after the key it is handling, as on a real
// desktop, so the queue is drained only from the outermost call.
void SimDesktop::queueKey(PendingKey key) {
    queue_.push_back(key);
    if (!running_) runQueue();
}

// Keys always go before posted tasks, so a task runs only after every key queued so far has been
// delivered, including keys injected while they were handled. Each task is moved out and popped
// before it runs, so it may post or queue more without touching the element it came from.
void SimDesktop::runQueue() {
    running_ = true;
    while (!queue_.empty() || !posted_.empty()) {
        if (!queue_.empty()) {
            const PendingKey key = queue_.front();
            queue_.pop_front();
            deliverKey(key);
        } else {
            const std::function<void()> task = std::move(posted_.front());
            posted_.pop_front();
            task();
        }
    }
    running_ = false;
}

void SimDesktop::post(std::function<void()> task) {
    posted_.push_back(std::move(task));
    // Outside a running loop the task runs at once, together with anything it queues or posts.
    if (!running_) runQueue();
}

void SimDesktop::deliverKey(const PendingKey& key) {
    // Alt held before this key turns the message into its system variant.
    const bool alt = isKeyDown(vk::Alt);
    const int message = key.up ? (alt ? hook_message::SysKeyUp : hook_message::KeyUp)
                               : (alt ? hook_message::SysKeyDown : hook_message::KeyDown);
    KeyEvent event{key.vk, key.unit, 0, tick_, key.character};
    if (key.up) event.flags |= hook_flag::Up;
    if (key.injected) event.flags |= hook_flag::Injected;
    // A swallowed key leaves held_ and Caps Lock as they were, so a swallowed press does not count
    // as held afterwards.
    if (runKeyboardChain(hooks_.size(), message, event) != 0) return; // swallowed
    // Only a user's key going down can fire a hotkey, and it is checked before held_ changes, so
    // the modifiers compared are the ones already held.
    const bool hotkey = !key.up && !key.injected && runHotkey(key.vk);
    // Codes of 256 and above are not tracked.
    if (key.vk < held_.size()) held_[key.vk] = !key.up;
    if (key.vk == vk::CapsLock && !key.up) capsLock_ = !capsLock_;
    // A key that fired a hotkey still updates held_ but never reaches the application.
    if (!hotkey) applyToApplication(key);
}

void SimDesktop::applyToApplication(const PendingKey& key) {
    SimApplication* app = front_;
    if (!app || key.up || isModifier(key.vk)) return;
    if (key.vk == vk::Packet) {
        // Packet keys type their UTF-16 unit even with Ctrl, Alt or a Windows key held, because
        // this comes before the shortcut check.
        app->text.insert(app->caret++, 1, static_cast<char16_t>(key.unit));
        return;
    }
    if (isKeyDown(vk::Control) || isKeyDown(vk::Alt) || isKeyDown(vk::LeftWin) || isKeyDown(vk::RightWin)) {
        app->shortcuts.push_back(key.vk);
        return;
    }
    switch (key.vk) {
    case vk::Backspace:
        // Backspace at caret 0 and Delete at the end do nothing.
        if (app->caret > 0) app->text.erase(--app->caret, 1);
        return;
    case vk::Delete:
        if (app->caret < app->text.size()) app->text.erase(app->caret, 1);
        return;
    case vk::Left:
        if (app->caret > 0) --app->caret;
        return;
    case vk::Right:
        if (app->caret < app->text.size()) ++app->caret;
        return;
    case vk::Enter:
        // Enter types a lone carriage return.
        app->text.insert(app->caret++, 1, u'\r');
        return;
    default:
        break;
    }
    const bool shift = isKeyDown(vk::Shift);
    char16_t c = 0;
    if (key.character != 0) {
        // A character above 0xFFFF types nothing, as each key inserts a single UTF-16 unit.
        if (key.character <= 0xFFFF) c = char16_t(key.character);
    } else if (key.vk >= 'A' && key.vk <= 'Z') {
        // Shift and Caps Lock cancel each other: either alone gives a capital, both give a
        // lower-case letter.
        c = (shift != capsLock_) ? char16_t(key.vk) : char16_t(key.vk - 'A' + 'a');
    } else {
        // Keys that are neither letters nor in kSigns leave c at 0 and type nothing.
        for (const KeyChars& k : kSigns)
            if (k.vk == key.vk) c = static_cast<char16_t>(shift ? k.shifted : k.plain);
    }
    if (c != 0) app->text.insert(app->caret++, 1, c);
}

// Walks down from index from-1 to the nearest hook that has a keyboard procedure and returns its
// result; that hook carries the chain on only by calling callNextKeyboard. With no hook left the
// result is 0, which lets the key pass.
long SimDesktop::runKeyboardChain(std::size_t from, int message, const KeyEvent& event) {
    while (from > 0) {
        const Hook& hook = hooks_[--from];
        if (hook.keyboard) {
            // Copied because unhook erases the entry from hooks_, which would otherwise destroy
            // the procedure while it runs.
            const KeyboardHookProc procedure = hook.keyboard; // may unhook itself
            return procedure(0, message, event);
        }
    }
    return 0;
}

// The same walk as runKeyboardChain for mouse procedures, which are copied for the same reason.
long SimDesktop::runMouseChain(std::size_t from, int message, const MouseEvent& event) {
    while (from > 0) {
        const Hook& hook = hooks_[--from];
        if (hook.mouse) {
            const MouseHookProc procedure = hook.mouse;
            return procedure(0, message, event);
        }
    }
    return 0;
}

// Shift, Control and Alt count as down when the generic code or either side's code is held, so the
// Left Shift that typeText presses satisfies a check for Shift; codes outside 0 to 255 are never
// down.
bool SimDesktop::isKeyDown(int virtualKey) const {
    auto held = [&](int k) { return k >= 0 && k < int(held_.size()) && held_[std::size_t(k)]; };
    switch (virtualKey) {
    case vk::Shift:
        return held(vk::Shift) || held(vk::LeftShift) || held(vk::RightShift);
    case vk::Control:
        return held(vk::Control) || held(vk::LeftControl) || held(vk::RightControl);
    case vk::Alt:
        return held(vk::Alt) || held(vk::LeftAlt) || held(vk::RightAlt);
    default:
        return held(virtualKey);
    }
}

HookHandle SimDesktop::installKeyboardHook(KeyboardHookProc procedure) {
    // Handles count from 1 and are shared by keyboard and mouse hooks, so each handle names one
    // hook; new hooks go to the back and run first.
    hooks_.push_back({nextHandle_, std::move(procedure), {}});
    return nextHandle_++;
}

HookHandle SimDesktop::installMouseHook(MouseHookProc procedure) {
    hooks_.push_back({nextHandle_, {}, std::move(procedure)});
    return nextHandle_++;
}

bool SimDesktop::unhook(HookHandle hook) {
    const auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
    // False for a handle that was never given or was already removed.
    if (it == hooks_.end()) return false;
    hooks_.erase(it);
    return true;
}

long SimDesktop::callNextKeyboard(HookHandle hook, int code, int message, const KeyEvent& event) {
    (void)code;
    const auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
    // The calling hook's index bounds the walk, so the next older hook runs.
    return runKeyboardChain(std::size_t(it - hooks_.begin()), message, event);
}

long SimDesktop::callNextMouse(HookHandle hook, int code, int message, const MouseEvent& event) {
    (void)code;
    const auto it =
        std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
    return runMouseChain(std::size_t(it - hooks_.begin()), message, event);
}

namespace {
// Builds the mask that must equal a registered hotkey's modifiers; a Windows key on either side
// counts as the one Win modifier.
std::uint32_t heldHotkeyModifiers(const SimDesktop& desk) {
    std::uint32_t held = 0;
    if (desk.isKeyDown(vk::Alt)) held |= hotkey_modifier::Alt;
    if (desk.isKeyDown(vk::Control)) held |= hotkey_modifier::Control;
    if (desk.isKeyDown(vk::Shift)) held |= hotkey_modifier::Shift;
    if (desk.isKeyDown(vk::LeftWin) || desk.isKeyDown(vk::RightWin)) held |= hotkey_modifier::Win;
    return held;
}
} // namespace

// Modifiers must match exactly, so Ctrl+Shift+K does not fire a Ctrl+K hotkey. The handler and id
// are copied into a posted task, so the handler runs after this key's delivery ends and still runs
// if the hotkey is unregistered before then.
bool SimDesktop::runHotkey(std::uint16_t virtualKey) {
    const std::uint32_t held = heldHotkeyModifiers(*this);
    for (const auto& [id, hotkey] : hotkeys_) {
        if (hotkey.vk != virtualKey || hotkey.modifiers != held) continue;
        post([pressed = hotkey.pressed, number = id] { pressed(number); });
        return true;
    }
    return false;
}

void SimDesktop::takeHotkeyElsewhere(std::uint32_t modifiers, std::uint16_t virtualKey) {
    takenElsewhere_.emplace_back(modifiers, virtualKey);
}

// Refused when the id is already in use, when another application holds the combination, or when
// another id here already has it, so each combination fires through one id at most.
bool SimDesktop::registerHotkey(int id, std::uint32_t modifiers, std::uint16_t virtualKey,
                                HotkeyPressed pressed) {
    const std::pair combination{modifiers, virtualKey};
    if (hotkeys_.count(id) || std::count(takenElsewhere_.begin(), takenElsewhere_.end(), combination))
        return false;
    for (const auto& [number, hotkey] : hotkeys_)
        if (hotkey.modifiers == modifiers && hotkey.vk == virtualKey) return false;
    hotkeys_[id] = {modifiers, virtualKey, std::move(pressed)};
    return true;
}

bool SimDesktop::unregisterHotkey(int id) {
    return hotkeys_.erase(id) > 0;
}

// Window ids start at 0x100, so 0 and unknown ids give null, which the window queries below turn
// into empty text, false or 0.
const SimWindow* SimDesktop::findWindow(WindowId window) const {
    for (const auto& app : applications_) {
        if (app->window.id == window) return &app->window;
        if (app->textBox.id == window) return &app->textBox;
    }
    return nullptr;
}

const SimApplication* SimDesktop::applicationOf(WindowId window) const {
    for (const auto& app : applications_)
        if (app->window.id == window || app->textBox.id == window) return app.get();
    return nullptr;
}

WindowId SimDesktop::foregroundWindow() const {
    return front_ ? front_->window.id : 0;
}

std::uint32_t SimDesktop::windowClient(WindowId window) const {
    const SimApplication* app = applicationOf(window);
    return app ? app->client : 0;
}

Text SimDesktop::windowClass(WindowId window) const {
    const SimWindow* w = findWindow(window);
    return w ? w->className : Text();
}

Text SimDesktop::windowTitle(WindowId window) const {
    const SimWindow* w = findWindow(window);
    return w ? w->title : Text();
}

bool SimDesktop::isWindowVisible(WindowId window) const {
    const SimWindow* w = findWindow(window);
    return w && w->visible;
}

std::uint32_t SimDesktop::windowProcess(WindowId window) const {
    const SimApplication* app = applicationOf(window);
    return app ? app->process : 0;
}

WindowId SimDesktop::focusWindow() const {
    return front_ ? front_->textBox.id : 0;
}

WindowId SimDesktop::focusWindowOf(WindowId window) const {
    const SimApplication* app = applicationOf(window);
    return app ? app->textBox.id : 0;
}

std::optional<CaretPlace> SimDesktop::caret() const {
    return front_ ? caretOf(front_->window.id) : std::nullopt;
}

// A fixed-pitch text box at the window's top left: 8 pixels per unit, one line.
std::optional<CaretPlace> SimDesktop::caretOf(WindowId window) const {
    const SimApplication* app = applicationOf(window);
    if (!app) return std::nullopt;
    // Example: caret 3 gives x = 10 + 8 × 3 = 34 at y 40, reported against the text box's id.
    return CaretPlace{app->textBox.id, 10 + 8 * int(app->caret), 40};
}

// Only a main window brings its application forward; a text box id is refused.
bool SimDesktop::setForeground(WindowId window) {
    for (const auto& app : applications_) {
        if (app->window.id == window) {
            front_ = app.get();
            return true;
        }
    }
    return false;
}

// Focus never moves: this succeeds only for the front application's text box, which already holds
// it.
bool SimDesktop::setFocus(WindowId window) {
    return front_ && front_->textBox.id == window;
}

} // namespace kv::platform::sim
