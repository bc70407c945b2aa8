// Keystrokes injected into the desktop as if the user typed them, and the keyboard's own state
// (which keys are held, the millisecond tick). The records keep the desktop's key codes and flags
// so the typing logic can be written against them directly.
#pragma once

#include "base/service_slot.h"
#include "platform/key_names.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::platform {

// Flags of an injected key record.
namespace inject_flag {
inline constexpr std::uint32_t KeyUp = 2;
inline constexpr std::uint32_t Unicode = 4;
} // namespace inject_flag

// One injected key: a virtual key (vk set, scan 0) or a Unicode key (vk 0, scan = the UTF-16 unit
// with inject_flag::Unicode), going down or (inject_flag::KeyUp) up.
struct KeyRecord {
    std::uint16_t vk = 0;
    std::uint16_t scan = 0;
    std::uint32_t flags = 0;
    bool operator==(const KeyRecord&) const = default;
};

class InputInjector {
  public:
    virtual ~InputInjector() = default;
    // One batch, delivered in order as one piece. Returns the number of records the desktop took.
    virtual std::size_t inject(std::span<const KeyRecord> records) = 0;
    // The characters about to be typed, the most often typed first: a desktop that types a
    // character through a key code it gives the character may give them codes now, before the
    // typing, rather than between keys.
    virtual void prepareCharacters(std::u32string_view characters) { (void)characters; }
    // Of such characters, those the desktop has no key for however it places them (a keyboard
    // with too few free key codes): each typed through a key code changed as it is typed.
    virtual std::u32string charactersWithoutKey(std::u32string_view characters) const {
        (void)characters;
        return {};
    }
};

// Installs the injector (nullptr: none; injected keys are dropped). Returns the previous one.
InputInjector* setInputInjector(InputInjector* injector);
// Returns the number of records taken (0 without an injector).
std::size_t injectKeys(std::span<const KeyRecord> records);
void prepareCharacters(std::u32string_view characters);
std::u32string charactersWithoutKey(std::u32string_view characters);
// A single virtual-key tap: its key-down and key-up in one batch.
std::size_t tapKey(std::uint16_t virtualKey);

class KeyStateSource {
  public:
    virtual ~KeyStateSource() = default;
    virtual bool isKeyDown(int virtualKey) const = 0;
    // Milliseconds since the desktop started; wraps at 2^32.
    virtual std::uint32_t tickCount() const = 0;
};

// Installs the key state (nullptr: none; no key is down and the tick is 0). Returns the previous.
KeyStateSource* setKeyStateSource(KeyStateSource* source);
bool isKeyDown(int virtualKey);
std::uint32_t tickCount();

// Test double: keeps every batch as it was handed over.
class RecordingInputInjector : public InputInjector {
  public:
    std::size_t inject(std::span<const KeyRecord> records) override;
    std::vector<std::vector<KeyRecord>> batches;

  private:
    ScopedService<InputInjector> installed_{setInputInjector, this};
};

} // namespace kv::platform
