#include "word_tools/legacy_bytes.h"

#include <array>

namespace kv::wordtools {

Text legacyBytesToText(std::string_view bytes) {
    Text text;
    appendLegacyBytesAsText(text, bytes);
    return text;
}

void appendLegacyBytesAsText(Text& out, std::string_view bytes) {
    static const std::array<char16_t, 256> characters = [] {
        std::array<char16_t, 256> a{};
        for (int b = 0; b < 256; ++b)
            a[std::size_t(b)] = cp1252ToUnicode(std::uint8_t(b));
        return a;
    }();
    const std::size_t at = out.size();
    out.resize(at + bytes.size());
    char16_t* text = out.data() + at;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        text[i] = characters[static_cast<unsigned char>(bytes[i])];
}

std::string textToLegacyBytes(TextView text, std::size_t* unwritable) {
    std::string bytes;
    std::size_t missing = 0;
    appendTextAsLegacyBytes(bytes, text, missing);
    if (unwritable) *unwritable = missing;
    return bytes;
}

void appendTextAsLegacyBytes(std::string& out, TextView text, std::size_t& unwritable) {
    const std::size_t at = out.size();
    out.resize(at + text.size());
    char* bytes = out.data() + at;
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        std::uint8_t b = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? std::uint8_t(c) : unicodeToCp1252(c);
        if (b == 0 && c != 0) {
            b = '?';
            ++missing;
        }
        bytes[i] = char(b);
    }
    unwritable += missing;
}

} // namespace kv::wordtools
