// The state the typing side shares with the engine, the LFK windows and the tool windows: one
// object, reached through typingState(), in parts that each keep their own rules: the hook session,
// LFK-number entry, target tracking, the Word context and the busy flags.
#pragma once

#include "base/text.h"
#include "typing/letter_in_parts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kv::typing {

using WindowHandle = std::uintptr_t;

// The groups of character keys the keyboard hook takes on their key-up after a click, each
// remembering the Shift state of its last key-down.
enum class ShiftGroup { LetterOrSpace, Punctuation, Digit };

// What the dispatcher remembers of the last key handed over: one the engine or the dispatcher
// handled, one that only ends the word (a reset: a key that breaks the engine's context, Tab,
// Enter), or an LFK-select key, after which number entry goes on.
enum class KeyKind { Handled, Reset, Tab, Enter, SelectKey };

// The hooks of global typing and what the hooks and the dispatcher remember between keys.
class HookSession {
  public:
    std::uintptr_t TypingHookHandle = 0; // non-zero exactly while typing is on
    std::uintptr_t MouseHookHandle = 0;
    std::uintptr_t FocalHookHandle = 0; // the hook that watches the select keys while typing is off

    bool typingOn() const { return TypingHookHandle != 0; }

    KeyKind lastKeyKind() const { return lastKind_; }
    void noteKey(KeyKind kind) { lastKind_ = kind; }
    void noteSelectKey(long key) {
        lastKind_ = KeyKind::SelectKey;
        lastSelectKey_ = key;
    }
    // The kind as a number: 0 handled, 1 reset, 9 Tab, 13 Enter, or the select key's code.
    long LastKeyKind() const;

    // The window that had the input focus at the last key typed; answers whether `focus` is
    // another one (the first key after typing started never is).
    bool focusMoved(std::uintptr_t focus) {
        const std::uintptr_t last = std::exchange(lastFocus_, focus);
        return last != 0 && focus != 0 && last != focus;
    }

    // Click mode, from a left click until the next key is taken: character keys are taken on their
    // key-up with the Shift state of their key-down.
    bool inClickMode() const { return clickedSinceKey_; }
    void noteClick() { clickedSinceKey_ = true; }
    void endClickMode() { clickedSinceKey_ = false; }

    // A key-down recorded in click mode: its tick, and for a character key the Shift state of its
    // group and the key itself, pending until its key-up.
    void noteKeyDownTick(std::uint32_t tick) { lastKeyDownTick_ = tick; }
    std::uint32_t lastKeyDownTick() const { return lastKeyDownTick_; }
    // `character`: what the user's layout typed for it (KeyEvent::character).
    void recordKeyDown(ShiftGroup group, bool shift, long key, char32_t character = 0) {
        shifted_[std::size_t(group)] = shift;
        pendingClickKey_ = key;
        if (key > 0 && key < long(recorded_.size())) {
            recorded_[std::size_t(key)] = true;
            recordedCharacter_[std::size_t(key)] = character;
        }
    }
    // The character recorded with the key's down (0: none told).
    char32_t recordedCharacter(long key) const {
        return key > 0 && key < long(recorded_.size()) ? recordedCharacter_[std::size_t(key)] : 0;
    }
    // Whether the last key-down of the group was shifted; answers true once.
    bool takeShift(ShiftGroup group) { return std::exchange(shifted_[std::size_t(group)], false); }
    // Whether the key's down was recorded and it has not been handed over since; answers true once.
    // (A key pressed before the click was typed on its key-down.)
    bool takeRecordedKey(long key) {
        return key > 0 && key < long(recorded_.size()) && std::exchange(recorded_[std::size_t(key)], false);
    }
    // The character key recorded whose key-up has not come yet is forgotten and answered (0: none).
    long takePendingClickKey() {
        const long key = std::exchange(pendingClickKey_, 0);
        takeRecordedKey(key);
        return key;
    }
    // Forgets the key as recorded, and as pending when it is; answers whether it was pending.
    bool takePendingClickKey(long key) {
        takeRecordedKey(key);
        if (pendingClickKey_ == 0 || pendingClickKey_ != key) return false;
        pendingClickKey_ = 0;
        return true;
    }

  private:
    KeyKind lastKind_ = KeyKind::Handled;
    long lastSelectKey_ = 0;
    std::uintptr_t lastFocus_ = 0;
    bool clickedSinceKey_ = false;
    std::array<bool, 3> shifted_{};
    std::uint32_t lastKeyDownTick_ = 0;
    long pendingClickKey_ = 0;
    std::array<bool, 256> recorded_{}; // by virtual key
    std::array<char32_t, 256> recordedCharacter_{};
};

// The LFK-select keys: slot 1 the Print Screen key, 2 the Caps Lock key, 3 a modifier key; each a
// virtual-key code, or NoLfkSelectKey.
inline constexpr long NoLfkSelectKey = -1000;

// An LFK-select key followed by an LFK's number chooses that LFK: the select keys, the digits typed
// after one, and the row each number chooses.
class LfkNumberEntry {
  public:
    // Slots 1 to 3; any other slot has no key and takes none.
    long selectKey(long slot) const;
    const std::array<long, 3>& selectKeys() const { return selectKeys_; }
    void setSelectKey(long slot, long key);
    bool isSelectKey(long key) const;

    // Number entry goes on from a select key until a key that is no digit of it.
    bool selecting() const { return selecting_; }
    void begin() {
        selecting_ = true;
        digits_.clear();
    }
    void stopSelecting() { selecting_ = false; }
    void cancel() {
        selecting_ = false;
        digits_.clear();
    }

    // The digits typed so far; a digit is added and the number they make answered (0 when none).
    bool noDigits() const { return digits_.empty(); }
    void clearDigits() { digits_.clear(); }
    long addDigit(int digit);

    // The row of each select digit 1..9 (index 0 unused) and the highest number accepted.
    void setNumbers(const std::array<long, 10>& rowOfDigit, long highest) {
        rowOfDigit_ = rowOfDigit;
        maxNumber_ = highest;
    }
    long maxNumber() const { return maxNumber_; }
    const std::array<long, 10>& rowOfDigit() const { return rowOfDigit_; }
    // The row a number chooses: a select digit's row, a higher number itself.
    long rowOfNumber(long n) const { return n < 10 ? rowOfDigit_.at(std::size_t(n)) : n; }

    long SelectedLfkNumber = 0; // the row chosen by number entry
    // The select key another program was found to hold, told once a run (0: none yet).
    long HeldElsewhereKey = 0;

  private:
    std::array<long, 3> selectKeys_{NoLfkSelectKey, NoLfkSelectKey, NoLfkSelectKey};
    bool selecting_ = false;
    Text digits_;
    std::array<long, 10> rowOfDigit_{};
    long maxNumber_ = 0;
};

// The windows typing is aimed at.
class TargetTracking {
  public:
    long HookingType = 2;                 // 1 typing in one application, 2 in all
    WindowHandle TypingTarget = 0;        // the window typed into in single-application mode, or 0
    WindowHandle HookCandidateWindow = 0; // the last foreground window of another application

    bool singleApplication() const { return HookingType == 1; }

    // The foreground window and its visible focus window when the last toggle began.
    void rememberToggle(WindowHandle window, WindowHandle focus) {
        lastToggleWindow_ = window;
        lastToggleFocus_ = focus;
    }
    WindowHandle lastToggleWindow() const { return lastToggleWindow_; }
    WindowHandle lastToggleFocus() const { return lastToggleFocus_; }

    // Whether the main window's timer has suspended typing in single-application mode.
    bool suspended() const { return suspended_; }
    void suspend() { suspended_ = true; }
    void resume() { suspended_ = false; }

    // The program's windows the tracking leaves out: the floater and the notification window.
    WindowHandle FloaterWindowHandle = 0;
    WindowHandle NotificationWindowHandle = 0;
    bool isFloaterOrNotice(WindowHandle window) const {
        return window == FloaterWindowHandle || window == NotificationWindowHandle;
    }

  private:
    WindowHandle lastToggleWindow_ = 0;
    WindowHandle lastToggleFocus_ = 0;
    bool suspended_ = false;
};

// The Word context the main window's timer reads for the dispatcher: the character before the
// caret (one or more units, such as a consonant with its sign), the code of its first unit, up to
// six characters before the caret; and whether Word's document window had the focus at the last
// test. Until a tick reads it (fast editing off, typing off, Word not in front) none is known.
class WordContext {
  public:
    void forget() { known_ = false; }
    // The caret at the start of the document: nothing before it.
    void atDocumentStart() {
        read({});
        tail_.clear();
    }
    // The character before the caret; the tail is read after it.
    void read(Text before);

    bool known() const { return known_; }
    // Empty while none is known.
    const Text& before() const { return known_ ? before_ : noText(); }
    // 0 at the start of the document; only known contexts have one.
    long code() const { return known_ ? code_ : 0; }
    // The context re-editing may shorten the tail to the syllables it read.
    Text& tail() { return tail_; }
    const Text& tail() const { return tail_; }

    bool WordActiveFlag = false;

  private:
    static const Text& noText();

    bool known_ = false;
    Text before_;
    long code_ = 0;
    Text tail_;
};

// Busy flags: a timer tick returns at once while a click, toggle or key is in hand. Each is raised
// for a scope.
enum class Busy {
    FloaterClick,
    FloaterIndependentClick,
    Toggle,
    KeyProcessing,
    HotkeyToggle,         // the floater makes its row current without calling back
    SelectingStartingRow, // the main window selects its start-up row through the floater
};

class BusyFlags {
  public:
    class [[nodiscard]] Scope {
      public:
        Scope(BusyFlags& flags, Busy flag) : flags_(flags), flag_(flag) { flags_.set(flag_, true); }
        ~Scope() { flags_.set(flag_, false); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        BusyFlags& flags_;
        Busy flag_;
    };

    bool operator[](Busy flag) const { return flags_[std::size_t(flag)]; }
    // For those that keep their own scope on the far side of a link (the floater, the main window).
    void set(Busy flag, bool on) { flags_[std::size_t(flag)] = on; }
    // Whether the main window's timer is to wait.
    bool holdTimer() const {
        return (*this)[Busy::FloaterClick] || (*this)[Busy::FloaterIndependentClick] ||
               (*this)[Busy::Toggle] || (*this)[Busy::KeyProcessing];
    }

  private:
    std::array<bool, 6> flags_{};
};

class TypingState {
  public:
    // The LFK in use (compared exactly with the built-in Tamil LFK). Changing it tells the engine.
    const Text& CurrentLfk() const { return currentLfk_; }
    void SetCurrentLfk(TextView lfk);
    // The LFK in use before the last choice.
    const Text& PreviousLfk() const { return previousLfk_; }
    void chooseLfk(TextView lfk);
    bool NuSchemeActive = false; // the LFK in use types through the legacy-font scheme

    // The main window's "Super-Fast, Easy editing in MS-Word" and "Smart Editing ON".
    bool FastEditingInWord = false;
    bool SmartEditing = true;

    // 2: every injected keystroke suppressed (the tool windows convert or own the focus); else normal.
    int TypingOutputMode() const { return outputMode_; }

    HookSession hooks;
    LfkNumberEntry lfkNumbers;
    TargetTracking targets;
    WordContext word;
    BusyFlags busy;
    // The letter typed last, at the caret, with a two-part character typed in parts.
    LetterInParts letterAtCaret;
    // The LFKs whose characters the desktop has no key for, told once each.
    std::vector<Text> LfksToldWithoutKeys;

  private:
    friend void SetTypingOutputMode(int mode);

    Text currentLfk_;
    Text previousLfk_;
    int outputMode_ = 0;
};

// The typing state in use: the program's one, or the one a test installed.
TypingState& typingState();
// Installs a typing state (nullptr: the program's own again). Returns the one installed before.
TypingState* setTypingState(TypingState* state);

void SetTypingOutputMode(int mode);

// The tool windows that drive the engine for their own texts pause typing output for a scope: the
// output mode is 2 meanwhile and 0 after. The mode is one value for the whole program, so the last
// pause to begin or end decides it.
class [[nodiscard]] TypingOutputPause {
  public:
    TypingOutputPause();
    ~TypingOutputPause();
    TypingOutputPause(const TypingOutputPause&) = delete;
    TypingOutputPause& operator=(const TypingOutputPause&) = delete;
};

long lfkSelectKey(long slot);
// Other slot numbers change nothing.
void SetLfkSelectKey(long slot, long key);
// A key given as text; a text that is no number is passed over.
void SetLfkSelectKey(long slot, TextView key);

// Number 0: whether the floater makes its row current for a hotkey toggle; any other number: empty.
std::optional<bool> GetHookVar(long number);

// The engine language of an LFK: the index of the first language name equal to the LFK's language
// text, or 0 when none is.
long lfkLanguageIndex(TextView language, const std::vector<Text>& languageNames);

} // namespace kv::typing
