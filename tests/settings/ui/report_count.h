// How many message boxes reported a problem in the module with the given location tag.
#pragma once

#include "platform/message_box.h"

namespace kv::test {

inline int reportsOf(const platform::ScriptedMessageBoxes& boxes, TextView tag) {
    int n = 0;
    for (const auto& b : boxes.shown)
        if (b.text.find(u"'" + Text(tag) + u"'") != Text::npos) ++n;
    return n;
}

} // namespace kv::test
