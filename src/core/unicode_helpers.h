// Small stateless routines over UTF-16 text: the erase-and-type step between two outputs, code
// points and surrogates, hexadecimal code texts, the Windows-1252 bytes 0x80 to 0x9F.
#pragma once

#include "base/text.h"

#include <array>
#include <cstdint>

namespace kv {

// `newText` becomes its part after the common prefix with `oldText`; `eraseCount` the number of
// units of `oldText` after that prefix. Units compare exactly (case matters).
void DiffAfterCommonPrefix(TextView oldText, std::int16_t& eraseCount, Text& newText);

// The code point of the first character, a leading surrogate pair combined; 0 for empty.
std::int32_t CodePointOfText(TextView text);
// The supplementary code point, or -1 when the two are not a high then a low surrogate.
std::int32_t SurrogatesToCodePoint(std::int32_t high, std::int32_t low);
// A code point above U+FFFF as two units, high surrogate first (empty when it cannot be formed).
Text CodePointToSurrogates(std::int32_t value);
Text CodePointToText(std::int32_t value);

// Upper-case hexadecimal of at least 4 digits (5 to 8 as the value needs); empty on failure.
Text HexCode(std::int32_t value);
// The value of a text of hexadecimal digits (no prefix); -1 when empty, not hexadecimal, or above
// 32 bits.
std::int32_t HexToLong(TextView text);

// Entries 0..26: the 27 code points Windows-1252 gives to bytes 0x80..0x9F, ascending; entries
// 27..53 their bytes in the same order. All zero until filled.
extern std::array<std::int32_t, 54> Cp1252Table;
void InitCp1252Table();
// The code point of a byte 0x80..0x9F, 0 for any other or undefined byte.
std::int32_t Cp1252ByteToUnicode(std::int32_t byteValue);
// The byte of one of those 27 code points, else 0.
std::int32_t UnicodeToCp1252Byte(std::int32_t codePoint);

// Fractions away from zero (2.1 gives 3, -2.1 gives -3); 0 when it does not fit 32 bits.
std::int32_t RoundAwayFromZero(double value);
// All units but the last.
Text DropLastChar(TextView text);

} // namespace kv
