// Legacy-font text as the font's bytes: a document stores each byte as its Windows-1252 character.
#pragma once

#include "base/text.h"

#include <string>
#include <string_view>

namespace kv::wordtools {

Text legacyBytesToText(std::string_view bytes);
void appendLegacyBytesAsText(Text& out, std::string_view bytes);
// A character without a Windows-1252 byte becomes "?", counted in `unwritable` when given.
std::string textToLegacyBytes(TextView text, std::size_t* unwritable = nullptr);
// The same appended to `out`, the characters without a byte added to `unwritable`.
void appendTextAsLegacyBytes(std::string& out, TextView text, std::size_t& unwritable);

} // namespace kv::wordtools
