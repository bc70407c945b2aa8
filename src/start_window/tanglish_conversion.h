// The start window's three conversions between Tanglish and Unicode Tamil.
//
// English passages are found structurally: the text is split at the toggler and each part records
// its kind, so no character of the user's text is used as an in-band marker.
#pragma once

#include "base/text.h"
#include "core/embedded_table.h"
#include "core/table_replacer.h"

#include <vector>

namespace kv {

// Resource ids of the two tables (type "GGG").
inline constexpr char16_t TanglishTableType[] = u"GGG";
inline constexpr long TanglishToUnicodeTableId = 100;
inline constexpr long UnicodeToTanglishTableId = 1000;

// Runs every table line over `text` in order, each a replace-all.
void applyTableLines(Text& text, const std::vector<TableLine>& lines);

// Tanglish to Unicode Tamil with English passages intact. The text before the first toggler is
// Tamil; a toggler followed by a non-space (or by nothing) starts an English passage copied as it
// stands; a toggler followed by a space starts a Tamil passage that keeps the space. With the
// toggler "~", a "~" right after a digit is no toggler. No toggler reaches the output.
Text convertTanglishToUnicode(TextView input, const std::vector<TableLine>& lines, TextView toggler);

// Unicode Tamil to Tanglish over the whole text.
Text reverseConvertToTanglish(TextView input, const std::vector<TableLine>& lines);

struct Segment {
    bool english = false;
    Text text; // an English segment holds toggler + run + toggler + " "
};

// Splits a text into alternating non-English and English segments (always starting with a
// non-English one, possibly empty). Curly double quotes become straight ones first.
std::vector<Segment> segmentEnglishRuns(TextView input, TextView toggler);

// Converts the non-English segments (with the c-to-s fix-ups inside every line's turn) and joins all.
Text reverseConvertSegments(const std::vector<Segment>& segments, const std::vector<TableLine>& lines);

enum class Conversion {
    ToTamil,               // convertTanglishToUnicode
    ToTanglish,            // reverseConvertToTanglish
    ToTanglishKeepEnglish, // segmentEnglishRuns, then reverseConvertSegments
};

// One of the three conversions over a text handed over in parts, with the result of converting
// the whole text at once, so that a long text never has to be held whole.
class PartwiseConversion {
  public:
    PartwiseConversion(Conversion kind, const std::vector<TableLine>& lines, TextView toggler);
    PartwiseConversion(const PartwiseConversion&) = delete;
    PartwiseConversion& operator=(const PartwiseConversion&) = delete;

    // Whether a part may end after any line break (CR LF, or a lone CR or LF): neither the table
    // nor the toggler holds a CR or an LF. If not, the whole text has to come as one part.
    bool cutsAtLineBreaks() const { return cutsAtLineBreaks_; }
    // Whether a part may also end after `c`, which follows `before`, inside a line (a line too
    // long to hold whole): neither the table nor the toggler uses `c`, no toggler or CR LF is cut,
    // and where English runs are kept, the cut is in none (a space after a character past ASCII).
    bool cutsAfter(char16_t before, char16_t c) const;
    // Appends the conversion of the next part to `out`.
    void convert(TextView part, Text& out);

  private:
    void convertToTamil(TextView part, Text& out);

    Conversion kind_;
    Text toggler_;
    TableReplacer table_;
    bool cutsAtLineBreaks_ = true;
    bool started_ = false; // a part was converted before
    char16_t last_ = 0;    // the last character of the part before
    bool english_ = false; // ToTamil: the text so far ends inside an English passage
};

// --- The buttons: each loads its table and reads the toggler afresh, as every click does. ---

// The toggler as shipped, which a toggler file that cannot be read leaves in force.
inline constexpr TextView ShippedToggler = u"~";
// The toggler file "inps/toggler.txt" in the data folder.
Text togglerPath();
// The toggler a toggler file holds: its one line that is not empty, spaces trimmed. A file that
// cannot be read, is damaged (characters no text holds, a character cut at its end), holds no
// toggler, more than one line or a toggler with a space or a tab inside gives the shipped one and
// `fault` says what is wrong.
Text togglerOfFile(TextView path, Text& fault);
// The toggler of the data folder's file. One that cannot be read is noted with what is wrong
// (core/unreadable_files.h), the shipped toggler used.
Text readToggler();
// Developer tools may stand a fixed toggler in for the file (nullptr: read the file again).
// Returns the previous one.
const Text* overrideToggler(const Text* toggler);
// Loads a "GGG" table; a failure is reported ("GI1") and gives no lines.
std::vector<TableLine> loadTanglishTable(long id);

// What a conversion's button reads before it converts, in the button's order.
struct ButtonTables {
    std::vector<TableLine> lines;
    Text toggler;
};
ButtonTables loadButtonTables(Conversion kind);
// What a button does to its input before converting: the reverse conversions compose two-part
// vowel signs (composeTamilVowelSigns), so that canonically equivalent Tamil converts alike. The
// change never crosses a line break.
void prepareButtonInput(Conversion kind, Text& text);

Text runConvertButton(TextView input);            // Convert
Text runReverseConvertButton(TextView input);     // Reverse Convert 'Tamil to Tanglish'
Text runReverseKeepEnglishButton(TextView input); // Reverse Convert with English intact

} // namespace kv
