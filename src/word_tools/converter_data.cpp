/*
 * Reads and checks the converter's data folder into one ConverterData value. loadConverterData
 * reads the encodings file first, because its line count n fixes how many lines the default-font
 * and search-pattern files must hold. It then reads the Unicode-font list, which may be empty, and
 * the embedded quote-glyph list. DataFile decodes each file by its byte-order mark and splits it
 * into lines. Any problem becomes a ConverterDataError naming the file, the fault and the path,
 * and the first failing file stops the whole load.
 */
#include "word_tools/converter_data.h"

#include "base/text_file.h"
#include "core/keyed_settings.h"
#include "word_tools/conversion_tables.h"

#include <cstdint>
#include <set>
#include <string>

namespace kv::wordtools {

namespace {

// The classic number of a file whose content is not in its format.
constexpr long BadFileFormat = 321;

// Wraps a name in double quotes for the error messages.
Text inQuotes(TextView text) {
    return u"\"" + Text(text) + u"\"";
}

Text lineNumber(std::size_t index) {
    return u"line " + numberText(long(index + 1));
}

// One data file of the folder while it is read and checked.
class DataFile {
  public:
    DataFile(TextView folder, TextView name) : name_(name), path_(Text(folder) + Text(name)) {}

    // Builds messages of the form: The converter's data file "name" what (path).
    [[noreturn]] void fail(long number, TextView what) const {
        throw ConverterDataError(number, u"The converter's data file " + inQuotes(name_) + u" " + Text(what) +
                                             u" (" + path_ + u")");
    }
    [[noreturn]] void damaged(TextView why) const { fail(BadFileFormat, u"is damaged: " + Text(why)); }

    // The file's lines (split as every data file's are: splitLines), read as every data file is
    // (readDataFileBytes: an ordinary file of no more than DataFileSizeLimit): a byte-order mark
    // chooses UTF-16 or UTF-8, a file without one is UTF-8.
    std::vector<Text> lines(bool mayBeEmpty) const {
        std::string bytes;
        // A missing file gives FileNotFound, a fault beginning "it may not be read" gives
        // PermissionDenied, and any other non-empty fault gives DeviceIO.
        const Text fault = readDataFileBytes(path_, DataFileSizeLimit, bytes);
        if (fault == MissingFileFault) fail(failure_no::FileNotFound, u"is missing");
        if (!fault.empty())
            fail(startsWith(fault, u"it may not be read") ? failure_no::PermissionDenied
                                                          : failure_no::DeviceIO,
                 u"cannot be read: " + fault);
        // Only the Unicode-font list is read with mayBeEmpty true; every other file must have
        // bytes.
        if (bytes.empty()) {
            if (mayBeEmpty) return {};
            damaged(u"it is empty");
        }
        std::vector<Text> result = splitLines(textOf(bytes));
        // Any U+FFFD rejects the line, so a replacement character written into the file itself is
        // refused as well as bad UTF-8.
        for (std::size_t i = 0; i < result.size(); ++i)
            if (result[i].find(u'\uFFFD') != Text::npos)
                damaged(lineNumber(i) + u" holds bytes that are not UTF-8");
        return result;
    }

    // A list parallel to the encodings: a line for every encoding, none of them empty (from line
    // `firstUsed` on).
    std::vector<Text> parallelLines(std::size_t encodings, std::size_t firstUsed) const {
        std::vector<Text> result = lines(false);
        // Fewer lines than encodings is damage; extra lines beyond the count are accepted and
        // kept.
        if (result.size() < encodings)
            damaged(u"it has " + numberText(long(result.size())) + u" lines for the " +
                    numberText(long(encodings)) + u" encodings of " + inQuotes(EncodingsFileName));
        for (std::size_t i = firstUsed; i < encodings; ++i)
            if (result[i].empty()) damaged(lineNumber(i) + u" is empty");
        return result;
    }

  private:
    Text textOf(std::string_view bytes) const {
        // FF FE marks little-endian UTF-16 and FE FF big-endian; anything else is UTF-8, with its
        // EF BB BF mark stripped when present.
        const bool little = bytes.starts_with("\xFF\xFE"), big = bytes.starts_with("\xFE\xFF");
        if (!little && !big) return fromUtf8(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
        // An odd byte count cannot hold whole 16-bit units.
        if (bytes.size() % 2 != 0) damaged(u"it is cut short: it ends in half a character");
        Text text;
        text.reserve(bytes.size() / 2);
        // Starts at 2 to skip the mark: FF FE 41 00 gives the unit 0x0041, and so does FE FF 00
        // 41.
        for (std::size_t i = 2; i < bytes.size(); i += 2) {
            const auto first = std::uint8_t(bytes[i]), second = std::uint8_t(bytes[i + 1]);
            text.push_back(char16_t(big ? first << 8 | second : second << 8 | first));
        }
        return text;
    }

    Text name_;
    Text path_;
};

std::vector<Text> readEncodings(TextView folder) {
    const DataFile file(folder, EncodingsFileName);
    std::vector<Text> names = file.lines(false);
    // The first line must be exactly "Unicode", since index 0 is the Unicode slot everywhere.
    if (names[0] != u"Unicode")
        file.damaged(u"its first line is " + inQuotes(names[0]) + u", not \"Unicode\"");
    // Counts only the NonUnicode names against EncodingSlots; the "Unicode" line is not counted.
    if (names.size() - 1 > std::size_t(EncodingSlots))
        // Further encodings would number the tables of others.
        file.damaged(u"it lists " + numberText(long(names.size() - 1)) + u" NonUnicode encodings; the " +
                     u"conversion tables provide for " + numberText(long(EncodingSlots)));
    // Every line must be non-empty and unique; the message's line number is the index plus one.
    std::set<Text> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty()) file.damaged(lineNumber(i) + u" is empty");
        if (!seen.insert(names[i]).second)
            file.damaged(lineNumber(i) + u" names " + inQuotes(names[i]) + u" again");
    }
    return names;
}

std::vector<Text> readSearchPatterns(TextView folder, std::size_t encodings) {
    const DataFile file(folder, SearchPatternsFileName);
    std::vector<Text> lines = file.parallelLines(encodings, 1);
    // Each ", "-separated prefix must be non-empty: "Ab, , Cd" fails on its middle prefix, because
    // an empty prefix would match every font.
    for (std::size_t i = 1; i < encodings; ++i)
        for (const Text& prefix : split(lines[i], u", "))
            if (prefix.empty())
                file.damaged(lineNumber(i) + u" has an empty prefix, which every font name begins with");
    return lines;
}

std::vector<Text> readQuoteGlyphs() {
    Text list;
    // A failed load throws ResourceNotFound; otherwise the list splits on CRLF into one line per
    // encoding index.
    if (!LoadQuoteGlyphs(QuoteGlyphsId, QuoteGlyphsType, list))
        throw ConverterDataError(failure_no::ResourceNotFound,
                                 u"The converter's quote-glyph list (resource " + Text(QuoteGlyphsType) +
                                     u" " + numberText(QuoteGlyphsId) + u") cannot be loaded");
    return split(list, u"\r\n");
}

} // namespace

// Exact, case-sensitive comparison; the first match wins.
int ConverterData::encodingIndexOf(TextView name) const {
    for (std::size_t i = 0; i < encodings.size(); ++i)
        if (encodings[i] == name) return int(i);
    return -1;
}

Text converterDataFolder() {
    return GetBaseFolder(ConverterFolderName);
}

ConverterData loadConverterData(TextView folder) {
    ConverterData data;
    // Encodings must be read first: their count n sizes the checks of the next two files.
    data.encodings = readEncodings(folder);
    const std::size_t n = data.encodings.size();
    data.defaultFonts = DataFile(folder, DefaultFontsFileName).parallelLines(n, 0);
    data.searchPatterns = readSearchPatterns(folder, n);
    data.unicodeFonts = DataFile(folder, UnicodeFontsFileName).lines(true);
    data.quoteGlyphs = readQuoteGlyphs();
    return data;
}

} // namespace kv::wordtools
