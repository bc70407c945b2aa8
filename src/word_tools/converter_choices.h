// What the Tamil fonts converter's conversions read of its window (the lists, the boxes, the
// quote drop-downs, the default fonts) and write back (the progress label), the way Word is
// reached (the probe's answer, carried in the choices), and the clock that times a conversion.
#pragma once

#include "base/service_slot.h"
#include "base/text.h"

#include <vector>

namespace kv::wordtools {

// The window's controls as the conversions read them.
struct ConverterChoices {
    bool convertAsPlainText = false; // chbConvertAsPlainText
    bool convertVowelSigns = false;  // chbVowelSigns
    bool normalQuotes = true;        // optNormalQ (else optDecorQ, the decorative quotes)
    bool newIrRiReeForm = true;      // chbNewForm
    std::vector<Text> encodings;     // lbxFrom's entries, by encoding index (0: "Unicode")
    int fromIndex = 0;               // lbxFrom's list index
    int toIndex = 0;                 // lbxTo's list index
    Text toEntry;                    // lbxTo's selected text
    std::vector<Text> nonUniFonts;   // lbxNonUniFonts: "Any Font", "Default Font", the installed fonts
    int nonUniIndex = -1;
    std::vector<Text> uniFonts; // lbxUniFonts: "Any Font", "Default Font", the installed Unicode fonts
    int uniIndex = 0;
    std::vector<Text> defaultFonts; // DefaultFonts, by encoding index (0: the Unicode default)
    // Each NonUnicode encoding's font-name prefixes, ", "-separated, by encoding index (0 unused).
    std::vector<Text> searchPatterns;
    Text fromQuote;                 // cmbFromQuote's text
    Text toQuote;                   // cmbToQuote's text
    std::size_t toQuoteEntries = 0; // cmbToQuote's entries
    // UseFreshWord: every conversion goes to its fresh-Word twin. The last Convert's TestWordBinding
    // answer (false before the first).
    bool useFreshWord = false;

    bool operator==(const ConverterChoices&) const = default;
};

// How a conversion of the document ended.
enum class ConversionEnd {
    NotRun,       // cancelled or refused before it changed anything
    Completed,    // run to its end ("100% Completed.")
    NothingFound, // no text in the chosen font or encoding
    OutOfMemory,  // stopped for memory, the document as it was
    Failed,       // stopped by a failure, reported
};

// The progress label and the yield to the message loop; the conversions say here how they ended.
class ConverterView {
  public:
    virtual ~ConverterView() = default;
    virtual void setProgress(TextView caption) = 0; // lblPerc
    virtual void yield() = 0;
    void setEnd(ConversionEnd end) { end_ = end; }
    ConversionEnd end() const { return end_; }

  private:
    ConversionEnd end_ = ConversionEnd::NotRun;
};

// Seconds on a wall clock, for "Time taken" (whole second boundaries passed).
class ConversionClock {
  public:
    virtual ~ConversionClock() = default;
    virtual long long seconds() const = 0;
};
ConversionClock* setConversionClock(ConversionClock* clock); // nullptr: the system clock
long long conversionSeconds();

// The probe: true (UseFreshWord) when the program's early-bound Word object cannot reach the
// active selection. Shows and reports nothing.
bool TestWordBinding();

} // namespace kv::wordtools
