// Shared routines around rich-text boxes and font names: the font the system uses for Tamil,
// formatting a found piece by a short command word, whether a font is installed, and opening a
// clicked web address.
#pragma once

#include "base/text.h"

#include <QPlainTextEdit>
#include <QTextEdit>

namespace kv {

// The first installed font family that can show Tamil. The probe box (the typing main window's
// hidden assist box, when given) is left empty with the font "Arial". Reports "DT-gsdutfn" and
// gives what it had found on failure.
Text GetSystemTamilFontName(QPlainTextEdit* probe = nullptr);

// With a find text: selects its first occurrence (case ignored, parts of words count) and applies
// the command: "b", "i", "u", "center", "fn" (font name = value), "fs" (size = the number at the
// start of value, halves to even), a colour "r,g,b", or a colour number (0xBBGGRR). Commands are
// compared exactly. With an empty find text: "all" selects everything, "none" puts the caret at the
// start. Reports "rSxyz" on failure (a colour or size that is no usable number); what was applied
// before stays.
void FormatRichTextMatch(QTextEdit* box, TextView find, TextView command, TextView value = {});
void FormatRichTextMatch(QPlainTextEdit* box, TextView find, TextView command, TextView value = {});

// Whether a font family of that name is installed, ignoring case. Reports "b-Ivf", false.
bool IsValidFontName(TextView name);

// The address of a link the box reported from `linkStart` up to `linkEnd` (0-based), shifted as
// the link notification's ranges need; only http and https addresses are ever opened.
void OpenLinkAtSelection(QTextEdit* box, long linkStart, long linkEnd);
void OpenLinkAtSelection(QPlainTextEdit* box, long linkStart, long linkEnd);
// The text OpenLinkAtSelection opens, from the box's text (positions count a line break as one).
Text linkTextAt(TextView text, long linkStart, long linkEnd);

// A command's colour as 0xBBGGRR: "r,g,b" (each 0 to 255) or one whole number 0 to 0xFFFFFF.
// False when it is neither.
bool richTextColour(TextView command, long& bgr);

} // namespace kv
