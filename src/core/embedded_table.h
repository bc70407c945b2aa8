// Embedded text tables: packing (build time), loading with the scrambling removed, and the table
// lines of the start window's conversions.
#pragma once

#include "base/text.h"
#include "platform/resources.h"

#include <string_view>
#include <vector>

namespace kv {

// The stored form of a table text: UTF-16LE, a byte-order mark, every unit shifted.
platform::Bytes packTableText(TextView text);
// The table text of a stored form (the first unit is dropped without a test). Odd trailing byte ignored.
Text unpackTableBytes(const platform::Bytes& bytes);

// Loads resource (type, id) into `text` with the shift removed. On failure reports "GI1" and
// leaves `text` as it was. Returns false on failure.
bool LoadResourceText(long id, TextView type, Text& text);

// 0 for an empty text, else the first UTF-16 code unit (0..65535).
long AscWUnsigned(TextView text);

// A readable table source (UTF-8; lines "find<TAB>replacement"; "#" comment lines and empty lines
// dropped; \u{XXXX} and \\ escapes) as table text: the kept lines joined with CR LF. An escape
// that names no character (a surrogate, or beyond U+10FFFF) throws a FailureError whose text
// begins with "Line n:", n counting every line of the source from 1.
Text readableTableSource(std::string_view utf8);

struct TableLine {
    Text find;
    Text replacement;
};

// The lines of a table text split at CR LF; a line without a TAB does nothing and is left out,
// text after a second TAB is ignored.
std::vector<TableLine> parseTabTable(TextView tableText);

} // namespace kv
