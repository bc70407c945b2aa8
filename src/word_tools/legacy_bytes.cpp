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
// A code point up to U+00FF is its byte: U+0080 to U+009F too, as fonts made before Windows-1252
// had €, Ž and ž (the TSCu fonts) map those bytes and as their tables write them.
std::uint8_t legacyByte(char16_t c) {
    return c <= 0xFF ? std::uint8_t(c) : unicodeToCp1252(c);
}
bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
// Tamil's vowel signs, virama and length mark, and the anusvara: marks drawn on a letter.
bool isTamilMark(char16_t c) {
    return c == 0x0B82 || (c >= 0x0BBE && c <= 0x0BCD) || c == 0x0BD7;
}
// The characters that draw nothing, named by code and name where a message lists them: shown as they
// are, they would be a gap between two commas.
struct Invisible {
    char16_t code;
    const char16_t* name;
};
constexpr std::array<Invisible, 26> Invisibles = {{
    {0x034F, u"COMBINING GRAPHEME JOINER"},
    {0x061C, u"ARABIC LETTER MARK"},
    {0x115F, u"HANGUL CHOSEONG FILLER"},
    {0x1160, u"HANGUL JUNGSEONG FILLER"},
    {0x180E, u"MONGOLIAN VOWEL SEPARATOR"},
    {0x200B, u"ZERO WIDTH SPACE"},
    {0x200C, u"ZERO WIDTH NON-JOINER"},
    {0x200D, u"ZERO WIDTH JOINER"},
    {0x200E, u"LEFT-TO-RIGHT MARK"},
    {0x200F, u"RIGHT-TO-LEFT MARK"},
    {0x2028, u"LINE SEPARATOR"},
    {0x2029, u"PARAGRAPH SEPARATOR"},
    {0x202A, u"LEFT-TO-RIGHT EMBEDDING"},
    {0x202B, u"RIGHT-TO-LEFT EMBEDDING"},
    {0x202C, u"POP DIRECTIONAL FORMATTING"},
    {0x202D, u"LEFT-TO-RIGHT OVERRIDE"},
    {0x202E, u"RIGHT-TO-LEFT OVERRIDE"},
    {0x2060, u"WORD JOINER"},
    {0x2061, u"FUNCTION APPLICATION"},
    {0x2062, u"INVISIBLE TIMES"},
    {0x2063, u"INVISIBLE SEPARATOR"},
    {0x2064, u"INVISIBLE PLUS"},
    {0x2066, u"LEFT-TO-RIGHT ISOLATE"},
    {0x2067, u"RIGHT-TO-LEFT ISOLATE"},
    {0x2068, u"FIRST STRONG ISOLATE"},
    {0x2069, u"POP DIRECTIONAL ISOLATE"},
}};
// "U+200C ZERO WIDTH NON-JOINER" for a character that draws nothing; empty for any other.
Text invisibleName(TextView c) {
    if (c.size() != 1) return {};
    auto hex = [](unsigned v) {
        Text out = u"U+";
        for (int shift = 12; shift >= 0; shift -= 4)
            out += u"0123456789ABCDEF"[(v >> shift) & 0xF];
        return out;
    };
    if (c[0] == 0xFEFF) return hex(c[0]) + u" ZERO WIDTH NO-BREAK SPACE";
    if (c[0] >= 0xFE00 && c[0] <= 0xFE0F)
        return hex(c[0]) + u" VARIATION SELECTOR-" + numberText(long(c[0] - 0xFE00 + 1));
    const auto it = std::find_if(Invisibles.begin(), Invisibles.end(),
                                 [&](const Invisible& i) { return i.code == c[0]; });
    return it == Invisibles.end() ? Text() : hex(c[0]) + u" " + it->name;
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
        if (const Text invisible = invisibleName(c); !invisible.empty()) {
            out += invisible;
            continue;
        }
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
