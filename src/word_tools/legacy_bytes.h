// Legacy-font text as the font's bytes: a document stores each byte as its Windows-1252 character.
// Text that has no byte (a letter the encoding cannot write, left by the conversion) stays as it is.
#pragma once

#include "base/text.h"

#include <string>
#include <string_view>

namespace kv::wordtools {

Text legacyBytesToText(std::string_view bytes);
void appendLegacyBytesAsText(Text& out, std::string_view bytes);
// A character without a Windows-1252 byte is written as its UTF-8 bytes, as it is, and counted in
// `unwritable` when given.
std::string textToLegacyBytes(TextView text, std::size_t* unwritable = nullptr);
// The same appended to `out`, the characters without a byte added to `unwritable`.
void appendTextAsLegacyBytes(std::string& out, TextView text, std::size_t& unwritable);
// The characters of converted text that no legacy byte writes (a surrogate pair counts once).
std::size_t unwritableCount(TextView text);

} // namespace kv::wordtools
