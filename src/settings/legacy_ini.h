// The two older key-value files of the legacy settings windows.
//
// "ko-settings.ini": CR LF lines; a line "name=value" holds a value, the name being the text
// before the first "=" (spaces count). Section lines and other lines without "=" carry nothing.
//
// "ko-settings-2.ini": one line per option, "option text = 0|1". The name of a line is its text
// up to the character before the first "=" (so exactly one space must stand before "="); the value
// is the number starting two characters after the "=".
//
// Both are rewritten whole, as UTF-8 without a byte-order mark (what their reader reads back), and
// atomically; a file that cannot be read is never written. Neither writer adds a key.
#pragma once

#include "base/text.h"

#include <optional>
#include <vector>

namespace kv {

// A whole number with optional sign and spaces around, within 16 bits; empty otherwise.
std::optional<int> parseWholeNumber(TextView text);

// "ko-settings.ini": the value of the first line whose name equals `key` exactly, else the default.
Text iniValueOf(const std::vector<Text>& lines, TextView key, TextView defaultValue);
// The lines with the first line named `key` replaced by key + "=" + value. Nothing changes (false)
// when a line already equals that line first, when no line has that name, or when the value holds
// nothing but spaces.
bool replaceIniLine(std::vector<Text>& lines, TextView key, TextView value);

// "ko-settings-2.ini": the name of a line (empty when it has none), and whether its "=" is the
// line's first character (such a line cannot be read).
std::optional<Text> preferenceNameOf(TextView line, bool& malformed);
// The number starting two characters after the first "="; empty when it is no number.
std::optional<int> preferenceValueOf(TextView line);
// The first line whose name equals the new line's name replaced by it; false when a line equals
// the new line first, or no line has that name.
bool replacePreferenceLine(std::vector<Text>& lines, TextView newLine);

// Reads a legacy file as lines, for looking values up and for a rewrite alike (as a keyed settings
// file is read: a file that is no UTF-8 is Windows-1252); the reader reports a failure "RFF".
// False when unreadable.
bool readLegacyLines(TextView path, std::vector<Text>& lines);
// Writes lines joined with CR LF, in UTF-8 with the byte-order mark the file has, or without one;
// false on failure (reported by the writer).
bool writeLegacyLines(TextView path, const std::vector<Text>& lines);

} // namespace kv
