// The Sanskrit Tamil colorizer's work on the active Word document: a consonant followed, with or
// without a vowel sign between, by a marker (a digit 1 to 4 as subscript, superscript or plain)
// is made bold and coloured by the marker, and its marker is removed on request.
#pragma once

#include "base/text.h"
#include "word/word_automation.h"

namespace kv::wordtools {

// What a run reads of the colorizer window, at the moment of use, and writes back.
class ColorizerView {
  public:
    virtual ~ColorizerView() = default;
    virtual bool withoutMarkers() = 0; // cmode(0) "Without Super/Subscripts" chosen
    virtual int requirement() = 0;     // lbxRequire's index: 0 User Requirement 1, 1 User Requirement 2
    virtual void setStatus(TextView text) = 0; // lblwPerc
    virtual void yield() = 0;                  // to the message loop
    virtual Text baseFolder() = 0;             // the folder of the settings file, ending in "/"
};

// The search patterns, in Word's wildcard syntax.
Text SyllablePattern();
Text BarePattern();
Text ExtendedSyllablePattern(TextView extendedCharacters);
Text ExtendedBarePattern(TextView extendedCharacters);

// A marker's digit, 0 for a character that is no marker.
int markerDigit(char16_t c);

// One run of the Colorize button, through WordGlobal bound afresh to the Word running now, timed by
// the Word tools' clock (conversionSeconds); a run that finds nothing to colour says so. Failures
// report "cccMain".
void ColorizeSanskritTamil(ColorizerView& view);
// The extended pass that follows a run under User Requirement 2 (foundSoFar: the run coloured
// something). Failures report "cccMain Ext1".
void ColorizeExtended1(ColorizerView& view, bool selectionMode, long secondsSoFar, bool foundSoFar);
// The undo list cleared, then screen updating on; a failure goes to the caller.
void EndWordBatch();

} // namespace kv::wordtools
