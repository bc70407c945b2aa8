// The location tags of the problem reports a test's message boxes showed, in order.
#pragma once

#include "base/text.h"
#include "platform/message_box.h"

#include <vector>

namespace kv::test {

inline std::vector<Text> reportedTags(const platform::ScriptedMessageBoxes& boxes) {
    std::vector<Text> tags;
    for (const auto& r : boxes.shown) {
        const auto a = r.text.find(u"module: '");
        if (a == Text::npos) continue;
        const auto b = r.text.find(u"'.", a + 9);
        tags.push_back(r.text.substr(a + 9, b - a - 9));
    }
    return tags;
}

} // namespace kv::test
