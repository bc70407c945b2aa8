// A text as the bytes of a UTF-16LE file with its byte-order mark, and back.
#pragma once

#include "base/text.h"

#include <cstdint>
#include <string>

namespace kv::test {

inline std::string utf16leBytes(const std::u16string& text) {
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out.push_back(char(c & 0xFF));
        out.push_back(char(c >> 8));
    }
    return out;
}

// The text after the mark (the mark itself is not checked).
inline Text textOfUtf16leBytes(const std::string& bytes) {
    Text t;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        t.push_back(char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8)));
    return t;
}

} // namespace kv::test
