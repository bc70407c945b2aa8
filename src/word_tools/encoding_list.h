// The converter's list of font encodings as text: "KorvelPlus-TamilFontEncodings.txt" in its data
// folder, a line per encoding index (0 is "Unicode", then the NonUnicode encodings in table order).
// The converter itself reads it with its other data (converter_data.h).
#pragma once

#include "base/text.h"
#include "word_tools/converter_data.h"

namespace kv::wordtools {

// The index of the line that is exactly `name`; -1 when none is.
int encodingIndexOf(TextView encodingsFileText, TextView name);

} // namespace kv::wordtools
