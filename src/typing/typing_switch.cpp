#include "typing/typing_switch.h"

namespace kv::typing {

namespace {
ServiceSlot<TypingSwitch> g_switch{u"typing switch"};
}

TypingSwitch* setTypingSwitch(TypingSwitch* typingSwitch) {
    return g_switch.install(typingSwitch);
}

TypingSwitch* typingSwitch() {
    return g_switch.getOrReport();
}

} // namespace kv::typing
