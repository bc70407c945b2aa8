// The Tamil fonts converter's data: the files of its data folder and its embedded quote-glyph
// list, read by one loader into one value that the converter window and convert-docx share.
// Formats and what counts as damaged: converter_data_format.md.
#pragma once

#include "base/failure.h"
#include "base/text.h"

#include <vector>

namespace kv::wordtools {

inline constexpr char16_t ConverterFolderName[] = u"Tamil Fonts Converter";
inline constexpr char16_t EncodingsFileName[] = u"KorvelPlus-TamilFontEncodings.txt";
inline constexpr char16_t DefaultFontsFileName[] = u"KorvelPlus-TamilFontEncodings-DefaultFontToBeUsed.txt";
inline constexpr char16_t SearchPatternsFileName[] = u"KorvelPlus-NonUniSearchPatterns.txt";
inline constexpr char16_t UnicodeFontsFileName[] = u"KorvelPlus-Unicode fonts.txt";

// Everything the converter reads of its data, its lists by encoding index (0 is "Unicode", then
// the NonUnicode encodings in the order of the conversion tables).
struct ConverterData {
    std::vector<Text> encodings;      // the encodings' names
    std::vector<Text> defaultFonts;   // the default font of each encoding (0: the Unicode default)
    std::vector<Text> searchPatterns; // each NonUnicode encoding's font-name prefixes, ", "-separated
    std::vector<Text> unicodeFonts;   // the Unicode Tamil fonts, in file order
    std::vector<Text> quoteGlyphs;    // each encoding's line of the quote-glyph list

    // The index of the encoding named exactly `name`; -1 when none is.
    int encodingIndexOf(TextView name) const;

    bool operator==(const ConverterData&) const = default;
};

// A data file that is missing, cannot be read or is damaged (its description names the file,
// says what is wrong and ends in its path in brackets), or a quote-glyph list that cannot be loaded.
class ConverterDataError : public FailureError {
  public:
    using FailureError::FailureError;
};

// The converter's data folder, "Rizu/Tamil Fonts Converter/" beside the program file (the
// program folder of core/app_paths.h), ending in "/".
Text converterDataFolder();

// Reads the four data files of `folder` (ending in "/") and the embedded quote-glyph list.
// Throws ConverterDataError for the first file that is missing, unreadable or damaged.
ConverterData loadConverterData(TextView folder);

} // namespace kv::wordtools
