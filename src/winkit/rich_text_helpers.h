// Shared routines around rich-text boxes and font names: the font the system uses for Tamil,
// formatting a found piece by a short command word, whether a font is installed, and opening a
// clicked web address.
#pragma once

#include "base/text.h"

#include <QPlainTextEdit>
#include <QStringList>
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

// The font families for a box that shows Tamil beside Latin text set in `family`. A family that can
// show Tamil leads (`family` itself where it can, else the system's Tamil font), so that Tamil and
// Latin lines share its line height; `family` follows, where installed, for the letters the Tamil
// font lacks. Just `family` when no installed font shows Tamil.
QStringList tamilBoxFamilies(TextView family);

// Keeps the shaped layout of each long paragraph of the box, however it arrives (set, pasted, typed),
// so that redrawing a piece of it (the blinking caret) does not shape the whole paragraph again.
void keepLongParagraphLayouts(QPlainTextEdit* box);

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
