// The converter's document conversions: a rule table run on the open Word document or its
// selection, as Word's own replace-alls (formatting kept) or on the text as a string (plain text),
// through the program's early-bound Word object or a fresh handle on the running Word.
#pragma once

#include "word_tools/converter_choices.h"

namespace kv::wordtools {

// How the progress caption of a formatted conversion that found no text to convert begins.
inline constexpr char16_t NothingFoundStart[] = u"No text in the chosen ";
bool isNothingFoundCaption(TextView caption);

// Each conversion says on the view how it ended (ConverterView::end). One that ran out of memory
// ends with the document as it was before it (or closed, where not even putting it back found the
// memory), a caption that begins "Not converted: " and a box that says why (no problem report).

// NonUnicode to Unicode: hands over to NonUni2UniPlain or NonUni2UniFresh, else runs the table
// with Word's find and replace. Failures report "NonUni2Uni".
void NonUni2Uni(const Text& table, const ConverterChoices& choices, ConverterView& view);
// Unicode to NonUnicode, the twin; a one-line table is the quote button's rule. Reports "Uni2NonUni".
void Uni2NonUni(Text& table, const ConverterChoices& choices, ConverterView& view);

// The same through a fresh handle on the running Word ("NonUni2Uni", "Uni2NonUni-Frmtd-Fresh").
void NonUni2UniFresh(Text& table, const ConverterChoices& choices, ConverterView& view);
void Uni2NonUniFormattedFresh(Text& table, const ConverterChoices& choices, ConverterView& view);

// The plain-text conversions: the range's text converted as a string and written back in one font.
// Uni2NonUniPlain puts the two straight-quote rules in front of `table` (the caller keeps them).
void Uni2NonUniPlain(Text& table, const ConverterChoices& choices, ConverterView& view);
void NonUni2UniPlain(Text& table, const ConverterChoices& choices, ConverterView& view);
void Uni2NonUniPlainFresh(Text& table, const ConverterChoices& choices, ConverterView& view);
void NonUni2UniPlainFresh(Text& table, const ConverterChoices& choices, ConverterView& view);

} // namespace kv::wordtools
