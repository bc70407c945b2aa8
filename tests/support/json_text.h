// Text as a JSON string, for the input of the python-docx writer the tests and benchmarks run.
#pragma once

#include "base/text.h"

#include <cstdio>
#include <string>

namespace kv::test {

// A JSON string of any text (every character outside printable ASCII escaped).
inline std::string jsonString(TextView text) {
    std::string out = "\"";
    for (char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            out += char(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            out += escaped;
        }
    }
    return out + "\"";
}

} // namespace kv::test
