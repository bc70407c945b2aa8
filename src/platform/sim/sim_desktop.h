// A simulated desktop for tests: applications with windows and a focused text box, a user who
// presses and releases keys and clicks, and a clock. Key events run through the installed hooks,
// last installed first; a key that passes reaches the focused application; injected keys come
// back through the hooks flagged as injected before they reach it; work posted to the event loop
// runs once the user's action has gone through; a registered hotkey pressed by the user runs its
// handler from the event loop instead of reaching the application. Installs itself as every
// desktop service for its lifetime.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "platform/desktop.h"
#include "platform/event_loop.h"
#include "platform/global_hooks.h"
#include "platform/global_hotkey.h"
#include "platform/input_injection.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::platform::sim {

struct SimWindow {
    WindowId id = 0;
    Text className;
    Text title;
    bool visible = true;
};

// An application: a main window and a text box that holds the keyboard focus while it is in front.
struct SimApplication {
    std::uint32_t client = 0;
    std::uint32_t process = 0;
    SimWindow window;
    SimWindow textBox;
    Text text;             // the text box's contents
    std::size_t caret = 0; // UTF-16 offset of the caret in text
    // Keys that arrived with Ctrl, Alt or a Windows key held (shortcuts), as virtual-key codes.
    std::vector<std::uint16_t> shortcuts;

    // Sets text and caret from a text with one "|" where the caret stands (at the end without one).
    void setText(TextView withCaret);
    // The text with "|" at the caret.
    Text textWithCaret() const;
};

class SimDesktop : public InputInjector,
                   public KeyStateSource,
                   public GlobalHooks,
                   public GlobalHotkeys,
                   public Desktop,
                   public TaskPoster {
  public:
    SimDesktop();
    ~SimDesktop() override;

    // A new application, brought to the front.
    SimApplication& addApplication(TextView windowClass, TextView title);
    // A word processor's document window: its text box has the class "_WwG"; its process is
    // WordProcess.
    SimApplication& addWordApplication();
    static constexpr std::uint32_t WordProcess = 7001;
    SimApplication* foregroundApplication();

    // The user.
    void press(std::uint16_t virtualKey);
    void release(std::uint16_t virtualKey);
    void tap(std::uint16_t virtualKey);
    // Taps a key that types `character` in the user's layout (with the Shift held now): the hooks
    // are told the character, and the application types it when the key passes.
    void tapTyping(std::uint16_t virtualKey, char32_t character);
    // Taps the keys that type text on a United States keyboard (Shift for capitals and shifted signs).
    void typeText(std::string_view ascii);
    void click(int x, int y);

    // The clock.
    void setTick(std::uint32_t tick) { tick_ = tick; }
    void advance(std::uint32_t milliseconds) { tick_ += milliseconds; }

    // While set, injection takes no record (as when the desktop refuses injected input).
    bool refuseInjection = false;
    // While set, injection takes no character but every other key (a desktop with no key code free
    // for the characters).
    bool refuseCharacters = false;
    // While set, the desktop has a key for no more characters than this (a keyboard with few free
    // key codes): charactersWithoutKey names those after them.
    std::optional<std::size_t> characterRoom;
    // The application whose windows count as the program's own.
    std::uint32_t programClient = 0;
    // Another application holds this hotkey combination.
    void takeHotkeyElsewhere(std::uint32_t modifiers, std::uint16_t virtualKey);

    // InputInjector
    std::size_t inject(std::span<const KeyRecord> records) override;
    std::u32string charactersWithoutKey(std::u32string_view characters) const override;
    // KeyStateSource
    bool isKeyDown(int virtualKey) const override;
    std::uint32_t tickCount() const override { return tick_; }
    // GlobalHooks
    HookHandle installKeyboardHook(KeyboardHookProc procedure) override;
    HookHandle installMouseHook(MouseHookProc procedure) override;
    bool unhook(HookHandle hook) override;
    long callNextKeyboard(HookHandle hook, int code, int message, const KeyEvent& event) override;
    long callNextMouse(HookHandle hook, int code, int message, const MouseEvent& event) override;
    // GlobalHotkeys
    bool registerHotkey(int id, std::uint32_t modifiers, std::uint16_t virtualKey,
                        HotkeyPressed pressed) override;
    bool unregisterHotkey(int id) override;
    // Desktop
    WindowId foregroundWindow() const override;
    std::uint32_t windowClient(WindowId window) const override;
    Text windowClass(WindowId window) const override;
    Text windowTitle(WindowId window) const override;
    bool isWindowVisible(WindowId window) const override;
    std::uint32_t windowProcess(WindowId window) const override;
    std::uint32_t ownClient() const override { return programClient; }
    WindowId focusWindow() const override;
    WindowId focusWindowOf(WindowId window) const override;
    std::optional<CaretPlace> caret() const override;
    std::optional<CaretPlace> caretOf(WindowId window) const override;
    bool setForeground(WindowId window) override;
    bool setFocus(WindowId window) override;
    // TaskPoster
    void post(std::function<void()> task) override;

  private:
    struct Hook {
        HookHandle handle;
        KeyboardHookProc keyboard;
        MouseHookProc mouse;
    };
    struct PendingKey {
        std::uint16_t vk;
        std::uint16_t unit;
        bool up;
        bool injected;
        char32_t character = 0; // the layout's (0: a United States keyboard's)
    };

    struct Hotkey {
        std::uint32_t modifiers;
        std::uint16_t vk;
        HotkeyPressed pressed;
    };

    bool runHotkey(std::uint16_t virtualKey);
    void queueKey(PendingKey key);
    void runQueue();
    void deliverKey(const PendingKey& key);
    void applyToApplication(const PendingKey& key);
    long runKeyboardChain(std::size_t from, int message, const KeyEvent& event);
    long runMouseChain(std::size_t from, int message, const MouseEvent& event);
    const SimWindow* findWindow(WindowId window) const;
    const SimApplication* applicationOf(WindowId window) const;

    std::vector<std::unique_ptr<SimApplication>> applications_;
    SimApplication* front_ = nullptr;
    std::vector<Hook> hooks_; // in installation order; the chain runs from the back
    std::array<bool, 256> held_{};
    std::deque<PendingKey> queue_;
    std::deque<std::function<void()>> posted_;
    std::map<int, Hotkey> hotkeys_;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> takenElsewhere_;
    bool running_ = false;
    bool capsLock_ = false;
    std::uint32_t tick_ = 0;
    HookHandle nextHandle_ = 1;
    WindowId nextWindow_ = 0x100;

    ScopedService<InputInjector> injector_{setInputInjector, this};
    ScopedService<KeyStateSource> keyState_{setKeyStateSource, this};
    ScopedService<GlobalHooks> hooksSlot_{setGlobalHooks, this};
    ScopedService<GlobalHotkeys> hotkeysSlot_{setGlobalHotkeys, this};
    ScopedService<Desktop> desktop_{setDesktop, this};
    ScopedService<TaskPoster> poster_{setTaskPoster, this};
};

} // namespace kv::platform::sim
