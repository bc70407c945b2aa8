// The all-characters viewer's logic: where a code sits in a grid of n characters a row, what a
// cell holds, and the viewer's keyed settings file "Unicode Viewer/Settings.txt".
#pragma once

#include "base/text.h"

#include <cstdint>
#include <optional>

namespace kv::viewers {

inline constexpr std::int32_t LastUnicodeValue = 65535;

// The cell of a code with n characters a row: row RoundAwayFromZero(code / n), column code mod n,
// or n when that is 0. Code 0 lies in row 0.
void UvCellOfCode(std::int32_t code, int perRow, int& row, int& col);
// The rows of the grid, the hidden header row included: 1 + ceiling(65535 / n).
int uvRowCount(int perRow);
// What data cell (row, col) holds: the one-unit text of (row - 1) * n + col, empty past U+FFFF.
Text uvCellText(int row, int col, int perRow);
// A cell's tooltip: the code, CR, "(U+" hex ")", CR, CR, "R-" row " C-" col.
Text uvToolTip(std::int32_t code, int row, int col);

// The settings file's path.
Text uvSettingsPath();
// The value of a key (the line after the first key line from the second line on, spaces trimmed);
// none without the key. A key line that ends the file reports "UV - GsUv" and gives none.
std::optional<Text> GetSettingUv(TextView key);
// Replaces the value of an existing key and rewrites the file (UTF-16LE with its mark); a missing
// key changes nothing but the file is written back, and a missing file is created empty. A key line
// without a value line reports "UV - WsUv" and writes nothing; a file that cannot be read is left
// as it is.
void WriteSettingUv(TextView key, TextView value);

} // namespace kv::viewers
