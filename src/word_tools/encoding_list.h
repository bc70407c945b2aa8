// The converter's list of font encodings: "KorvelPlus-TamilFontEncodings.txt" in its data folder,
// a line per encoding index (0 is "Unicode", then the NonUnicode encodings in table order).
#pragma once

#include "base/text.h"

namespace kv::wordtools {

inline constexpr char16_t ConverterFolderName[] = u"Tamil Fonts Converter";
inline constexpr char16_t EncodingsFileName[] = u"KorvelPlus-TamilFontEncodings.txt";
// The default font of each encoding, a line per encoding index (0: the default Unicode font).
inline constexpr char16_t DefaultFontsFileName[] = u"KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt";

// The index of the line that is exactly `name`; -1 when none is.
int encodingIndexOf(TextView encodingsFileText, TextView name);

} // namespace kv::wordtools
