#include "typing/output_primitive.h"

#include "base/failure.h"
#include "base/service_slot.h"
#include "typing/typing_state.h"

#include <algorithm>
#include <limits>

namespace kv::typing {

namespace {
ServiceSlot<KeyInjector>& injectorSlot() {
    static ServiceSlot<KeyInjector> slot;
    return slot;
}
} // namespace

KeyInjector* setKeyInjector(KeyInjector* injector) {
    return injectorSlot().install(injector);
}

void SendBackspacesAndText(std::int16_t count, TextView text) {
    if (typingState().TypingOutputMode == 2) return;
    reportOnFailure(u"PTekoMsgH - Send", [&] {
        std::vector<InjectedKey> keys;
        keys.reserve(std::size_t(count > 0 ? count : 0) * 2 + text.size() * 2);
        for (int i = 0; i < count; ++i) {
            keys.push_back({InjectedKey::Kind::Backspace, 0, true});
            keys.push_back({InjectedKey::Kind::Backspace, 0, false});
        }
        for (char16_t u : text) {
            keys.push_back({InjectedKey::Kind::Unicode, u, true});
            keys.push_back({InjectedKey::Kind::Unicode, u, false});
        }
        if (!keys.empty())
            if (KeyInjector* injector = injectorSlot().get()) injector->inject(keys);
    });
}

void sendKeyEdits(const engine::KeyEdits& edits) {
    for (const engine::Edit& edit : edits) {
        const int limited = std::min<int>(edit.erase, std::numeric_limits<std::int16_t>::max());
        SendBackspacesAndText(static_cast<std::int16_t>(limited), edit.text);
    }
}

void RecordingKeyInjector::inject(const std::vector<InjectedKey>& k) {
    keys.insert(keys.end(), k.begin(), k.end());
}

Text RecordingKeyInjector::applyTo(Text screen) const {
    for (const InjectedKey& k : keys) {
        if (!k.down) continue;
        if (k.kind == InjectedKey::Kind::Backspace) {
            if (!screen.empty()) screen.pop_back();
        } else {
            screen.push_back(k.unit);
        }
    }
    return screen;
}

} // namespace kv::typing
