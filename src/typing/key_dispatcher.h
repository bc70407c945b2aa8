// The key dispatcher: every key a keyboard hook hands over arrives here, with a shift flag, while
// the hook still holds it. It remembers the kind of the last key, turns an LFK-select key and the
// digits after it into an LFK choice, and otherwise routes the key to the engine of the LFK in use
// (the map engine, the built-in Tamil scheme or the legacy-font scheme); the keys the engines do
// not take (space, digits, signs, keypad) it types itself.
#pragma once

#include "typing/typing_state.h"

namespace kv::typing {

// What the hooks hand over with: the typing message number (read by nobody), and the key value
// that tells the dispatcher that the engine's context is broken.
inline constexpr long TypingMessageNumber = 1144;
inline constexpr long ResetKey = 1;

// Hands the key to ProcessTypedKey; a failure that escapes it is reported ("WPT-Trans"). Returns 0.
long TypingMessage(WindowHandle window, long message, long shift, long key, char32_t character = 0);
// shift 0 or 1; key a virtual-key code, or ResetKey. `character`: what the user's keyboard layout
// types for the key (platform::KeyEvent::character); a space, digit or punctuation key types it in
// place of what it types on a United States keyboard (0), while the digits after an LFK-select key
// go by the key. A failure ends the key-processing busy flag and is reported ("WPT-Trans-WPT");
// the key is then lost.
void ProcessTypedKey(WindowHandle window, long message, long shift, long key, char32_t character = 0);

} // namespace kv::typing
