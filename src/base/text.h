// Small helpers for the program's UTF-16 text (std::u16string).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

using Text = std::u16string;
using TextView = std::u16string_view;

// Every occurrence of `find` replaced by `repl`, scanning left to right without overlap.
// An empty `find` leaves the text as it is.
Text replaceAll(TextView text, TextView find, TextView repl);
// In-place form; returns true when something was replaced.
bool replaceAllInPlace(Text& text, TextView find, TextView repl);

// Split at every occurrence of `sep`; an empty separator gives the whole text as one part.
std::vector<Text> split(TextView text, TextView sep);
// The one rule for where a line of a data or settings file ends: at CR LF, at LF alone (as an
// editor on Linux saves a file) or at CR alone (as old Mac editors saved one). splitLines splits
// there; withCrLfLineEnds makes each such end CR LF, the line end the programs write.
std::vector<Text> splitLines(TextView text);
Text withCrLfLineEnds(TextView text);
Text join(const std::vector<Text>& parts, TextView sep);

// Trim spaces (U+0020 only, as the system's Trim does).
Text trimSpaces(TextView text);
Text trimRightSpaces(TextView text);
// Trim spaces, tabs, CR and LF.
Text trimWhite(TextView text);

bool startsWith(TextView text, TextView prefix);
bool endsWith(TextView text, TextView suffix);
bool contains(TextView text, TextView part);
bool equalsIgnoreCase(TextView a, TextView b); // ASCII letters fold, others compare exactly
Text toLowerAscii(TextView text);

// UTF-8 <-> UTF-16. Malformed UTF-8 decodes to U+FFFD per bad sequence; unpaired surrogates
// encode as U+FFFD.
Text fromUtf8(std::string_view utf8);
std::string toUtf8(TextView text);

// What the bulk conversions below do with line breaks on the way.
enum class LineBreaks {
    Keep,
    ToCrLf,   // CR LF, a lone CR and a lone LF each become CR LF
    CrLfToLf, // CR LF becomes LF; a lone CR or LF stays
};
// fromUtf8 and toUtf8 appending to `out`, with the line breaks changed in the same pass. Text cut
// anywhere but inside a CR LF converts piece by piece as it converts whole. With `invalidBytes`,
// the bytes that were no part of a valid UTF-8 sequence are added to it.
void appendFromUtf8(Text& out, std::string_view utf8, LineBreaks breaks = LineBreaks::Keep,
                    std::size_t* invalidBytes = nullptr);
void appendUtf8(std::string& out, TextView text, LineBreaks breaks = LineBreaks::Keep);

// Decimal text of a number, as the system's Str/CStr give it (no leading space).
Text numberText(long long n);
// Parses a leading decimal integer (optional sign, spaces around); false when none.
bool parseInt(TextView text, long long& out);
// The value of a hexadecimal digit (either case), or -1 for any other character.
constexpr int hexDigitValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return int(c - U'0');
    if (c >= U'a' && c <= U'f') return int(c - U'a') + 10;
    if (c >= U'A' && c <= U'F') return int(c - U'A') + 10;
    return -1;
}

// Text built from code points (Tamil texts of the user interface are built this way).
Text fromCodePoints(std::initializer_list<char32_t> cps);

// Windows-1252: byte -> UTF-16 unit, and back (0 when the character has no byte).
char16_t cp1252ToUnicode(std::uint8_t b);
std::uint8_t unicodeToCp1252(char16_t c);

} // namespace kv
