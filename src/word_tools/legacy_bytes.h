// Legacy-font text as the font's bytes: a document stores each byte as its Windows-1252 character.
// A code point of U+0080 to U+009F is the byte of its number too: fonts made before that code page
// had €, Ž and ž map those bytes so, and the TSCII tables write them so. Text that has no byte (a
// letter the encoding cannot write, left by the conversion) stays as it is.
#pragma once

#include "base/text.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::wordtools {

// The characters a conversion to a legacy encoding left because no byte writes them: how many,
// and the first few different ones, for a message a user can act on.
struct Unwritten {
    static constexpr std::size_t Named = 5;
    std::size_t count = 0;
    std::vector<Text> first; // up to Named different characters, in the order they came
    bool more = false;       // others came after them

    void add(TextView character);
    // The first ones, as "ஶ, ௐ" ("..." after them when there were more; a lone vowel sign on a
    // dotted circle, as it is named in charts; a character that draws nothing by its code and
    // name, "U+200C ZERO WIDTH NON-JOINER").
    Text names() const;
};

Text legacyBytesToText(std::string_view bytes);
void appendLegacyBytesAsText(Text& out, std::string_view bytes);
// A character without a Windows-1252 byte is written as its UTF-8 bytes, as it is, and counted in
// `unwritable` when given.
std::string textToLegacyBytes(TextView text, std::size_t* unwritable = nullptr);
// The same appended to `out`, the characters without a byte added to `unwritable`.
void appendTextAsLegacyBytes(std::string& out, TextView text, std::size_t& unwritable);
void appendTextAsLegacyBytes(std::string& out, TextView text, Unwritten& unwritable);
// The characters of converted text that no legacy byte writes (a surrogate pair counts once).
std::size_t unwritableCount(TextView text);
// The same, with the first few named.
Unwritten unwrittenIn(TextView text);

} // namespace kv::wordtools
