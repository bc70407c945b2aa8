#include "word_tools/legacy_bytes.h"

#include <algorithm>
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

namespace {
std::uint8_t legacyByte(char16_t c) {
    return c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? std::uint8_t(c) : unicodeToCp1252(c);
}
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
// Tamil's vowel signs, virama and length mark, and the anusvara: marks drawn on a letter.
bool isTamilMark(char16_t c) {
    return c == 0x0B82 || (c >= 0x0BBE && c <= 0x0BCD) || c == 0x0BD7;
}
void addUnwritten(std::size_t& count, TextView) {
    ++count;
}
void addUnwritten(Unwritten& unwritten, TextView character) {
    unwritten.add(character);
}

template <class Unwritable>
void appendAsLegacyBytes(std::string& out, TextView text, Unwritable& unwritable) {
    std::size_t at = out.size();
    out.resize(at + text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const std::uint8_t b = legacyByte(c);
        if (b != 0 || c == 0) {
            out[at++] = char(b);
            continue;
        }
        // Left as it is: its UTF-8 bytes take more room than the one byte set aside for it.
        const std::size_t units = isHighSurrogate(c) && i + 1 < text.size() ? 2 : 1;
        out.resize(at);
        appendUtf8(out, text.substr(i, units));
        addUnwritten(unwritable, text.substr(i, units));
        i += units - 1;
        at = out.size();
        out.resize(at + (text.size() - i - 1));
    }
    out.resize(at);
}
} // namespace

void Unwritten::add(TextView character) {
    ++count;
    if (std::find(first.begin(), first.end(), character) != first.end()) return;
    if (first.size() < Named)
        first.emplace_back(character);
    else
        more = true;
}

Text Unwritten::names() const {
    Text out;
    for (const Text& c : first) {
        if (!out.empty()) out += u", ";
        if (c.size() == 1 && isTamilMark(c[0])) out += u'\u25CC';
        out += c;
    }
    if (more) out += u", ...";
    return out;
}

std::string textToLegacyBytes(TextView text, std::size_t* unwritable) {
    std::string bytes;
    std::size_t missing = 0;
    appendTextAsLegacyBytes(bytes, text, missing);
    if (unwritable) *unwritable = missing;
    return bytes;
}

void appendTextAsLegacyBytes(std::string& out, TextView text, std::size_t& unwritable) {
    appendAsLegacyBytes(out, text, unwritable);
}

void appendTextAsLegacyBytes(std::string& out, TextView text, Unwritten& unwritable) {
    appendAsLegacyBytes(out, text, unwritable);
}

std::size_t unwritableCount(TextView text) {
    std::size_t missing = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (legacyByte(text[i]) != 0 || text[i] == 0) continue;
        ++missing;
        if (isHighSurrogate(text[i]) && i + 1 < text.size()) ++i;
    }
    return missing;
}

Unwritten unwrittenIn(TextView text) {
    Unwritten unwritten;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (legacyByte(text[i]) != 0 || text[i] == 0) continue;
        const std::size_t units = isHighSurrogate(text[i]) && i + 1 < text.size() ? 2 : 1;
        unwritten.add(text.substr(i, units));
        i += units - 1;
    }
    return unwritten;
}

} // namespace kv::wordtools
