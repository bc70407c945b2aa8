// The one way text reaches the screen: erase n characters before the caret, then type a text, as
// injected keystrokes into the foreground window. It carries out the engine's answers.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"
#include "engine/key_edits.h"

#include <cstdint>
#include <vector>

namespace kv::typing {

struct InjectedKey {
    enum class Kind { Backspace, Unicode };
    Kind kind = Kind::Unicode;
    char16_t unit = 0; // the UTF-16 unit typed (Unicode keys)
    bool down = true;  // key down, or key up
    bool operator==(const InjectedKey&) const = default;
};

// Injects keystrokes into the foreground window (the desktop backend), or records them (tests).
class KeyInjector {
  public:
    virtual ~KeyInjector() = default;
    virtual void inject(const std::vector<InjectedKey>& keys) = 0;
};

// Installs the injector (nullptr: keystrokes are dropped). Returns the previous one.
KeyInjector* setKeyInjector(KeyInjector* injector);

// Unless TypingOutputMode is 2: count Backspace presses (down and up each), then the text one
// UTF-16 unit at a time as Unicode key presses (down and up). Count 0 only types, an empty text
// only erases. A failure reports "PTekoMsgH - Send".
void SendBackspacesAndText(std::int16_t count, TextView text);

// Carries out a key's edits as the engine answered them: each edit, in order, through
// SendBackspacesAndText.
void sendKeyEdits(const engine::KeyEdits& edits);

// Test double: records every keystroke.
class RecordingKeyInjector : public KeyInjector {
  public:
    void inject(const std::vector<InjectedKey>& keys) override;

    std::vector<InjectedKey> keys;
    // What the keystrokes did to a text that ended at the caret: backspaces erase, units append.
    Text applyTo(Text screen) const;

  private:
    ScopedService<KeyInjector> installed_{setKeyInjector, this};
};

} // namespace kv::typing
