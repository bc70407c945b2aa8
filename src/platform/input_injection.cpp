#include "platform/input_injection.h"

namespace kv::platform {

namespace {
ServiceSlot<InputInjector> g_injector{u"input injector", SlotUse::Optional};
ServiceSlot<KeyStateSource> g_keyState{u"key state source", SlotUse::Optional};
} // namespace

InputInjector* setInputInjector(InputInjector* injector) {
    return g_injector.install(injector);
}

std::size_t injectKeys(std::span<const KeyRecord> records) {
    return g_injector ? g_injector->inject(records) : 0;
}

void prepareCharacters(std::u32string_view characters) {
    if (g_injector) g_injector->prepareCharacters(characters);
}

std::u32string charactersWithoutKey(std::u32string_view characters) {
    return g_injector ? g_injector->charactersWithoutKey(characters) : std::u32string();
}

std::size_t tapKey(std::uint16_t virtualKey) {
    const KeyRecord tap[2] = {{virtualKey, 0, 0}, {virtualKey, 0, inject_flag::KeyUp}};
    return injectKeys(tap);
}

KeyStateSource* setKeyStateSource(KeyStateSource* source) {
    return g_keyState.install(source);
}

bool isKeyDown(int virtualKey) {
    return g_keyState && g_keyState->isKeyDown(virtualKey);
}

std::uint32_t tickCount() {
    return g_keyState ? g_keyState->tickCount() : 0;
}

std::size_t RecordingInputInjector::inject(std::span<const KeyRecord> records) {
    batches.emplace_back(records.begin(), records.end());
    return records.size();
}

} // namespace kv::platform
