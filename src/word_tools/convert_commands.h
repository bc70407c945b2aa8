// What the converter's Convert and CQ buttons and its plain-text box do, as plain logic the window
// and convert-docx call: the questions asked of the user, the refusals, the table of the chosen
// pair and the conversion of the open Word document, and the advice after a failure.
#pragma once

#include "base/text.h"
#include "word_tools/converter_choices.h"
#include "word_tools/converter_lists.h"

namespace kv::wordtools {

// The Convert button: the probe TestWordBinding, whose answer goes into `useFreshWord` before
// anything can yield (the choices' own is not read; CQ converts as the last probe said), then
// Word's presence, the backup question, the refusals of the pair, then its table run on the open
// document. A failure ends in the advice, not a report.
void ConvertDocument(const ConverterChoices& choices, ConverterView& view, bool& useFreshWord);
// Runs a loaded table of the plan's direction on the open document; returns how it ended.
ConversionEnd convertWithTable(const ConvertPlan& plan, Text& table, const ConverterChoices& choices,
                               ConverterView& view);
// The CQ button: the rule "from-quote to-quote" run from Unicode to the NonUnicode encoding, or
// the refusal that says why not. Reports "CQ1" on failure.
void ConvertQuotes(const ConverterChoices& choices, ConverterView& view);
// The question when "Convert As Plain Text" is ticked: whether it stays ticked.
bool plainTextOptionAccepted();

// The refusal for a Word without a document, reached through a fresh handle or the early-bound
// object as the probe said, or empty. Throws when the early-bound object cannot be used.
Text wordPresenceRefusal(bool useFreshWord);
// The early-bound Word's open documents (throws when it cannot be reached).
long earlyBoundDocumentCount();
// The advice after a failed Convert, by whether a Word runs.
Text convertFailureAdvice();

} // namespace kv::wordtools
